#!/usr/bin/env python3
"""Reads elevation grids with vexa_convert, writes each in every grid layout
and as a mesh, and holds every output cell against GDAL's reading of the
source (gdal, numpy; run by scripts/check/grid_gdal.sh, never by CI).

The sources: the corpus's ArcInfo and USGS grids, made GTOPO30, SRTM,
ArcInfo and BIL grids (one under a negative YDIM, its rows from the south),
and BIL grids over the .hdr's combinations (pixel
types, NODATA forms, 32-bit floats with NaN samples, XDIM and YDIM of 10,
5, 2.5 or degrees, ESRI's float header, a UTF-8 mark, a .hdr past 64 KB). Each source goes out as

  ArcInfo    read by GDAL; each cell at its place in the file's units;
  XYZ        each point at column x spacing and row x spacing of the lower
             left cell (the spacing in metres, degrees at 108,000 m);
  OBJ        the mesh's vertices the same way (x east, y up, z south);
  Scenery Animator, VistaPro, binary heights, DEM To ASCII
             read back by vexa_convert (as a quiet run reads them) and
             written as ArcInfo: every cell in the layout's order.

Counted for each: wrong (a height that is not the source's, or is only
where the program said it changed it: decimals cut, 16-bit ends, the
Scenery Animator lift), missing (a source height the output lacks, or
values a guessed shape left over without a word), invented (a height where
the source has none, a point off the source's lattice, a hole's fill not
said). A layout without a shape that comes back in another shape, or a
spacing other than the source's, fails unless the program said so.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from osgeo import gdal

gdal.UseExceptions()
gdal.PushErrorHandler("CPLQuietErrorHandler")

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CORPUS = os.path.join(ROOT, "..", "shared", "corpus", "public-samples")
DEGREE = 108000.0  # metres a degree, as the program makes them

# Layouts read back: output type, extension, input type, whole numbers, 16-bit.
LAYOUTS = {
    "sanm": (15, "land", 10, True, True),
    "vistapro": (16, "dem", 11, True, True),
    "binary": (17, "bin", 12, True, True),
    "ascii": (25, "txt", 24, True, False),
}


# ---- sources made here ----

def heights(rows, cols, f):
    return [[f(r, c) for c in range(cols)] for r in range(rows)]


def write_hdr(path, text):
    with open(path, "w") as f:
        f.write(text)


def make_sources(work):
    """The sources made here: (name, input type, path, picked step, metres per map unit)."""
    out = []
    # GTOPO30: 120 x 60 samples of 30", upper-left sample centre at -99.9958, 39.9958; one sea cell.
    rows, cols = 60, 120
    g = heights(rows, cols, lambda r, c: -9999 if (r, c) == (5, 7) else (r * 37 + c * 11) % 3000 - 200)
    with open(os.path.join(work, "W100N40.DEM"), "wb") as f:
        for row in g:
            f.write(struct.pack(">%dh" % cols, *row))
    write_hdr(os.path.join(work, "W100N40.HDR"),
              "BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nBANDROWBYTES %d\n"
              "TOTALROWBYTES %d\nBANDGAPBYTES 0\nNODATA -9999\nULXMAP -99.99583333333333\n"
              "ULYMAP 39.99583333333333\nXDIM 0.00833333333333\nYDIM 0.00833333333333\n"
              % (rows, cols, cols * 2, cols * 2))
    out.append(("gtopo30", 14, os.path.join(work, "W100N40.DEM"), 0, DEGREE))
    # SRTM-3: 1201 x 1201 samples, the south-west one at 37 N 120 W; a quiet run once wrote it 601 x 601.
    n = 1201
    with open(os.path.join(work, "N37W120.hgt"), "wb") as f:
        for r in range(n):
            f.write(struct.pack(">%dh" % n, *[(r * 3 + c * 5) % 4000 for c in range(n)]))
    out.append(("srtm-3", 36, os.path.join(work, "N37W120.hgt"), 0, DEGREE))
    # BIL: 40 x 30 little-endian samples at 500015, 4200985, 30 m; a few cells at the .hdr's NODATA.
    rows, cols = 30, 40
    holes = {(0, 0), (3, 17), (29, 39), (12, 5)}
    with open(os.path.join(work, "grid.bil"), "wb") as f:
        for r in range(rows):
            f.write(struct.pack("<%dh" % cols, *[-32768 if (r, c) in holes else r * 100 + c for c in range(cols)]))
    write_hdr(os.path.join(work, "grid.hdr"), "BYTEORDER I\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\n"
              "NODATA -32768\nULXMAP 500015\nULYMAP 4200985\nXDIM 30\nYDIM 30\n" % (rows, cols))
    out.append(("bil", 12, os.path.join(work, "grid.bil"), 0, 1.0))
    # The same samples under a negative YDIM: the first stored row is the southern one.
    shutil.copy(os.path.join(work, "grid.bil"), os.path.join(work, "south.bil"))
    write_hdr(os.path.join(work, "south.hdr"), "BYTEORDER I\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\n"
              "NODATA -32768\nULXMAP 500015\nULYMAP 4200015\nXDIM 30\nYDIM -30\n" % (rows, cols))
    out.append(("bil-negative-ydim", 12, os.path.join(work, "south.bil"), 0, 1.0))
    out += make_header_sources(work)
    # ArcInfo grids: one geographic with decimals and heights past 16 bits, a big one with a hole
    # (a quiet run once wrote it 351 x 326), and one of column numbers (at step 2 its last column
    # once landed 10 m too far out).
    with open(os.path.join(work, "geo.asc"), "w") as f:
        f.write("ncols 6\nnrows 4\nxllcorner -105.5\nyllcorner 40.25\ncellsize 0.000833333333333\n"
                "NODATA_value -9999\n")
        vals = [40000, 1234.56, -0.7, 32767.9, -40000, 5]
        for r in range(4):
            f.write(" ".join(str(v + r) for v in vals) + "\n")
    out.append(("arcinfo-geographic", 42, os.path.join(work, "geo.asc"), 0, DEGREE))

    def arcinfo(name, cols, rows, head, value):
        with open(os.path.join(work, name), "w") as f:
            f.write("ncols %d\nnrows %d\n%scellsize 10\nNODATA_value -9999\n" % (cols, rows, head))
            for r in range(rows):
                f.write(" ".join(value(r, c) for c in range(cols)) + "\n")
    arcinfo("big.asc", 700, 650, "xllcorner 500000\nyllcorner 4200000\n",
            lambda r, c: "-9999" if (r, c) == (100, 200) else str((r * 7 + c * 3) % 5000))
    arcinfo("columns.asc", 606, 3, "xllcorner 1000\nyllcorner 2000\n", lambda r, c: str(c))
    out.append(("arcinfo-700x650", 42, os.path.join(work, "big.asc"), 0, 1.0))
    out.append(("arcinfo-606x3-step2", 42, os.path.join(work, "columns.asc"), 2, 1.0))
    out.append(("arcinfo-700x650-step8", 42, os.path.join(work, "big.asc"), 8, 1.0))
    return out


def make_header_sources(work):
    """BIL grids of 17 x 13 over the .hdr's combinations: 16-bit pixel types with each NODATA form,
    32-bit floats with NaN and lowest-float samples, spacings other than 30, degrees, a long .hdr."""
    rows, cols = 13, 17
    out = []
    # One spacing each way: an ArcInfo grid holds one cell size.
    spacings = [("10", "10", 1.0), ("5", "5", 1.0), ("2.5", "2.5", 1.0),
                ("0.000833333333333", "0.000833333333333", DEGREE)]
    k = 0

    def place(xdim, ydim):
        if float(xdim) < 0.1:
            return "ULXMAP -105.49958333333333\nULYMAP 40.49958333333333\nXDIM %s\nYDIM %s\n" % (xdim, ydim)
        return "ULXMAP 712345\nULYMAP 4500240\nXDIM %s\nYDIM %s\n" % (xdim, ydim)

    # 16-bit words: past 32767, -9999 and 65000 as stored, and a 0.
    words = [(i * 2311 + 12345) % 65536 for i in range(rows * cols)]
    for i, w in ((3, 0xD8F1), (20, 65000), (40, 0), (77, 40000), (100, 0xD8F1), (150, 0x8000)):
        words[i] = w
    for pixel in ("", "SIGNEDINT", "UNSIGNEDINT"):
        for nodata in ("", "-9999", "65000", "nan", "-32768"):
            order = "M" if k % 2 else "I"
            xdim, ydim, f = spacings[k % len(spacings)]
            k += 1
            name = "int16-%s-%s" % (pixel.lower() or "nopixeltype", nodata or "none")
            path = os.path.join(work, name + ".bil")
            with open(path, "wb") as fh:
                fh.write(struct.pack((">" if order == "M" else "<") + "%dH" % len(words), *words))
            write_hdr(os.path.join(work, name + ".hdr"),
                      "BYTEORDER %s\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\n%s%s%s"
                      % (order, rows, cols, "PIXELTYPE %s\n" % pixel if pixel else "",
                         "NODATA %s\n" % nodata if nodata else "", place(xdim, ydim)))
            out.append((name, 12, path, 0, f))
    # 32-bit floats: decimals, NaN samples, the lowest float (what GDAL writes as Float32 no-data),
    # -9999 as a height, 1234.56 and -0.7.
    lowest = -3.4028234663852886e38
    floats = [round(i * 1.37 - 50, 2) for i in range(rows * cols)]
    for i, v in ((5, float("nan")), (9, lowest), (33, -9999.0), (60, 1234.56), (61, -0.7), (90, float("nan")),
                 (120, lowest)):
        floats[i] = v
    for nodata in ("", "-3.4028235e+38", "-9999", "nan"):
        order = "M" if k % 2 else "I"
        xdim, ydim, f = spacings[k % len(spacings)]
        k += 1
        name = "float32-%s" % (nodata or "none")
        path = os.path.join(work, name + ".flt")
        with open(path, "wb") as fh:
            fh.write(struct.pack((">" if order == "M" else "<") + "%df" % len(floats), *floats))
        write_hdr(os.path.join(work, name + ".hdr"),
                  "BYTEORDER %s\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 32\nPIXELTYPE FLOAT\n%s%s"
                  % (order, rows, cols, "NODATA %s\n" % nodata if nodata else "", place(xdim, ydim)))
        out.append((name, 12, path, 0, f))
    # ESRI's header beside a .flt: no NBITS or PIXELTYPE, the lower-left corner and one cell size.
    path = os.path.join(work, "esri.flt")
    with open(path, "wb") as fh:
        fh.write(struct.pack("<%df" % len(floats), *floats))
    write_hdr(os.path.join(work, "esri.hdr"), "ncols %d\nnrows %d\nxllcorner 712340\nyllcorner 4500115\ncellsize 10\n"
              "NODATA_value -9999\nbyteorder LSBFIRST\n" % (cols, rows))
    out.append(("float32-esri-header", 12, path, 0, 1.0))
    # A .hdr saved with a UTF-8 mark before its first keyword.
    path = os.path.join(work, "marked.bil")
    with open(path, "wb") as fh:
        fh.write(struct.pack(">%dH" % len(words), *words))
    write_hdr(os.path.join(work, "marked.hdr"), "\ufeffBYTEORDER M\nNROWS %d\nNCOLS %d\nNBITS 16\nPIXELTYPE SIGNEDINT\n%s"
              % (rows, cols, place("10", "10")))
    out.append(("int16-utf8-marked-header", 12, path, 0, 1.0))
    # A .hdr past 64 KB: a long comment after the layout.
    path = os.path.join(work, "longhdr.bil")
    with open(path, "wb") as fh:
        fh.write(struct.pack(">%dH" % len(words), *[w % 30000 for w in words]))
    write_hdr(os.path.join(work, "longhdr.hdr"), "BYTEORDER M\nNROWS %d\nNCOLS %d\nNBITS 16\n%sCOMMENT %s\n"
              % (rows, cols, place("10", "10"), "x" * 70000))
    out.append(("long-hdr", 12, path, 0, 1.0))
    return out


def corpus_sources():
    c = CORPUS
    return [
        ("arcinfo-kootenai", 42, os.path.join(c, "aaigrid", "kootenai_uppercase_keys.asc"), 0, 1.0),
        ("arcinfo-hugo", 42, os.path.join(c, "aaigrid", "hugo_site_nodata.asc"), 0, 1.0),
        ("arcinfo-4x3", 42, os.path.join(c, "aaigrid", "4x3_no_nodata.asc"), 0, 1.0),
        ("usgs-dem", 13, os.path.join(c, "usgsdem", "usgsdem_with_extra_values_at_end_of_profile.dem"), 0, 1.0),
    ]


# ---- GDAL's reading ----

class Grid:
    """Heights (row 0 the northern), holes, and the place of cell (0, 0)'s centre and the spacing."""

    def __init__(self, path):
        ds = gdal.Open(path)
        band = ds.GetRasterBand(1)
        self.z = band.ReadAsArray().astype(np.float64)
        nodata = band.GetNoDataValue()
        self.holes = np.isnan(self.z)
        if nodata is not None and not math.isnan(nodata):
            mark = float(np.float32(nodata)) if band.DataType == gdal.GDT_Float32 else nodata
            self.holes |= self.z == mark
        gt = ds.GetGeoTransform()
        self.rows, self.cols = self.z.shape
        self.dx, self.dy = gt[1], abs(gt[5])
        self.x0, self.y0 = gt[0] + gt[1] / 2, gt[3] + gt[5] / 2
        if gt[5] > 0:  # a south-up raster (a negative YDIM): its last row is the northern one
            self.z, self.holes = self.z[::-1].copy(), self.holes[::-1].copy()
            self.y0 = gt[3] + gt[5] * (self.rows - 0.5)


