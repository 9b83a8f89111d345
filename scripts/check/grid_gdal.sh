#!/usr/bin/env bash
# Writes elevation grids read from files that give their place (ArcInfo,
# USGS DEM, GTOPO30, SRTM, a BIL grid beside its .hdr) as ArcInfo ASCII grids
# with vexa_convert, and has GDAL read the source and the output back. Every
# cell GDAL holds of the source is compared, its no-data cells too:
#   wrong     an output cell whose height is not the source's at its place;
#   missing   a source cell with a height that the output lacks (at step 1
#             any, at a picked step any on the output's lattice), or holds
#             as no-data;
#   invented  an output cell with a height where the source has none, or at
#             a place where the source has no cell at all.
# The grids are written as a quiet run writes them (the big ones too), and
# two at a picked step whose last interval is short. Not part of CI; needs
# gdal-bin (gdalinfo, gdal_translate).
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

# ---- sources made here ----
"$py" - "$work" <<'EOF'
import struct, sys, os
work = sys.argv[1]
def heights(rows, cols, f):
    return [[f(r, c) for c in range(cols)] for r in range(rows)]
# GTOPO30: 120 x 60 samples of 30", upper-left sample centre at -99.9958, 39.9958; one sea cell.
rows, cols = 60, 120
g = heights(rows, cols, lambda r, c: -9999 if (r, c) == (5, 7) else (r * 37 + c * 11) % 3000 - 200)
with open(os.path.join(work, "W100N40.DEM"), "wb") as f:
    for row in g: f.write(struct.pack(">%dh" % cols, *row))
with open(os.path.join(work, "W100N40.HDR"), "w") as f:
    f.write("BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nBANDROWBYTES %d\n"
            "TOTALROWBYTES %d\nBANDGAPBYTES 0\nNODATA -9999\nULXMAP -99.99583333333333\n"
            "ULYMAP 39.99583333333333\nXDIM 0.00833333333333\nYDIM 0.00833333333333\n" % (rows, cols, cols * 2, cols * 2))
# SRTM-3: 1201 x 1201 samples, the south-west one at 37 N 120 W; a quiet run once wrote it 601 x 601.
n = 1201
with open(os.path.join(work, "N37W120.hgt"), "wb") as f:
    for r in range(n): f.write(struct.pack(">%dh" % n, *[(r * 3 + c * 5) % 4000 for c in range(n)]))
# BIL: 40 x 30 little-endian samples, upper-left sample centre at 500015, 4200985, 30 m; a
# few cells at the .hdr's NODATA.
rows, cols = 30, 40
holes = {(0, 0), (3, 17), (29, 39), (12, 5)}
with open(os.path.join(work, "grid.bil"), "wb") as f:
    for r in range(rows):
        f.write(struct.pack("<%dh" % cols, *[-32768 if (r, c) in holes else r * 100 + c for c in range(cols)]))
with open(os.path.join(work, "grid.hdr"), "w") as f:
    f.write("BYTEORDER I\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nNODATA -32768\nULXMAP 500015\n"
            "ULYMAP 4200985\nXDIM 30\nYDIM 30\n" % (rows, cols))
# BIL grids of 16-bit samples past 32767, 33 x 25 at 10 m: one whose .hdr says
# PIXELTYPE UNSIGNEDINT, one that gives no pixel type (GDAL reads both unsigned).
rows, cols = 25, 33
for name, extra in (("unsigned", "PIXELTYPE UNSIGNEDINT\n"), ("nopixeltype", "")):
    with open(os.path.join(work, name + ".bil"), "wb") as f:
        f.write(struct.pack(">%dH" % (rows * cols), *[2000 + 70 * i for i in range(rows * cols)]))
    with open(os.path.join(work, name + ".hdr"), "w") as f:
        f.write("BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\n%sULXMAP 712345\n"
                "ULYMAP 4500240\nXDIM 10\nYDIM 10\n" % (rows, cols, extra))
def arcinfo(name, cols, rows, head, value):
    with open(os.path.join(work, name), "w") as f:
        f.write("ncols %d\nnrows %d\n%scellsize 10\nNODATA_value -9999\n" % (cols, rows, head))
        for r in range(rows): f.write(" ".join(value(r, c) for c in range(cols)) + "\n")
# A geographic ArcInfo grid with decimals and heights past 16 bits.
with open(os.path.join(work, "geo.asc"), "w") as f:
    f.write("ncols 6\nnrows 4\nxllcorner -105.5\nyllcorner 40.25\ncellsize 0.000833333333333\nNODATA_value -9999\n")
    vals = [40000, 1234.56, -0.7, 32767.9, -40000, 5]
    for r in range(4): f.write(" ".join(str(v + r) for v in vals) + "\n")
# A big ArcInfo grid (a quiet run once wrote it 351 x 326), with a hole.
arcinfo("big.asc", 700, 650, "xllcorner 500000\nyllcorner 4200000\n",
        lambda r, c: "-9999" if (r, c) == (100, 200) else str((r * 7 + c * 3) % 5000))
