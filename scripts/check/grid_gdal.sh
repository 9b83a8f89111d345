#!/usr/bin/env bash
# Writes elevation grids read from files that give their place (ArcInfo,
# USGS DEM, GTOPO30, SRTM, BIL grids beside their .hdr) as ArcInfo ASCII grids
# with vexa_convert, and has GDAL read the source and the output back: each
# output cell must stand where GDAL puts the source's cell of the same height
# (same place, same cell size; the output may cover fewer rows than GDAL's
# frame of the source), and every source cell with data must be in the output.
# Cells GDAL holds as no-data are filled by the program and left out of the
# comparison. Not part of CI; needs gdal-bin (gdalinfo, gdal_translate).
#   scripts/check/grid_gdal.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
corpus=../shared/corpus/public-samples
convert="$build/vexa_convert"
[ -x "$convert" ] || { echo "no $convert: build it first"; exit 2; }
command -v gdal_translate >/dev/null || { echo "gdal-bin is not installed"; exit 2; }
work=$(mktemp -d /tmp/vexa_grid_gdal.XXXXXX)
trap 'rm -rf "$work"' EXIT
py=/usr/bin/python3

# ---- sources made here: GTOPO30 with its .hdr, an SRTM-3 tile, BIL grids ----
"$py" - "$work" <<'EOF'
import struct, sys, os
work = sys.argv[1]
def heights(rows, cols, f):
    return [[f(r, c) for c in range(cols)] for r in range(rows)]
# GTOPO30: 120 x 60 samples of 30", upper-left sample centre at -99.9958, 39.9958.
rows, cols = 60, 120
g = heights(rows, cols, lambda r, c: -9999 if (r, c) == (5, 7) else (r * 37 + c * 11) % 3000 - 200)
with open(os.path.join(work, "W100N40.DEM"), "wb") as f:
    for row in g: f.write(struct.pack(">%dh" % cols, *row))
with open(os.path.join(work, "W100N40.HDR"), "w") as f:
    f.write("BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nBANDROWBYTES %d\n"
            "TOTALROWBYTES %d\nBANDGAPBYTES 0\nNODATA -9999\nULXMAP -99.99583333333333\n"
            "ULYMAP 39.99583333333333\nXDIM 0.00833333333333\nYDIM 0.00833333333333\n" % (rows, cols, cols * 2, cols * 2))
# SRTM-3: 1201 x 1201 samples, the south-west one at 37 N 120 W.
n = 1201
with open(os.path.join(work, "N37W120.hgt"), "wb") as f:
    for r in range(n): f.write(struct.pack(">%dh" % n, *[(r * 3 + c * 5) % 4000 for c in range(n)]))
# BIL: 40 x 30 little-endian samples, upper-left sample centre at 500015, 4200985, 30 m.
rows, cols = 30, 40
with open(os.path.join(work, "grid.bil"), "wb") as f:
    for r in range(rows): f.write(struct.pack("<%dh" % cols, *[r * 100 + c for c in range(cols)]))
with open(os.path.join(work, "grid.hdr"), "w") as f:
    f.write("BYTEORDER I\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nULXMAP 500015\nULYMAP 4200985\n"
            "XDIM 30\nYDIM 30\n" % (rows, cols))
# BIL grids of 16-bit samples past 32767, 33 x 25 at 10 m: one whose .hdr says
# PIXELTYPE UNSIGNEDINT, one that gives no pixel type (GDAL reads both unsigned).
rows, cols = 25, 33
for name, extra in (("unsigned", "PIXELTYPE UNSIGNEDINT\n"), ("nopixeltype", "")):
    with open(os.path.join(work, name + ".bil"), "wb") as f:
        f.write(struct.pack(">%dH" % (rows * cols), *[2000 + 70 * i for i in range(rows * cols)]))
    with open(os.path.join(work, name + ".hdr"), "w") as f:
        f.write("BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\n%sULXMAP 712345\n"
                "ULYMAP 4500240\nXDIM 10\nYDIM 10\n" % (rows, cols, extra))
# A geographic ArcInfo grid with decimals and heights past 16 bits.
with open(os.path.join(work, "geo.asc"), "w") as f:
    f.write("ncols 6\nnrows 4\nxllcorner -105.5\nyllcorner 40.25\ncellsize 0.000833333333333\nNODATA_value -9999\n")
    vals = [40000, 1234.56, -0.7, 32767.9, -40000, 5]
    for r in range(4): f.write(" ".join(str(v + r) for v in vals) + "\n")
