#!/usr/bin/env bash
# Traces the trace benchmarks' photographs (512 and 1024 pixels a side, as
# BMP files and the larger as a JPEG too) and the corpus's map of the earth
# with the stored settings (joined, faced, extruded), as a quiet Bitmap to
# 3D run does, and prints one checksum line
# per (picture, output type) with the model's totals. Run it before and
# after a change that must not alter the traced models, and compare the two
# lists with diff.
#   scripts/check/same_trace.sh [BUILD_DIR] > before.txt
# BUILD_DIR needs vexa_convert and bench/bench_make_inputs (a release build
# is quicker). VEXA_SAME_TRACE_DIR picks the work folder.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
work=${VEXA_SAME_TRACE_DIR:-/tmp/vexa_same_trace}
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_make_inputs" --photos "$work" || exit 1
earth=../shared/corpus/assimp-test-models/LWO/LWO2/MappingModes/earthSpherical.jpg
# Binary STL keeps the faces in order, OBJ their vertices too; OBJ of the
# larger pictures is left out for its size.
for case in "photo512.bmp 14" "photo512.bmp 12" "photo1024.bmp 14" "photo1024.jpg 14" "earth 14"; do
  set -- $case
  input="$work/$1"
  [ "$1" = earth ] && input=$earth
  [ -f "$input" ] || { echo "missing $input"; continue; }
  out="$work/model.out"
  rm -f "$out"
  totals=$("$build/vexa_convert" --input-type 43 "$input" "$out" "$2" 2>"$work/err")
  rc=$?
  sum=$( [ -f "$out" ] && sha256sum <"$out" | cut -c1-16)
  echo "$1 $2 rc=$rc ${sum:-none} $totals $(head -c 80 "$work/err" | tr '\n' ' ')"
done
