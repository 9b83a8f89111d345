#!/usr/bin/env python3
"""Writes sample models in every output type and reads each file with the
Debian peers that read its format; prints the format x tool matrix.

Called by scripts/check/interop.sh (which installs the peers and builds
vexa_convert); run by hand, never by CI. A cell is "ok" when the tool read
the file without complaint and, where it reports them, its triangle count
and the two corners of its bounding box equal the source's, carried into
the axes the tool reports (FRAMES), so that a mirror or a moved origin
shows; otherwise the tool's message or the difference.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CORPUS = os.path.join(ROOT, "..", "shared", "corpus", "assimp-test-models")

# Output type: (label, extension). Types 15-17, 25, 38 and 47 take elevation
# grids or point clouds only; 18 and 39 are pictures of the view.
TYPES = {
    0: ("DXF", "dxf"), 1: ("Imagine 1", "iob"), 2: ("Imagine 2", "iob"), 3: ("Turbo Silver", "iob"),
    4: ("LightWave 1", "lwo"), 5: ("LightWave 2", "lwo"), 6: ("VideoScape", "geo"), 7: ("Sculpt", "scene"),
    8: ("3DS", "3ds"), 9: ("3DS ASCII", "asc"), 10: ("trueSpace bin", "cob"), 11: ("trueSpace ASCII", "coa"),
    12: ("Wavefront", "obj"), 13: ("STL ASCII", "stl"), 14: ("STL binary", "stl"),
    15: ("Scenery Animator", "land"), 16: ("VistaPro", "dem"), 17: ("DEM To Binary", "bin"), 18: ("BMP", "bmp"),
    19: ("VRML 1.0", "wrl"), 20: ("VRML97", "wrl"), 21: ("POV-Ray", "pov"), 22: ("RealiMation", "rbs"),
    23: ("Lightscape", "lp"), 24: ("RenderWare", "rwx"), 25: ("DEM To ASCII", "txt"), 26: ("3DMF ASCII", "3dmf"),
    27: ("3DMF binary", "3dmf"), 28: ("Viewpoint", "mtx"), 29: ("Maya RTG", "rtg"), 30: ("Maya MA", "ma"),
    31: ("DirectX text", "x"), 32: ("DirectX binary", "x"), 33: ("Softimage", "xsi"), 34: ("XGL", "xgl"),
    35: ("X3D", "x3d"), 36: ("ZGL", "zgl"), 37: ("Open Inventor", "iv"), 38: ("ArcInfo grid", "asc"),
    39: ("Thumbnail", "bmp"), 40: ("XYZ", "xyz"), 41: ("COLLADA", "dae"), 42: ("STK", "mdl"), 43: ("CableMod", "xml"),
    44: ("Kerkythea", "xml"), 45: ("MODO", "lxo"), 46: ("KMZ", "kmz"), 47: ("LAS", "las"), 48: ("XAML", "xaml"),
}


def run(cmd, cwd=None, timeout=180):
    try:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                           stdin=subprocess.DEVNULL)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except FileNotFoundError:
        return 127, "not installed"
    except subprocess.TimeoutExpired:
        return 124, "timed out"


def have(tool):
    return shutil.which(tool) is not None


def short(text, n=48):
    text = " ".join(re.sub(r"\x1b\[[0-9;]*m", "", text).split())
    return text if len(text) <= n else text[: n - 3] + "..."


class Result:
    """`box` is the bounding box as the tool reports it: (lowest corner, highest corner)."""

    def __init__(self, ok, note="", tris=None, box=None, extra=None):
        self.ok, self.note, self.tris, self.box, self.extra = ok, note, tris, box, extra


def corners(points):
    points = [p for p in points if len(p) >= 3]
    if not points:
        return None
    return (tuple(min(p[k] for p in points) for k in range(3)), tuple(max(p[k] for p in points) for k in range(3)))


# How a tool reports the model's point (x, y, z), for each output type: the
# axes the format's writer uses, then what the tool does with them. The
# writers put OBJ, STL, VRML, X3D, XGL and COLLADA in y up as (x, z, -y);
# DXF, 3DS, trueSpace and the COLLADA inside a KMZ archive (for Google
# Earth) keep the model's z up, LightWave and Modo write
# left-handed (x, z, y). assimp brings every format it knows to be z up or
# left-handed into right-handed y up, so for a sound file it reports
# (x, z, -y) throughout, trueSpace aside; the others report the numbers in
# the file.
SAME, Y_UP = "x y z", "x z -y"
FRAMES = {
    "assimp": (Y_UP, {10: SAME}),
    "meshlab": (Y_UP, {8: SAME}),
    "meshio": (Y_UP, {}),
    "ezdxf": (SAME, {}),
    "pycollada": (Y_UP, {46: SAME}),
}
VIEWPOINT_PARTS = "x z y"  # Viewpoint part files, read as OBJ


def frame_of(peer, ttype):
    default, special = FRAMES.get(peer, (SAME, {}))
    return special.get(ttype, default)


def in_frame(box, frame):
    """The model's box carried into a tool's axes: its two corners again."""
    if box is None:
        return None
    lo, hi = box
    out_lo, out_hi = [], []
    for term in frame.split():
        k = "xyz".index(term[-1])
        a, b = (-hi[k], -lo[k]) if term.startswith("-") else (lo[k], hi[k])
        out_lo.append(a)
        out_hi.append(b)
    return tuple(out_lo), tuple(out_hi)


def box_text(box):
    return "(%s)-(%s)" % tuple(" ".join("%.4g" % v for v in c) for c in box)


# ---- sample models -------------------------------------------------------------------------

def write_bmp(path, w, h):
    row = (3 * w + 3) & ~3
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + row * h, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, row * h, 2835, 2835, 0, 0))
        for y in range(h):
            line = b"".join(bytes((0, 0, 255) if (x // 4 + y // 4) % 2 else (255, 255, 255)) for x in range(w))
            f.write(line + b"\0" * (row - 3 * w))


def make_models(folder, corpus=CORPUS):
    """The sample models: name -> (path, input type or None)."""
    models = {}
    os.makedirs(folder, exist_ok=True)
    # A box 1 x 2 x 3 (model x, y, z; OBJ is y up), 12 triangles.
    box = os.path.join(folder, "box.obj")
    with open(box, "w") as f:
        for x in (0, 1):
            for y in (0, 2):
                for z in (0, 3):
                    f.write(f"v {x} {z} {-y}\n")
        # corners: index = 4x + 2y + z + 1 (y, z as 0/1)
        quads = [(1, 2, 4, 3), (5, 7, 8, 6), (1, 5, 6, 2), (3, 4, 8, 7), (1, 3, 7, 5), (2, 6, 8, 4)]
        for q in quads:
            f.write("f %d %d %d %d\n" % q)
    models["box"] = (box, None)
    models["house"] = (os.path.join(ROOT, "src", "resources", "models", "vexa_sample.obj"), None)
    # A textured box, its picture in a folder below the model, read from another folder.
    tex = os.path.join(folder, "textured")
    os.makedirs(os.path.join(tex, "maps"), exist_ok=True)
    write_bmp(os.path.join(tex, "maps", "check.bmp"), 16, 16)
    with open(os.path.join(tex, "tex.mtl"), "w") as f:
        f.write("newmtl skin\nKd 1 1 1\nmap_Kd maps/check.bmp\n")
    with open(os.path.join(tex, "tex.obj"), "w") as f:
        f.write("mtllib tex.mtl\n")
        for x in (0, 1):
            for y in (0, 2):
                for z in (0, 3):
                    f.write(f"v {x} {z} {-y}\n")
        f.write("vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\n")
        for q in [(1, 2, 4, 3), (5, 7, 8, 6), (1, 5, 6, 2), (3, 4, 8, 7), (1, 3, 7, 5), (2, 6, 8, 4)]:
            f.write("f %d/1 %d/2 %d/3 %d/4\n" % q)
    models["textured"] = (os.path.join(tex, "tex.obj"), None)
    # A 50 x 37 elevation grid (ArcInfo ASCII, input type 42).
    grid = os.path.join(folder, "grid50x37.asc")
    with open(grid, "w") as f:
        f.write("ncols 50\nnrows 37\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n")
        for r in range(37):
            f.write(" ".join("%.1f" % (100 + 0.5 * r + 0.25 * c) for c in range(50)) + "\n")
    models["grid"] = (grid, 42)
    for name, rel in (("3ds", "3DS/cubes_with_alpha.3DS"), ("collada", "Collada/regr01.dae"),
                      ("lwo2", "LWO/LWO2/transparency.lwo")):
        path = os.path.join(corpus, rel)
        if os.path.exists(path):
            models[name] = (path, None)
    return models


class Source:
    """What the project reads from a model: triangles, and box sizes in model axes."""

    def __init__(self, convert, path, input_type, folder):
        pre = ["--input-type", str(input_type)] if input_type is not None else []
        rc, out = run([convert] + pre + [path, "-", "0"])
        m = re.search(r"faces=(\d+)", out)
        self.tris = int(m.group(1)) if m else None
        # A grid's triangles are its cells' halves.
        g = re.search(r"grid=(\d+)x(\d+)", out)
        if g:
            self.tris = 2 * (int(g.group(1)) - 1) * (int(g.group(2)) - 1)
        obj = os.path.join(folder, "source_ref.obj")
        run([convert] + pre + [path, obj, "12"])
        pts = []
        if os.path.exists(obj):
            for line in open(obj, errors="replace"):
                if line.startswith("v "):
                    x, y, z = (float(t) for t in line.split()[1:4])
                    pts.append((x, -z, y))  # OBJ is x, z, -y of the model
            os.remove(obj)
            mtl = obj[:-3] + "mtl"
            if os.path.exists(mtl):
                os.remove(mtl)
        self.box = corners(pts)
        self.ok = rc == 0
        self.grid = "grid=" in out
        self.textured = False


# ---- the peers -----------------------------------------------------------------------------

def assimp(path):
    rc, out = run(["assimp", "info", path])
    lines = [l for l in out.splitlines() if "%" not in l]
    text = "\n".join(lines)
    if rc != 0 or "Importing file ...                   OK" not in text:
        err = [l for l in lines if "ERROR" in l or "Failed" in l or "rror" in l]
        return Result(False, err[-1] if err else (lines[-1] if lines else "failed"))
    tris = 0
    for m in re.finditer(r"\[(\d+) / \d+ / (\d+) \| ([a-z ]+)\]", text):
        if m.group(3).strip() == "triangle":
            tris += int(m.group(2))
    lo = re.search(r"Minimum point\s+\(\s*([-\d.e+]+)\s+([-\d.e+]+)\s+([-\d.e+]+)\)", text)
    hi = re.search(r"Maximum point\s+\(\s*([-\d.e+]+)\s+([-\d.e+]+)\s+([-\d.e+]+)\)", text)
    box = (tuple(float(lo.group(k)) for k in (1, 2, 3)), tuple(float(hi.group(k)) for k in (1, 2, 3))) if lo and hi else None
    meshes = re.search(r"Meshes:\s+(\d+)", text)
    if meshes and int(meshes.group(1)) == 0:
        return Result(False, "no mesh imported")
    return Result(True, tris=tris, box=box)


def python_report(code, path):
    """Runs `code` with Debian's Python on `path`: its last line is a JSON
    report, returned as a dict; a failed Result otherwise."""
    rc, out = run(["/usr/bin/python3", "-c", code, path])
    last = out.strip().splitlines()[-1] if out.strip() else ""
    if rc != 0 or not last.startswith("{"):
        return Result(False, last or "failed")
    return json.loads(last)


def meshio_read(path):
    code = ("import meshio,sys,json\nm=meshio.read(sys.argv[1])\n"
            "t=sum(len(c.data)*(1 if c.type=='triangle' else 2 if c.type=='quad' else 0) for c in m.cells)\n"
            "p=m.points\nprint(json.dumps({'t':t,'b':[[float(p[:,k].min()) for k in range(3)],"
            "[float(p[:,k].max()) for k in range(3)]] if len(p) else None}))\n")
    d = python_report(code, path)
    if isinstance(d, Result):
        return d
    return Result(True, tris=d["t"], box=tuple(tuple(c) for c in d["b"]) if d["b"] else None)


def meshlab(path, work):
    ply = os.path.join(work, "meshlab_out.ply")
    if os.path.exists(ply):
        os.remove(ply)
    rc, out = run(["xvfb-run", "-a", "meshlabserver", "-i", path, "-o", ply], timeout=90)
    if rc == 124:
        return Result(False, "timed out (waits on a question)")
    m = re.search(r"loaded has (\d+) vn (\d+) fn", out)
    if not m:
        err = [l for l in out.splitlines() if "Failed" in l or "not possible" in l or "rror" in l]
        return Result(False, err[0] if err else "failed")
    res = Result(True, tris=int(m.group(2)))
    if os.path.exists(ply):
        r = meshio_read(ply)
        if r.ok:
            res.box = r.box
    return res


def f3d(path):
    rc, out = run(["xvfb-run", "-a", "f3d", "--no-render", "--verbose", path])
    clean = re.sub(r"\x1b\[[0-9;]*m", "", out)
    errors = [l.strip() for l in clean.splitlines() if l.strip() and ("ERROR" in l or "rror:" in l)]
    # The message that follows an "ERROR: In file, line" header says what went wrong.
    lines = [l.strip() for l in clean.splitlines() if l.strip()]
    said = []
    for i, l in enumerate(lines):
        if l.startswith("ERROR: In ") and i + 1 < len(lines):
            said.append(lines[i + 1])
    said = [s for s in said if "appears in OBJ but not MTL" not in s]
    if rc != 0 or said:
        return Result(False, said[0] if said else (errors[0] if errors else "failed"))
    # One count per part it shows.
    counts = [int(n) for n in re.findall(r"Number of polygons: (\d+)", clean)]
    return Result(True, tris=sum(counts) if counts else None)


def ezdxf_read(path):
    code = r"""