class Window:
    """The source's cells under the program's grid, as its ArcInfo output places it (held
    against GDAL first): the grid the place-less writers are held against. Cells past the
    source are holes."""

    def __init__(self, src, out):
        ci0 = round((out.x0 - src.x0) / src.dx)
        rj0 = round((src.y0 - out.y0) / src.dy)
        self.rows, self.cols, self.dx, self.dy = out.rows, out.cols, src.dx, src.dy
        self.z = np.zeros((self.rows, self.cols))
        self.holes = np.ones((self.rows, self.cols), bool)
        r0, r1 = max(rj0, 0), min(rj0 + self.rows, src.rows)
        c0, c1 = max(ci0, 0), min(ci0 + self.cols, src.cols)
        if r0 < r1 and c0 < c1:
            self.z[r0 - rj0:r1 - rj0, c0 - ci0:c1 - ci0] = src.z[r0:r1, c0:c1]
            self.holes[r0 - rj0:r1 - rj0, c0 - ci0:c1 - ci0] = src.holes[r0:r1, c0:c1]


def same(a, b):
    return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b)) + 5e-7


def run(cmd, env):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, stdin=subprocess.DEVNULL,
                       timeout=600)
    return p.returncode, p.stderr.decode("utf-8", "replace")


def number(pattern, text):
    m = re.search(pattern, text)
    return int(m.group(1)) if m else None


