#!/bin/sh
# Compares the grids the converter reads with `gdalinfo -stats` (Debian
# gdal-bin): columns x rows and the height range. Not part of CI; without
# gdalinfo it says so and stops. The converter's heights are whole numbers
# once written as an ArcInfo grid, so ranges agree within 1.
# USGS DEMs are also compared cell by cell with gdal_translate's grid: gdal
# sizes the grid by the quadrangle's corners, the converter by the rows its
# profiles cover, so the rows compared are those gdal fills with data.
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

# check_usgs FILE: columns, the rows gdal fills, and every cell gdal fills.
check_usgs() {
  file=$1
  if ! totals=$("$conv" --input-type 13 "$file" "$tmp/out.asc" 38 2>"$tmp/err"); then
    echo "FAIL $file: $(cat "$tmp/err")"
    failed=1
    return
  fi
  if ! gdal_translate -q -of AAIGrid "$file" "$tmp/gdal.asc" 2>/dev/null; then
    echo "SKIP $file: gdal cannot read it"
    return
  fi
  info=$(gdalinfo -stats "$file" 2>/dev/null)
  gdal_lo=$(echo "$info" | sed -n 's/.*STATISTICS_MINIMUM=//p' | head -1)
  gdal_hi=$(echo "$info" | sed -n 's/.*STATISTICS_MAXIMUM=//p' | head -1)
  ours_size=$(echo "$totals" | sed -n 's/.*grid=\([0-9]*x[0-9]*\).*/\1/p')
  verdict=$(awk -v size="$ours_size" -v lo="$gdal_lo" -v hi="$gdal_hi" '
    function Sampled(n, s) { return int((n - 1) / s) + 1 + ((n - 1) % s != 0) }
    FNR == 1 { part++ }
    { sub(/\r$/, "") }
    tolower($1) == "ncols" { cols[part] = $2; next }
    tolower($1) == "nodata_value" { nodata[part] = $2; next }
    $1 ~ /^[A-Za-z]/ { next }
    # part 1: ours, part 2: gdal; values run west to east, north row first,
    # however the lines break.
    { for (i = 1; i <= NF; ++i) { k = n[part]++; cell[part, int(k / cols[part]) + 1, k % cols[part] + 1] = $i } }
    END {
      for (p = 1; p <= 2; ++p) row[p] = int(n[p] / cols[p])
      # The rows of gdal that hold data:
      first = 0; last = 0
      for (r = 1; r <= row[2]; ++r)
        for (i = 1; i <= cols[2]; ++i)
          if (cell[2, r, i] != nodata[2]) { if (!first) first = r; last = r; break }
      span = first ? last - first + 1 : 0
      bad = 0; compared = 0; olo = ""; ohi = ""
      for (r = 1; r <= row[1]; ++r)
        for (i = 1; i <= cols[1]; ++i) {
          v = cell[1, r, i]
          if (olo == "" || v < olo) olo = v
          if (ohi == "" || v > ohi) ohi = v
        }
      # A large grid is written at the output step s: columns 0, s, 2s ...
      # and always the last one; rows likewise from the south.
      C = cols[2]; R = span; step = 0
      for (t = 1; t <= 64 && !step; ++t)
        if (Sampled(C, t) == cols[1] && Sampled(R, t) == row[1]) step = t
      if (step)
        for (t = 0; t < row[1]; ++t) {
          south = t == 0 ? R - 1 : (row[1] - 1 - t) * step
          for (j = 0; j < cols[1]; ++j) {
            c = j == cols[1] - 1 ? C - 1 : j * step
            g = cell[2, first + R - 1 - south, c + 1]
            if (g == nodata[2]) continue
            compared++; d = cell[1, t + 1, j + 1] - g; if (d < 0) d = -d
            if (d > 1) bad++
          }
        }
      ok = size == cols[2] "x" span && compared > 0 && bad == 0
      dl = olo - lo; dh = ohi - hi; if (dl < 0) dl = -dl; if (dh < 0) dh = -dh
      # A sampled grid may pass over the extremes.
      ok = ok && (step > 1 || dl <= 1 && dh <= 1)
      printf "%s %s, heights %s %s; gdal %sx%s filled %dx%d, heights %s %s; %d cells compared (step %d), %d differ\n",
        ok ? "ok" : "FAIL", size, olo + 0, ohi + 0, cols[2], row[2], cols[2], span, lo, hi, compared, step, bad
    }' "$tmp/out.asc" "$tmp/gdal.asc")
  printf '%-4s %s: %s\n' "${verdict%% *}" "$file" "${verdict#* }"
  case $verdict in FAIL*) failed=1 ;; esac
}

for f in "$corpus"/aaigrid/*.asc; do
  [ -e "$f" ] && check "$f" 42  # ArcInfo ASCII Grid
done
for f in "$corpus"/usgsdem/*.dem; do
  [ -e "$f" ] && check_usgs "$f"
done
exit $failed