import ezdxf, sys, json
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
t = 0
for e in msp:
    k = e.dxftype()
    if k == '3DFACE':
        v = [tuple(e.dxf.get(n)) for n in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]
        t += 1 if v[2] == v[3] else 2
    elif k == 'POLYLINE' and e.is_poly_face_mesh:
        for f in e.faces():
            n = len([p for p in f if p.dxftype() == 'VERTEX'])
            t += max(n - 2, 0)
    elif k == 'MESH':
        t += sum(len(f) - 2 for f in e.dxf.get('faces', []) or [])
b = bbox.extents(msp)
e = [[b.extmin[i] for i in range(3)], [b.extmax[i] for i in range(3)]] if b.has_data else None
print(json.dumps({'t': t, 'b': e, 'errors': len(auditor.errors), 'first': str(auditor.errors[0].message) if auditor.errors else ''}))
"""
    d = python_report(code, path)
    if isinstance(d, Result):
        return d
    if d["errors"]:
        return Result(False, "audit: " + d["first"])
    return Result(True, tris=d["t"], box=tuple(tuple(c) for c in d["b"]) if d["b"] else None)


def pycollada(path):
    code = r"""
import collada, sys, json
c = collada.Collada(sys.argv[1], ignore=[collada.DaeUnsupportedError, collada.DaeBrokenRefError])
t = 0
pts = []
if c.scene is not None:
    for g in c.scene.objects('geometry'):
        for p in g.primitives():
            if isinstance(p, collada.triangleset.BoundTriangleSet):
                t += len(p)
                pts.extend(p.vertex.tolist())
            elif isinstance(p, collada.polylist.BoundPolylist):
                tri = p.triangleset()
                t += len(tri)
                pts.extend(p.vertex.tolist())