class Count:
    def __init__(self):
        self.compared = self.wrong = self.missing = self.invented = 0
        self.notes = []

    def ok(self):
        return self.compared > 0 and self.wrong == 0 and self.missing == 0 and self.invented == 0 and not any(
            n.isupper() for n in self.notes)

    def text(self):
        return "%d, %d, %d, %d%s" % (self.compared, self.wrong, self.missing, self.invented,
                                     "".join("  " + n for n in self.notes))


# ---- the writers ----

def check_arcinfo(src, out_path, picked):
    """The ArcInfo output read by GDAL: each cell at its place in the source."""
    c = Count()
    out = Grid(out_path)
    step = out.dx / src.dx
    k = max(1, round(step))
    if not (step > 1 - 1e-6 and abs(step - round(step)) < 1e-6):
        c.notes.append("CELL SIZE DIFFERS")
    if k != (picked if picked > 0 else 1):
        c.notes.append("STEP %d" % k)
    si = (out.x0 + np.arange(out.cols) * out.dx - src.x0) / src.dx
    sj = (src.y0 - (out.y0 - np.arange(out.rows) * out.dy)) / src.dy
    ri, rj = np.round(si).astype(int), np.round(sj).astype(int)
    col_in = (np.abs(si - ri) <= 0.01) & (ri >= 0) & (ri < src.cols)
    row_in = (np.abs(sj - rj) <= 0.01) & (rj >= 0) & (rj < src.rows)
    inside = row_in[:, None] & col_in[None, :]
    # A height at a place the source has no cell at all.
    c.invented += int(np.sum(~inside & ~out.holes))
    rows, cols = rj[row_in], ri[col_in]
    o_z, o_holes = out.z[np.ix_(row_in, col_in)], out.holes[np.ix_(row_in, col_in)]
    s_z, s_holes = src.z[np.ix_(rows, cols)], src.holes[np.ix_(rows, cols)]
    c.invented += int(np.sum(s_holes & ~o_holes))
    c.missing += int(np.sum(~s_holes & o_holes))
    both = ~s_holes & ~o_holes
    c.compared += int(np.sum(both))
    c.wrong += int(np.sum(both & ~np.isclose(o_z, s_z, rtol=1e-6, atol=5e-7)))
    # Source heights left out: all of them at step 1, the lattice's at a step.
    seen = np.zeros(src.z.shape, bool)
    seen[np.ix_(rows, cols)] = True
    lattice = np.zeros(src.z.shape, bool)
    if k == 1:
        lattice[:, :] = True
    else:
        ci0 = round((out.x0 - src.x0) / src.dx)
        rj0 = round((src.y0 - out.y0) / src.dy)
        lattice[max(rj0, 0)::k, max(ci0, 0)::k] = True
        lattice[rj0 + out.rows * k:, :] = False
        lattice[:, ci0 + out.cols * k:] = False
    c.missing += int(np.sum(~src.holes & ~seen & lattice))
    return c


