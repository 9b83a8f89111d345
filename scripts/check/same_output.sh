#!/usr/bin/env bash
# Converts a few sample models to every output type with vexa_convert and
# prints one checksum line per (input, type): the files written, or the
# converter's exit status when it refused. Run it before and after a change
# that must not alter any output, and compare the two lists with diff.
# Dates that writers stamp into files are masked, and a zip's members are
# checksummed instead of the zip itself.
#   scripts/check/same_output.sh [BUILD_DIR] > before.txt
# VEXA_SAME_OUTPUT_DIR picks the work folder, so two runs can go at once;
# compare only lists made with the same folder.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
corpus=../shared/corpus
inputs=(src/resources/models/vexa_sample.obj
  "$corpus/assimp-test-models/3DS/test1.3ds"
  "$corpus/assimp-test-models/STL/Spider_ascii.stl"
  "$corpus/public-samples/dxf/3dface_r2018.dxf"
  "$corpus/public-samples/aaigrid/4x3_no_nodata.asc")
# duck_triangulate.dae holds texture places within the OBJ writer's merge
# tolerance of each other, which no other input has; 3DSMaxExport.STL is
# the one binary STL.
for f in "$corpus"/assimp-test-models/Collada/ConcavePolygon.dae \
  "$corpus"/assimp-test-models/LWO/LWO2/box_2uv_1unused.lwo "$corpus"/assimp-test-models/Collada/duck_triangulate.dae \
  "$corpus"/assimp-test-models/STL/3DSMaxExport.STL; do
  [ -f "$f" ] && inputs+=("$f")
done
# A sanitizer build's leak check ignores the GL libraries' own leaks (the
# picture of the view is drawn through OSMesa), as the suites' does.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
# A fixed folder: some writers name the output's own path inside the file.
work=${VEXA_SAME_OUTPUT_DIR:-/tmp/vexa_same_output}
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/check/masked.sh
source scripts/check/masked.sh
# Each output type's extension (".out" where its kind names none).
ext=()
for type in $(seq 0 48); do
  e=$("$build/vexa_convert" --extension "$type" 2>/dev/null)
  ext[type]=${e:-.out}
done
for input in "${inputs[@]}"; do
  [ -f "$input" ] || { echo "missing $input"; continue; }
  for type in $(seq 0 48); do
    out="$work/out"
    rm -rf "$out" && mkdir -p "$out"
    # The output's own name is fixed so names written inside files agree;
    # its extension is the type's (the picture of the view is refused under
    # another).
    "$build/vexa_convert" "$input" "$out/model${ext[$type]}" "$type" >/dev/null 2>"$work/err"
    rc=$?
    sum=$(cd "$out" && find . -type f | sort | while read -r f; do echo "$f"; masked "$f"; done | sha256sum | cut -c1-16)
    echo "$(basename "$input") $type rc=$rc $sum $(head -c 80 "$work/err" | tr '\n' ' ')"
  done
done
