#!/usr/bin/env bash
# bench/grid_obj_vs_stl.sh [-n RUNS] [SIDE]: a SIDE x SIDE elevation grid
# (4,000 by default) made a mesh at every 2nd cell and written as OBJ and as
# binary STL by the converter, as a user runs it (`vexa_convert --grid-to-mesh
# 2`). Prints the median wall time, CPU time and peak memory of each and the
# OBJ run's share of the STL run's; the goal is at most 1.3 in time and memory.
# Needs a release build in build-release/ (or $build).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
[[ ${1:-} == -n ]] && { runs=$2; shift 2; }
side=${1:-4000}
build=${build:-build-release}
convert=$build/vexa_convert
[[ -x $convert ]] || { echo "grid_obj_vs_stl.sh: build $convert first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/timing.sh

awk -v n="$side" 'BEGIN {
  printf "ncols %d\nnrows %d\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n", n, n
  for (r = 0; r < n; ++r) {
    line = ""
    for (c = 0; c < n; ++c) line = line int(100 + 50 * sin(r * 0.01) + 30 * cos(c * 0.013)) (c + 1 < n ? " " : "")
    print line
  }
}' >"$work/grid.asc"

declare -A wall cpu peak
for kind in stl obj; do wall[$kind]=""; cpu[$kind]=""; peak[$kind]=""; done
for ((i = 0; i < runs; ++i)); do
  # Alternated, so that what the host does to a run falls on both.
  for kind in stl obj; do
    type=14; [[ $kind == obj ]] && type=12
    read -r w p c < <(timed "$convert" --grid-to-mesh 2 "$work/grid.asc" "$work/out.$kind" "$type")
    wall[$kind]+="$w"$'\n'; cpu[$kind]+="$c"$'\n'; peak[$kind]+="$p"$'\n'
    rm -f "$work/out.$kind" "$work/out.mtl"
  done
done
printf '%-12s %9s %9s %11s\n' output wall_s cpu_s peak_MiB
for kind in stl obj; do
  w=$(printf '%s' "${wall[$kind]}" | median); c=$(printf '%s' "${cpu[$kind]}" | median)
  p=$(printf '%s' "${peak[$kind]}" | median)
  printf '%-12s %9.2f %9.2f %11.0f\n' "$kind" "$w" "$c" "$(awk -v p="$p" 'BEGIN {print p / 1024}')"
  eval "m_w_$kind=$w m_c_$kind=$c m_p_$kind=$p"
done
awk -v w1="$m_w_stl" -v w2="$m_w_obj" -v c1="$m_c_stl" -v c2="$m_c_obj" -v p1="$m_p_stl" -v p2="$m_p_obj" \
  'BEGIN { printf "obj / stl: wall %.2f, cpu %.2f, peak %.2f (goal: at most 1.3)\n", w2 / w1, c2 / c1, p2 / p1 }'