def points_against(src, f, points, c, hole_fill_said, step_free):
    """Points (x east, y north from the lower-left cell, z) against the source's cells."""
    if not len(points):
        return
    p = np.array(points, dtype=np.float64)
    si, sn = p[:, 0] / (src.dx * f), p[:, 1] / (src.dy * f)
    ri, rn = np.round(si).astype(int), np.round(sn).astype(int)
    rj = src.rows - 1 - rn
    on = (np.abs(si - ri) <= 1e-3) & (np.abs(sn - rn) <= 1e-3) & (ri >= 0) & (ri < src.cols) & (rj >= 0) & (
        rj < src.rows)
    c.invented += int(np.sum(~on))
    ri, rj, z = ri[on], rj[on], p[on, 2]
    seen = np.zeros(src.z.shape, bool)
    seen[rj, ri] = True
    hole = src.holes[rj, ri]
    if not hole_fill_said:
        c.invented += int(np.sum(hole))
    c.compared += int(np.sum(~hole))
    c.wrong += int(np.sum(~hole & ~np.isclose(z, src.z[rj, ri], rtol=1e-6, atol=5e-7)))
    if not step_free:
        c.missing += int(np.sum(~src.holes & ~seen))


def check_xyz(src, f, out_path):
    c = Count()
    pts = [tuple(map(float, parts)) for parts in (line.split() for line in open(out_path)) if len(parts) == 3]
    points_against(src, f, pts, c, False, False)
    return c