e = [[min(q[k] for q in pts) for k in range(3)], [max(q[k] for q in pts) for k in range(3)]] if pts else None
print(json.dumps({'t': t, 'b': e}))
"""
    d = python_report(code, path)
    if isinstance(d, Result):
        return d
    return Result(True, tris=d["t"], box=tuple(tuple(c) for c in d["b"]) if d["b"] else None)


def xmllint(path):
    rc, out = run(["xmllint", "--noout", path])
    return Result(rc == 0, short(out.splitlines()[0]) if rc and out else "")


def gdal(path):
    rc, out = run(["gdalinfo", "-json", "-mm", path])
    if rc != 0:
        err = [l for l in out.splitlines() if "ERROR" in l]
        return Result(False, err[0] if err else short(out))
    try:
        d = json.loads(out[out.index("{"):])
    except ValueError:
        return Result(False, "no report")
    w, h = d["size"]
    return Result(True, tris=2 * (w - 1) * (h - 1), extra="%dx%d" % (w, h))


def povray(path):
    folder = os.path.dirname(path)
    png = os.path.join(folder, "povray_out.png")
    rc, out = run(["povray", "+I" + os.path.basename(path), "+O" + png, "+W160", "+H120", "-D", "+FN"],
                  cwd=folder, timeout=300)
    bad = [l for l in out.splitlines() if "Error" in l or "error:" in l or "Cannot open" in l or "Could not" in l]
    if rc != 0 or bad:
        return Result(False, bad[0] if bad else "failed")
    return Result(True)


def tovrmlx3d(path):
    rc, out = run(["tovrmlx3d", path, "--encoding", "classic"])
    said = [l for l in out.splitlines() if l.startswith("tovrmlx3d: ") or "Warning" in l or "Error" in l]
    if rc != 0:
        return Result(False, said[0] if said else "failed")
    if said:
        return Result(False, said[0])
    return Result(True)


# Which peer reads which output type.
PEERS = [
    ("assimp", "assimp", {0, 4, 5, 8, 10, 12, 13, 14, 31, 32, 34, 35, 36, 41, 45}, lambda p, w: assimp(p)),
    ("meshlab", "meshlabserver", {8, 12, 13, 14, 20, 35, 41}, lambda p, w: meshlab(p, w)),
    ("meshio", "/usr/bin/python3", {12, 13, 14}, lambda p, w: meshio_read(p)),
    ("f3d", "f3d", {0, 8, 12, 13, 14, 20, 41}, lambda p, w: f3d(p)),
    ("ezdxf", "/usr/bin/python3", {0}, lambda p, w: ezdxf_read(p)),
    ("pycollada", "/usr/bin/python3", {41}, lambda p, w: pycollada(p)),
    ("xmllint", "xmllint", {28, 34, 35, 41, 43, 44, 48}, lambda p, w: xmllint(p)),
    ("gdalinfo", "gdalinfo", {38, 40}, lambda p, w: gdal(p)),
    ("povray", "povray", {21}, lambda p, w: povray(p)),
    ("view3dscene", "tovrmlx3d", {19, 20, 35}, lambda p, w: tovrmlx3d(p)),
]
PYTHON_MODULES = {"meshio": "meshio", "ezdxf": "ezdxf", "pycollada": "collada"}


def peer_available(name, exe):
    if not have(exe):
        return False
    if name in PYTHON_MODULES:
        rc, _ = run(["/usr/bin/python3", "-c", "import " + PYTHON_MODULES[name]])
        return rc == 0
    if name in ("meshlab", "f3d"):
        return have("xvfb-run")
    return True


# Cells that are not "ok" through no fault of the file: (tool, output
# types, text of the cell, why). Each was checked by hand: the file is sound
# and other tools read it whole.
PEER_FAULTS = [
    ("assimp", {4}, r"Unable to build a valid node graph", "assimp reads no LWOB file, its own samples included"),
    ("assimp", {34, 36}, r"tris, source|box \(",
     "assimp's XGL reader loses triangles and reports points the file does not hold"),
    ("assimp", {35}, r"ImageTexture", "assimp's X3D reader knows no ImageTexture node"),
    ("meshlab", {12}, r"^failed$", "meshlabserver aborts on any OBJ face of four corners (a vcglib assertion)"),
    ("meshlab", {8}, r"timed out", "meshlabserver waits on a question for a 3DS file whose picture is missing"),
    ("meshlab", {13}, r"tris, source", "meshlab drops the first facet of every solid after the first in ASCII STL"),
    ("meshio", {12}, r"len\(points\)", "meshio takes OBJ files with fewer texture points than points for broken"),
    ("f3d", {8}, r"^failed$", "f3d (vtk) aborts on a 3DS map name of 40 characters or more"),
    ("f3d", {20}, r"^failed$", "f3d (vtk) ends with a segmentation fault on a TextureTransform node"),
    ("f3d", {12}, r"Nonexistent texture image type", "the source model names a picture that is not there"),
]
# Output types that refuse what is given to them, on purpose: (types, models, text).
REFUSALS = [
    ({15, 16, 17, 25, 38}, None, r"can not be written to a landscape file"),
    ({29}, None, r"Writing Maya RTG files is not supported"),
    ({47}, None, r"Not currently supported"),
    ({39}, None, r"can not be written"),
    ({46}, {"grid"}, r"File will NOT be written"),
]


def cell_text(cell):
    """A tool's own message cut to fit a column; a difference found in full."""
    return cell if "source" in cell else short(cell)


