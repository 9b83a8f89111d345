#!/usr/bin/env bash
# A model of 5,000 layers opened in the window: the program is started with a
# generated OBJ of 5,000 groups of one triangle, each with a material of its
# own, on a private X server, and the CPU seconds (user + system, all threads)
# it has used once it has gone idle are taken. The same is done with a model
# of one triangle; "open" is the difference of the two medians, the cost of
# the read, the layer list and tree and the first frame. Target: the 5,000
# layers open in under 1 s of CPU.
#
#   bench/window_open.sh [-n RUNS]
#
# Needs Xvfb; the program's settings go to a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
[[ "${1:-}" == -n ]] && { runs=$2; shift 2; }

build=build-release
if [[ ! -x $build/vexa_window ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build $build --target vexa_window >/dev/null
fi
command -v Xvfb >/dev/null || { echo "window_open.sh: Xvfb is needed" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "window_open.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

for ((i = 0; i < 5000; ++i)); do
  printf 'g part%d\nusemtl part%d\nv %d 0 0\nv %d 0 0\nv %d 1 0\nf -3 -2 -1\n' $i $i $i $((i + 1)) $i
done >"$work/layers.obj"
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' >"$work/one.obj"

tck=$(getconf CLK_TCK)
# CPU ticks of a run once it has used at most one tick in 1.5 s (a timer
# ticks now and then while the window waits).
idle_ticks() {
  local model=$1 pid ticks last=-1 calm=0 n
  XDG_CONFIG_HOME="$work/cfg" VEXA_HELP_LINK_TAG="bench$$" "$build/vexa_window" "$model" >/dev/null 2>&1 &
  pid=$!
  for ((n = 0; n < 240; ++n)); do
    sleep 0.5
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || break
    if ((last >= 0 && ticks - last <= 1 && ticks > 0)); then ((++calm)); else calm=0; fi
    last=$ticks
    ((calm >= 3)) && break
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  echo "$last"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

: >"$work/layers" && : >"$work/one"
for ((r = 0; r < runs; ++r)); do
  idle_ticks "$work/layers.obj" >>"$work/layers"
  idle_ticks "$work/one.obj" >>"$work/one"
done
big=$(median <"$work/layers")
small=$(median <"$work/one")
awk -v b="$big" -v s="$small" -v t="$tck" -v n="$runs" 'BEGIN {
  printf "median of %d runs, CPU s once idle\n", n
  printf "%-28s %6.2f\n", "5,000 layers", b / t
  printf "%-28s %6.2f\n", "one triangle", s / t
  printf "%-28s %6.2f  (target < 1)\n", "open", (b - s) / t
}'