def check_mesh(src, f, out_path, said):
    c = Count()
    pts = []
    for line in open(out_path):
        if line.startswith("v "):
            _, x, up, south = line.split()[:4]
            pts.append((float(x), -float(south), float(up)))
    holes = int(np.sum(src.holes))
    said_holes = number(r"(\d+) cells? holds? no height in the file: the mesh", said)
    points_against(src, f, pts, c, holes == 0 or said_holes == holes, True)
    return c


def read_arcinfo_text(path):
    words = open(path).read().split()
    head = {}
    while words and not re.match(r"^[-+0-9.]", words[0]):
        head[words[0].lower()] = words[1]
        words = words[2:]
    cols, rows = int(head["ncols"]), int(head["nrows"])
    z = np.array([float(w) for w in words[:cols * rows]]).reshape(rows, cols)
    return z, float(head["cellsize"])


def expected_layout(src, layout, said):
    """The source's heights in the layout's order (row 0 the southern, west to east) as the
    layout must hold them, and the cells it may change only where the program said so."""
    whole, bits16 = LAYOUTS[layout][3], LAYOUTS[layout][4]
    z = src.z[::-1].reshape(-1).copy()
    holes = src.holes[::-1].reshape(-1)
    finite = np.isfinite(z)
    t = np.where(finite, np.trunc(np.where(finite, z, 0)), 0)
    changed = {}
    if whole:
        changed["cut"] = (~holes & finite & (t != z), r"(\d+) heights? ha(?:ve|s) decimals")
        z = t
    if bits16:
        changed["16 bits"] = (~holes & ((z < -32768) | (z > 32767)), r"(\d+) heights lie beyond -32768 to 32767")
        z = np.clip(z, -32768, 32767)
    if layout == "sanm":
        lift = number(r"Every height was written (\d+) higher", said) or 0
        up = z + lift
        changed["lift"] = (~holes & (up > 32767), r"(\d+) heights then lay past 32767")
        z = np.minimum(up, 32767)
    return z, holes, changed