def peer_fault(peer, ttype, cell):
    for name, types, pattern, why in PEER_FAULTS:
        if name == peer and ttype in types and re.search(pattern, cell):
            return why
    return None


def refused_on_purpose(model, ttype, wrote):
    return any(ttype in types and (models is None or model in models) and re.search(pattern, wrote)
               for types, models, pattern in REFUSALS)


def same_box(a, b):
    """Both corners alike, within a thousandth of the box's size."""
    if a is None or b is None:
        return True
    size = max(max(abs(h - l) for l, h in zip(*b)), max(abs(v) for c in b for v in c), 1e-9)
    tol = 1e-3 * size + 1e-4
    return all(abs(x - y) <= tol for ca, cb in zip(a, b) for x, y in zip(ca, cb))


def judge(res, src, frame=SAME):
    if not res.ok:
        return res.note or "failed"
    problems = []
    if res.tris is not None and src.tris is not None and res.tris != src.tris:
        problems.append("%d tris, source %d" % (res.tris, src.tris))
    want = in_frame(src.box, frame)
    if res.box is not None and want is not None and not same_box(res.box, want):
        problems.append("box %s, source %s" % (box_text(res.box), box_text(want)))
    return "; ".join(problems) if problems else "ok"


# ---- files that hold other files -----------------------------------------------------------

