#!/bin/sh
# Compares the grids the converter reads with `gdalinfo -stats` (Debian
# gdal-bin): columns x rows and the height range. Not part of CI; without
# gdalinfo it says so and stops. The converter's heights are whole numbers
# once written as an ArcInfo grid, so ranges agree within 1.
#   scripts/crosscheck_terrain.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
conv=$build/vexa_convert
corpus=${VEXA_CORPUS:-$root/../shared/corpus/public-samples}
if ! command -v gdalinfo >/dev/null 2>&1; then
  echo "gdalinfo is not installed (Debian gdal-bin): nothing compared"
  exit 0
fi
[ -x "$conv" ] || { echo "no converter at $conv: build first" >&2; exit 2; }
# gdalinfo -stats would leave a .aux.xml file beside each input.
export GDAL_PAM_ENABLED=NO
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# check FILE INPUT_TYPE
check() {
  file=$1
  type=$2
  if ! totals=$("$conv" --input-type "$type" "$file" "$tmp/out.asc" 38 2>"$tmp/err"); then
    echo "FAIL $file: $(cat "$tmp/err")"
    failed=1
    return
  fi
  ours_size=$(echo "$totals" | sed -n 's/.*grid=\([0-9]*x[0-9]*\).*/\1/p')
  ours_range=$(awk 'NR > 6 { for (i = 1; i <= NF; ++i) if ($i != -9999) { if (n++ == 0 || $i < lo) lo = $i; if (n == 1 || $i > hi) hi = $i } }
                    END { print lo + 0, hi + 0 }' "$tmp/out.asc")
  info=$(gdalinfo -stats "$file" 2>/dev/null) || { echo "SKIP $file: gdalinfo cannot read it"; return; }
  gdal_size=$(echo "$info" | sed -n 's/^Size is \([0-9]*\), *\([0-9]*\).*/\1x\2/p' | head -1)
  gdal_lo=$(echo "$info" | sed -n 's/.*STATISTICS_MINIMUM=//p' | head -1)
  gdal_hi=$(echo "$info" | sed -n 's/.*STATISTICS_MAXIMUM=//p' | head -1)
  verdict=$(echo "$ours_range $gdal_lo $gdal_hi" | awk '{ d1 = $1 - $3; d2 = $2 - $4; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2;
                                                        print (d1 <= 1 && d2 <= 1) ? "ok" : "differ" }')
  if [ "$ours_size" = "$gdal_size" ] && [ "$verdict" = ok ]; then
    echo "ok   $file: $ours_size, heights $ours_range"
  else
    echo "FAIL $file: ours $ours_size heights $ours_range; gdalinfo $gdal_size heights $gdal_lo $gdal_hi"
    failed=1
  fi
}

for f in "$corpus"/aaigrid/*.asc; do
  [ -e "$f" ] && check "$f" 42  # ArcInfo ASCII Grid
done
exit $failed