def check_layout(src, f, layout, rt_path, said_write, said_read):
    """A layout read back by the program, against the source in the layout's order."""
    c = Count()
    back, cell = read_arcinfo_text(rt_path)
    want, holes, changed = expected_layout(src, layout, said_write)
    got = back[::-1].reshape(-1)
    n = min(len(got), len(want))
    if back.shape != src.z.shape:
        m = re.search(r"taken as (\d+) columns by (\d+) rows", said_read)
        if not m or (int(m.group(2)), int(m.group(1))) != back.shape:
            c.notes.append("SHAPE %dx%d GUESSED SILENTLY" % (back.shape[1], back.shape[0]))
        else:
            c.notes.append("shape %dx%d guessed, said" % (back.shape[1], back.shape[0]))
        left = len(want) - len(got)
        said_left = 0 if "no value was left over" in said_read else number(r"(\d+) values? w(?:ere|as) left over",
                                                                           said_read)
        if left > 0 and said_left != left:
            c.missing += left
    # A hole carries its fill: fine where the writer said how many.
    filled = number(r"(\d+) written cells held no height", said_write) or 0
    hole_count = int(np.sum(holes))
    if hole_count and filled != hole_count:
        c.invented += hole_count
    wrong = ~holes[:n] & ~np.isclose(got[:n], want[:n], rtol=1e-6, atol=5e-7)
    c.compared += int(np.sum(~holes[:n]))
    # What the program changes of the heights it must say, with how many
    # (the fill of holes may add to the count).
    for name, (mask, pattern) in changed.items():
        k = int(np.sum(mask))
        said = number(pattern, said_write)
        if k and not (said is not None and k <= said <= k + hole_count):
            c.wrong += int(np.sum(mask[:n]))
            c.notes.append("%d %s NOT SAID" % (k, name.upper()))
    c.wrong += int(np.sum(wrong))
    if layout == "sanm":
        spacing = src.dx * f
        word = number(r"was written as (\d+): the file holds one spacing", said_write)
        if not (same(cell, spacing) and same(src.dy * f, spacing)) and not (word is not None and same(cell, word)):
            c.notes.append("CELL SIZE %g FOR %g" % (cell, spacing))
    return c