def kmz_parts(path, work):
    out = os.path.join(work, "kmz_" + os.path.basename(path))
    shutil.rmtree(out, ignore_errors=True)
    with zipfile.ZipFile(path) as z:
        z.extractall(out)
    kml, dae = [], []
    for base, _, files in os.walk(out):
        for f in files:
            (kml if f.lower().endswith(".kml") else dae if f.lower().endswith(".dae") else []).append(
                os.path.join(base, f))
    return kml, dae


def viewpoint_parts(path):
    folder = os.path.dirname(path)
    text = open(path, errors="replace").read()
    return [os.path.join(folder, p) for p in re.findall(r'Path="([^"]+)"', text)]


# Where each text format names its pictures.
PICTURE_NAMES = {
    "mtl": r"^map_Kd\s+(.+?)\s*$", "dae": r"<image[^>]*>\s*<init_from>([^<]+)</init_from>", "x": r'TextureFilename\s*\{\s*"([^"]+)"',
    "wrl": r'(?:url|filename)\s+"([^"]+)"', "x3d": r"url='\"([^\"]+)\"'", "pov": r'image_map\s*\{\s*\w+\s+"([^"]+)"',
    "coa": r"^texture: (.+?)\s*$", "xaml": r'ImageSource="([^"]+)"', "ma": r'"fileTextureName" -type "string" "([^"]+)"',
    "iv": r'filename\s+"([^"]+)"', "lp": r"Texture: ([^,\r\n]+)",
}