# Values = column number: at step 2 the last column (605) once landed 10 m too far out.
arcinfo("columns.asc", 606, 3, "xllcorner 1000\nyllcorner 2000\n", lambda r, c: str(c))
EOF

# name, input type (the open box's), source path, picked step (0: as a quiet run writes it)
cases=(
  "arcinfo-kootenai 42 $corpus/aaigrid/kootenai_uppercase_keys.asc 0"
  "arcinfo-hugo 42 $corpus/aaigrid/hugo_site_nodata.asc 0"
  "arcinfo-4x3 42 $corpus/aaigrid/4x3_no_nodata.asc 0"
  "arcinfo-geographic 42 $work/geo.asc 0"
  "arcinfo-700x650 42 $work/big.asc 0"
  "arcinfo-606x3-step2 42 $work/columns.asc 2"
  "arcinfo-700x650-step8 42 $work/big.asc 8"
  "usgs-dem 13 $corpus/usgsdem/usgsdem_with_extra_values_at_end_of_profile.dem 0"
  "gtopo30 14 $work/W100N40.DEM 0"
  "srtm-3 36 $work/N37W120.hgt 0"
  "bil 12 $work/grid.bil 0"
  "bil-unsigned 12 $work/unsigned.bil 0"
  "bil-no-pixeltype 12 $work/nopixeltype.bil 0"
)
status=0
printf '%-22s %-9s %-9s %-44s %-44s %s\n' case source output "GDAL's source corner (x, top) cell" \
  "GDAL's output corner (x, top) cell" "cells: compared, wrong, missing, invented; no-data kept"
for c in "${cases[@]}"; do
  read -r name type src step <<<"$c"
  [ -f "$src" ] || { echo "$name: missing $src"; status=1; continue; }
  out="$work/$name.asc"
  picked=()
  [ "$step" -gt 0 ] && picked=(--grid-step "$step")
  if ! "$convert" "${picked[@]}" --input-type "$type" "$src" "$out" 38 >/dev/null 2>"$work/err"; then
    echo "$name: vexa_convert failed: $(head -c 200 "$work/err" | tr '\n' ' ')"
    status=1
    continue
  fi
  # GDAL's reading of both goes to the work folder, never beside a source.
  for side in src out; do
    f=$src
    [ "$side" = out ] && f=$out
    gdalinfo -json "$f" >"$work/$name.$side.json" 2>/dev/null
    gdal_translate -q -of XYZ "$f" "$work/$name.$side.xyz" 2>/dev/null
  done
  "$py" - "$name" "$work/$name.src" "$work/$name.out" "$step" <<'EOF' || status=1
import json, sys
name, src, out, picked = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def load(path):
    try:
        info = json.load(open(path + ".json"))
    except (OSError, ValueError):
        sys.exit(print("%s: GDAL could not read %s" % (name, path)) or 1)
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
step = ogt[1] / sgt[1]
whole_step = step > 1 - 1e-6 and abs(step - round(step)) < 1e-6
k = max(1, round(step))
x0, y0 = ogt[0] + ogt[1] / 2, ogt[3] + ogt[5] / 2
w, h = oi["size"]
def on_lattice(x, y):
    i, j = (x - x0) / ogt[1], (y0 - y) / -ogt[5]
    return abs(i - round(i)) < 0.01 and abs(j - round(j)) < 0.01 and -0.5 < i < w - 0.5 and -0.5 < j < h - 0.5
compared = wrong = invented = missing = 0
holes = sum(1 for z in s.values() if z is None)
kept = 0
for key, z in o.items():
    if key not in s:
        invented += z is not None  # a height at a place the source has no cell
        continue
    sz = s[key]
    if sz is None:
        if z is None: kept += 1
        else: invented += 1
        continue
    if z is None:
        missing += 1
        continue
    compared += 1
    wrong += abs(sz - z) > 1e-6 * max(1, abs(z))
# Source heights the output left out: all of them at step 1, the lattice's at a step.
missing += sum(1 for key, z in s.items() if z is not None and key not in o and (k == 1 or on_lattice(*key)))
dropped = sum(1 for key, z in s.items() if z is not None and key not in o and k > 1 and not on_lattice(*key))
print("%-22s %-9s %-9s %-44s %-44s %d, %d, %d, %d; %d of %d%s%s" % (name, size(si), size(oi), corner(sgt), corner(ogt),
      compared, wrong, missing, invented, kept, holes, "" if k == 1 else "  (step %d, %d off its lattice)" % (k, dropped),
      "" if whole_step else "  CELL SIZE DIFFERS"))
expected_step = picked if picked > 0 else 1
ok = wrong == 0 and missing == 0 and invented == 0 and compared > 0 and whole_step and k == expected_step
sys.exit(0 if ok else 1)
EOF
done
[ "$status" -eq 0 ] && echo "every output cell stands where GDAL puts its source, holes kept" || echo "FAILED"
exit "$status"