# ---- the run ----

def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-release")
    convert = os.path.join(build, "vexa_convert")
    if not os.access(convert, os.X_OK):
        sys.exit("no %s: build it first" % convert)
    work = tempfile.mkdtemp(prefix="vexa_grid_gdal.")
    try:
        return run_cases(convert, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_cases(convert, work):
    env = dict(os.environ, HOME=work)  # the stored settings of a fresh user
    status = 0
    cases = corpus_sources() + make_sources(work)
    print("%-28s %-9s %-9s %s" % ("case", "source", "writer", "cells: compared, wrong, missing, invented; notes"))
    for name, in_type, path, picked, f in cases:
        if not os.path.exists(path):
            print("%s: missing %s" % (name, path))
            status = 1
            continue
        try:
            src = Grid(path)
        except RuntimeError as e:
            print("%s: GDAL could not read %s: %s" % (name, path, e))
            status = 1
            continue
        size = "%dx%d" % (src.cols, src.rows)
        writers = ["arcinfo"] + ([] if picked else ["xyz", "mesh"] + list(LAYOUTS))
        under = None
        for writer in writers:
            step = ["--grid-step", str(picked)] if picked else []
            if writer in LAYOUTS:
                out_type, ext, back_type = LAYOUTS[writer][:3]
            else:
                out_type, ext, back_type = {"arcinfo": 38, "xyz": 40, "mesh": 12}[writer], \
                    {"arcinfo": "asc", "xyz": "xyz", "mesh": "obj"}[writer], None
            folder = os.path.join(work, name + "." + writer)
            os.makedirs(folder, exist_ok=True)
            out = os.path.join(folder, "out." + ext)
            rc, said_write = run([convert] + step + ["--input-type", str(in_type), path, out, str(out_type)], env)
            if rc != 0:
                c = Count()
                c.notes.append("VEXA_CONVERT FAILED: " + " ".join(said_write.split())[:160])
            elif writer == "arcinfo":
                try:
                    c = check_arcinfo(src, out, picked)
                    under = Window(src, Grid(out))
                except RuntimeError as e:
                    c = Count()
                    c.notes.append("GDAL COULD NOT READ THE OUTPUT: %s" % e)
            elif under is None:
                c = Count()
                c.notes.append("NO ARCINFO OUTPUT TO PLACE IT BY")
            elif writer == "xyz":
                c = check_xyz(under, f, out)
            elif writer == "mesh":
                c = check_mesh(under, f, out, said_write)
            else:
                rt = os.path.join(folder, "back.asc")
                rc, said_read = run([convert, "--input-type", str(back_type), out, rt, "38"], env)
                if rc != 0:
                    c = Count()
                    c.notes.append("READ BACK FAILED: " + " ".join(said_read.split())[:160])
                else:
                    c = check_layout(under, f, writer, rt, said_write, said_read)
            if not c.ok():
                status = 1
            print("%-28s %-9s %-9s %s" % (name, size, writer, c.text()))
    print("every output cell stands where GDAL puts its source, its holes kept or said" if status == 0
          else "FAILED")
    return status


if __name__ == "__main__":
    sys.exit(main())