def pictures(path, ttype):
    """Whether every picture the file names is there, from the file's folder."""
    ext = os.path.splitext(path)[1][1:].lower()
    names = []
    if ttype == 12:
        path, ext = path[:-3] + "mtl", "mtl"
    if ext in PICTURE_NAMES and os.path.exists(path):
        text = open(path, errors="replace").read()
        names = [n for n in re.findall(PICTURE_NAMES[ext], text, re.M) if n.strip() and n.strip().lower() != "_nil"]
    if not names:
        return ""
    folder = os.path.dirname(path)
    missing = [n for n in names if not os.path.exists(os.path.join(folder, n.strip()))]
    return "missing " + short(missing[0], 40) if missing else "ok"


def check_file(tname, path, src, work, peers, ttype):
    """Cells of one written file, by peer name."""
    cells = {}
    if ttype == 46:  # KMZ: the KML and the COLLADA model inside
        try:
            kml, dae = kmz_parts(path, work)
        except zipfile.BadZipFile as e:
            return {n: short(str(e)) for n, *_ in peers}
        for name, _, types, fn in peers:
            if name == "xmllint":
                bad = [r for r in (xmllint(p) for p in kml + dae) if not r.ok]
                cells[name] = bad[0].note if bad else ("ok" if kml else "no KML inside")
            elif name in ("pycollada", "assimp"):
                if not dae:
                    cells[name] = "no model inside"
                    continue
                rs = [fn(p, work) for p in dae]
                bad = [r for r in rs if not r.ok]
                if bad:
                    cells[name] = bad[0].note
                else:
                    total = Result(True, tris=sum(r.tris or 0 for r in rs), box=rs[0].box if len(rs) == 1 else None)
                    cells[name] = judge(total, src, frame_of(name, 46))
        return cells
    if ttype == 28:  # Viewpoint: the scene, then its OBJ parts
        parts = viewpoint_parts(path)
        for name, _, types, fn in peers:
            if name == "xmllint":
                cells[name] = judge(xmllint(path), src)
            elif name == "assimp":
                missing = [p for p in parts if not os.path.exists(p)]
                if missing or not parts:
                    cells[name] = "part missing: " + os.path.basename(missing[0]) if missing else "no parts"
                    continue
                rs = [assimp(p) for p in parts]
                bad = [r for r in rs if not r.ok]
                if bad:
                    cells[name] = bad[0].note
                    continue
                # One part holds the whole model, in the scene's axes: its y
                # is the model's z, its z the model's y.
                cell = judge(Result(True, tris=sum(r.tris or 0 for r in rs), box=rs[0].box if len(rs) == 1 else None),
                             src, VIEWPOINT_PARTS)
                # The pictures the parts name must be there.
                for p in parts:
                    mtl = p[:-4] + ".mtl"
                    if os.path.exists(mtl):
                        for line in open(mtl, errors="replace"):
                            if line.startswith("map_Kd"):
                                pic = os.path.join(os.path.dirname(p), line.split(None, 1)[1].strip())
                                if not os.path.exists(pic):
                                    cell = "picture missing: " + os.path.basename(pic)
                cells[name] = cell
        return cells
    for name, _, types, fn in peers:
        # gdal reads grids only.
        if ttype in types and (name != "gdalinfo" or src.grid):
            cells[name] = judge(fn(path, work), src, frame_of(name, ttype))
    if src.textured:
        cells["pictures"] = pictures(path, ttype)
    return cells


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--convert", required=True)
    ap.add_argument("--keep", help="write the files here and keep them")
    ap.add_argument("--models", help="comma-separated model names")
    ap.add_argument("--types", help="comma-separated output types")
    ap.add_argument("--corpus", default=CORPUS, help="the public sample corpus's assimp-test-models folder")
    a = ap.parse_args()
    convert = os.path.abspath(a.convert)
    work = os.path.abspath(a.keep) if a.keep else tempfile.mkdtemp(prefix="vexa_interop_")
    os.makedirs(work, exist_ok=True)
    peers = [p for p in PEERS if peer_available(p[0], p[1])]
    missing = [p[0] for p in PEERS if p not in peers]
    if missing:
        print("interop: not installed: " + ", ".join(missing) + " (--install installs them)")
    models = make_models(os.path.join(work, "models"), a.corpus)
    if a.models:
        models = {k: v for k, v in models.items() if k in a.models.split(",")}
    types = [int(t) for t in a.types.split(",")] if a.types else sorted(TYPES)

    detail = []  # (model, type, write status, {peer: cell})
    sources = {}
    for mname, (mpath, itype) in models.items():
        src = Source(convert, mpath, itype, work)
        src.textured = mname == "textured"
        sources[mname] = src
        box = box_text(src.box) if src.box else "-"
        print("source %-9s %s triangles, box %s" % (mname, src.tris, box))
        for t in types:
            label, ext = TYPES[t]
            folder = os.path.join(work, mname, "%02d" % t)
            os.makedirs(folder, exist_ok=True)
            out = os.path.join(folder, "%s.%s" % (mname, ext))
            pre = ["--input-type", str(itype)] if itype is not None else []
            # Read from the model's own folder by a relative name, as users do.
            rel = os.path.relpath(mpath, folder)
            rc, said = run([convert] + pre + [rel, os.path.basename(out), str(t)], cwd=folder)
            if rc != 0:
                msgs = [l for l in said.splitlines() if l.startswith("vexa_convert:")] or said.strip().splitlines()
                msg = msgs[-1] if msgs else "failed"
                msg = re.sub(r"^vexa_convert: (writing|reading) \S+ failed: ", "", msg)
                detail.append((mname, t, "no: " + msg, {}))
                continue
            detail.append((mname, t, "ok", check_file(label, out, src, work, peers, t)))

    # Per model and type.
    names = [p[0] for p in peers] + ["pictures"]
    print()
    print("%-9s %-17s %-8s " % ("model", "format", "written") + " ".join("%-14s" % n for n in names))
    for mname, t, wrote, cells in detail:
        if not cells:
            print("%-9s %-17s %s" % (mname, TYPES[t][0], short(wrote)))
            continue
        print("%-9s %-17s %-8s " % (mname, TYPES[t][0], wrote) +
              " ".join("%-14s" % cell_text(cells.get(n, "")) for n in names))
    # Format x tool, every model together.
    print()
    print("| format | written | " + " | ".join(names) + " |")
    print("|---|---|" + "---|" * len(names))
    for t in types:
        rows = [d for d in detail if d[1] == t]
        wrote_bad = ["%s: %s" % (m, short(w)) for m, _, w, _ in rows if w != "ok"]
        written = "ok" if not wrote_bad else "; ".join(wrote_bad)
        cells = []
        for n in names:
            seen = [(m, c[n]) for m, _, w, c in rows if c.get(n)]
            if not seen:
                cells.append("")
                continue
            bad = ["%s: %s" % (m, cell_text(c)) for m, c in seen if c not in ("ok", "")]
            cells.append("ok" if not bad else "; ".join(bad))
        print("| %d %s | %s | " % (t, TYPES[t][0], written) + " | ".join(cells) + " |")
    # The verdict: every cell ok, a known fault of the tool, or a refusal on purpose.
    cells = ours = 0
    known = {}
    for mname, t, wrote, row in detail:
        if wrote != "ok":
            if not refused_on_purpose(mname, t, wrote):
                ours += 1
                print("interop: %s as %s: %s" % (mname, TYPES[t][0], short(wrote, 120)))
            continue
        for n, c in row.items():
            cells += 1
            if c in ("ok", ""):
                continue
            why = peer_fault(n, t, c)
            if why:
                known[why] = known.get(why, 0) + 1
            else:
                ours += 1
                print("interop: %s as %s, %s: %s" % (mname, TYPES[t][0], n, cell_text(c)))
    print()
    for why, n in sorted(known.items()):
        print("interop: known fault of the tool (%d cells): %s" % (n, why))
    print("interop: %d cells, %d the tools' own faults, %d not explained" % (cells, sum(known.values()), ours))
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if ours else 0


if __name__ == "__main__":
    sys.exit(main())
