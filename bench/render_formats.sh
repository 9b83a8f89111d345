#!/usr/bin/env bash
# The render-package writers (POV-Ray, RealiMation, Lightscape, STK,
# CableMod, Kerkythea) on one generated grid, each beside the OBJ writer of the
# same model; then every file a reader takes back (RealiMation, Lightscape,
# STK, CableMod) read beside the OBJ reader, and beside the peer `assimp` where
# it reads the format. Prints median CPU (user + system) and wall seconds and
# the peak memory of each row; a row's ratio is its CPU time over the OBJ row's.
#
#   bench/render_formats.sh [-n RUNS] [SIDE]
#
# SIDE is the grid side (2 * SIDE^2 triangles); 708 (1,002,528 triangles) when
# none is given. The writers start from the binary STL grid, so the write time
# is the whole conversion less the STL read alone, printed as "write cpu".
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
[[ "${1:-}" == -n ]] && { runs=$2; shift 2; }
side=${1:-708}

build=build-release
if [[ ! -x $build/vexa_convert || ! -x $build/bench/bench_make_inputs ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build $build --target vexa_convert bench_make_inputs >/dev/null
fi
[[ -x /usr/bin/time ]] || { echo "render_formats.sh: /usr/bin/time (Debian package time) is needed" >&2; exit 1; }
peerFormats=""
command -v assimp >/dev/null && peerFormats=$(assimp listext 2>/dev/null || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
source bench/timing.sh

# Runs each command line of "$@" RUNS times, interleaved (the first goes first
# on even runs, last on odd ones), into $work/t0, $work/t1 ...
interleaved() {
  local cmds=("$@") n=$# i k j
  for ((k = 0; k < n; ++k)); do : >"$work/t$k"; done
  for ((i = 0; i < runs; ++i)); do
    for ((k = 0; k < n; ++k)); do
      j=$((i % 2 == 0 ? k : n - 1 - k))
      # The work folder's paths hold no blanks: each line splits into its words.
      # shellcheck disable=SC2086
      timed ${cmds[j]} >>"$work/t$j"
    done
  done
}

# "cpu wall peakMiB" of the runs in file $1.
figures() {
  echo "$(cut -d' ' -f3 "$1" | median) $(cut -d' ' -f1 "$1" | median) $(($(cut -d' ' -f2 "$1" | sort -g | tail -1) / 1024))"
}

row() {  # name cpu wall peak ratio last-column
  printf '%-34s %9.2f %9.2f %9d %7s %10s\n' "$@"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $runs runs each, interleaved"
"$build/bench/bench_make_inputs" "$work" "$side"
rm -f "$work"/grid.{3ds,dae,cob,lwo,lxo} "$work"/groups.obj "$work"/*.dxf "$work"/instances.lxo
conv="$build/vexa_convert"
triangles=$("$conv" "$work/grid.stl" - 14 | sed -n 's/.*faces=\([0-9]*\).*/\1/p')
echo "grid side $side: $triangles triangles"

# name | output file | output type | read back (1) or written only (0) | extension under which the peer
# reads this format ("-": it does not; its .mdl and .xml are other formats)
writers=(
  "POV-Ray 3.5|out.pov|21|0|pov"
  "RealiMation 4.1|out.rbs|22|1|rbs"
  "Lightscape model|out.lp|23|1|lp"
  "STK|out.mdl|42|1|-"
  "CableMod|out.xml|43|1|-"
  "Kerkythea|out.kt.xml|44|0|-"
)

printf '\n%-34s %9s %9s %9s %7s %10s\n' "write (from binary STL)" "cpu s" "wall s" "peak MiB" "ratio" "write cpu"
interleaved "$conv $work/grid.stl - 14" "$conv $work/grid.stl $work/ref.obj 12"
read -r stlCpu _ _ <<<"$(figures "$work/t0")"
read -r objCpu objWall objPeak <<<"$(figures "$work/t1")"
objWrite=$(awk -v a="$objCpu" -v b="$stlCpu" 'BEGIN {print a - b}')
row "STL read alone" $(figures "$work/t0") "-" "-"
row "OBJ (reference)" "$objCpu" "$objWall" "$objPeak" "1.00" "$objWrite"
for w in "${writers[@]}"; do
  IFS='|' read -r name out type back _ <<<"$w"
  interleaved "$conv $work/grid.stl $work/ref.obj 12" "$conv $work/grid.stl $work/$out $type"
  read -r refCpu _ _ <<<"$(figures "$work/t0")"
  read -r cpu wall peak <<<"$(figures "$work/t1")"
  # Each writer is set against the OBJ runs interleaved with it.
  row "$name" "$cpu" "$wall" "$peak" "$(ratio "$cpu" "$refCpu")" \
    "$(awk -v a="$cpu" -v b="$refCpu" -v o="$objWrite" 'BEGIN {printf "%.2f", a - b + o}')"
  ((back)) || rm -f "$work/$out"
done

printf '\n%-34s %9s %9s %9s %7s %10s\n' "read back" "cpu s" "wall s" "peak MiB" "ratio" "peer cpu"
for w in "${writers[@]}"; do
  IFS='|' read -r name out type back ext <<<"$w"
  ((back)) || continue
  if grep -qiw -- "\*\.$ext" <<<"$peerFormats"; then
    interleaved "$conv $work/ref.obj - 14" "$conv $work/$out - 14" "assimp info $work/$out"
    peerCpu=$(figures "$work/t2" | cut -d' ' -f1)
  else
    interleaved "$conv $work/ref.obj - 14" "$conv $work/$out - 14"
    peerCpu="-"
  fi
  read -r refCpu _ _ <<<"$(figures "$work/t0")"
  read -r cpu wall peak <<<"$(figures "$work/t1")"
  row "$name" "$cpu" "$wall" "$peak" "$(ratio "$cpu" "$refCpu")" "$peerCpu"
  row "  OBJ read beside it" $(figures "$work/t0") "1.00" "-"
done
echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