EOF

# name, input type (the open box's), source path
cases=(
  "arcinfo-kootenai 42 $corpus/aaigrid/kootenai_uppercase_keys.asc"
  "arcinfo-hugo 42 $corpus/aaigrid/hugo_site_nodata.asc"
  "arcinfo-4x3 42 $corpus/aaigrid/4x3_no_nodata.asc"
  "arcinfo-geographic 42 $work/geo.asc"
  "usgs-dem 13 $corpus/usgsdem/usgsdem_with_extra_values_at_end_of_profile.dem"
  "gtopo30 14 $work/W100N40.DEM"
  "srtm-3 36 $work/N37W120.hgt"
  "bil 12 $work/grid.bil"
  "bil-unsigned 12 $work/unsigned.bil"
  "bil-no-pixeltype 12 $work/nopixeltype.bil"
)
status=0
printf '%-20s %-9s %-9s %-44s %-44s %s\n' case source output "GDAL's source corner (x, top) cell" "GDAL's output corner (x, top) cell" "cells: compared, wrong, missing"
for c in "${cases[@]}"; do
  read -r name type src <<<"$c"
  [ -f "$src" ] || { echo "$name: missing $src"; status=1; continue; }
  out="$work/$name.asc"
  if ! "$convert" --input-type "$type" "$src" "$out" 38 >/dev/null 2>"$work/err"; then
    echo "$name: vexa_convert failed: $(head -c 200 "$work/err" | tr '\n' ' ')"
    status=1
    continue
  fi
  for f in "$src" "$out"; do
    gdalinfo -json "$f" >"$f.json" 2>/dev/null
    gdal_translate -q -of XYZ "$f" "$f.xyz" 2>/dev/null
  done
  "$py" - "$name" "$src" "$out" <<'EOF' || status=1
import json, sys
name, src, out = sys.argv[1:4]
def load(path):
    info = json.load(open(path + ".json"))
    nodata = info["bands"][0].get("noDataValue")
    cells = {}
    for line in open(path + ".xyz"):
        x, y, z = map(float, line.split())
        cells[(round(x, 6), round(y, 6))] = None if nodata is not None and z == nodata else z
    return info, cells
si, s = load(src)
oi, o = load(out)
sgt, ogt = si["geoTransform"], oi["geoTransform"]
size = lambda i: "%dx%d" % tuple(i["size"])
corner = lambda gt: "(%.10g, %.10g) %.10g" % (gt[0], gt[3], gt[1])
wrong = sum(1 for k, z in o.items() if k not in s or (s[k] is not None and abs(s[k] - z) > 1e-6 * max(1, abs(z))))
compared = sum(1 for k in o if k in s and s[k] is not None)
# A grid written at a step of k cells (the program picks 2 for a tile of 1201)
# holds every k-th cell: the source cells on the output's lattice must all be there.
step = ogt[1] / sgt[1]
whole_step = step >= 1 and abs(step - round(step)) < 1e-6
x0, y0 = ogt[0] + ogt[1] / 2, ogt[3] + ogt[5] / 2
w, h = oi["size"]
def on_lattice(x, y):
    i, j = (x - x0) / ogt[1], (y0 - y) / -ogt[5]
    return abs(i - round(i)) < 0.01 and abs(j - round(j)) < 0.01 and -0.5 < i < w - 0.5 and -0.5 < j < h - 0.5
missing = sum(1 for (x, y), z in s.items() if z is not None and (x, y) not in o and on_lattice(x, y))
outside = sum(1 for (x, y), z in s.items() if z is not None and not on_lattice(x, y) and round(step) == 1)
print("%-20s %-9s %-9s %-44s %-44s %d, %d, %d%s%s" % (name, size(si), size(oi), corner(sgt), corner(ogt), compared,
      wrong, missing + outside, "" if round(step) == 1 else "  (step %d)" % round(step),
      "" if whole_step else "  CELL SIZE DIFFERS"))
sys.exit(0 if wrong == 0 and missing + outside == 0 and compared > 0 and whole_step else 1)
EOF
done
[ "$status" -eq 0 ] && echo "every output stands where GDAL puts its source" || echo "FAILED"
exit "$status"
