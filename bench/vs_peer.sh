#!/usr/bin/env bash
# Whole conversions (read, after-read pipeline, write) against the peer
# converter `assimp export`, run alternately on generated grids; prints the
# median wall and CPU (user + system) time of each side, their ratios and the
# peak memory of each. On a loaded machine the CPU times are the fairer figure.
#
#   bench/vs_peer.sh [-n RUNS] [-r PATTERN] [-t on|off|both] [-b BEFORE] [SIDE ...]
#
# -b times another build of vexa_convert (e.g. the one before a change) in
# the same interleaved runs and adds its median time, CPU and peak memory.
# -r runs only the rows whose name matches the grep pattern (e.g. -r DXF).
# -t off runs both sides with transparent huge pages turned off for them
# (prctl PR_SET_THP_DISABLE), -t both runs every row both ways; -t on (the
# default) leaves the system's setting.
# SIDE is the grid side (2 * SIDE^2 triangles): 354, 708 and 1416 give
# 250,632, 1,002,528 and 4,010,112 triangles; 708 when none is given.
# Every row checks the faces of both outputs against the input's (read back
# with `assimp info`); a side that wrote other totals is flagged, and its
# figures are not a fair comparison. The inputs in the peer's own layouts
# (ASCII STL, COLLADA, 3DS: one object per 21,845 triangles, three vertices
# of its own each) are written by the peer from the wavy grid.
# Builds vexa_convert in build-release/ when it is missing and installs the
# peer (Debian's assimp-utils) when it is missing; nothing else depends on it.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
only=.
thp=on
before=""
while [[ "${1:-}" == -n || "${1:-}" == -r || "${1:-}" == -t || "${1:-}" == -b ]]; do
  case $1 in
    -b) before=$2 ;;
    -n) runs=$2 ;;
    -r) only=$2 ;;
    -t) thp=$2 ;;
  esac
  shift 2
done
case $thp in
  on) thpModes=(on) ;;
  off) thpModes=(off) ;;
  both) thpModes=(on off) ;;
  *) echo "vs_peer.sh: -t takes on, off or both" >&2; exit 2 ;;
esac
sides=("$@")
[[ ${#sides[@]} -eq 0 ]] && sides=(708)

build=build-release
if [[ ! -x $build/vexa_convert || ! -x $build/bench/bench_make_inputs || ! -x $build/bench/bench_no_thp ||
  ! -x $build/bench/bench_timed ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build $build --target vexa_convert bench_make_inputs bench_no_thp bench_timed >/dev/null
fi
if ! command -v assimp >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y assimp-utils >/dev/null
fi
[[ -x /usr/bin/time ]] || { echo "vs_peer.sh: /usr/bin/time (Debian package time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
source bench/timing.sh

# Faces of a model file as the peer reads it back; 0 when it cannot.
faces_of() { assimp info "$1" 2>/dev/null | sed -n 's/^Faces: *\([0-9]*\).*/\1/p' | head -1 | grep . || echo 0; }

# name | input | our output and type | peer output and format
rows=(
  "one-facet binary STL -> binary STL (start-up)|tiny.stl|out23.stl 14|peer23.stl stlb"
  "binary STL grid -> OBJ|grid.stl|out.obj 12|peer.obj obj"
  "binary STL wavy float32 grid -> OBJ|wavy.stl|out1.obj 12|peer1.obj obj"
  "ASCII STL, the peer's layout -> OBJ|wavy_peer.stl|out16.obj 12|peer16.obj obj"
  "ASCII STL, our layout -> OBJ|wavy_ours.stl|out17.obj 12|peer17.obj obj"
  "OBJ -> binary STL|grid.obj|out.stl 14|peer.stl stlb"
  "OBJ -> ASCII STL|grid.obj|out18.stl 13|peer18.stl stl"
  "binary STL -> binary STL|grid.stl|out2.stl 14|peer2.stl stlb"
  "binary STL wavy -> binary STL|wavy.stl|out19.stl 14|peer19.stl stlb"
  "OBJ with vt/vn, 50 groups -> binary STL|groups.obj|out3.stl 14|peer3.stl stlb"
  "COLLADA grid -> OBJ|grid.dae|out4.obj 12|peer4.obj obj"
  "COLLADA, the peer's layout -> OBJ|wavy_peer.dae|out20.obj 12|peer20.obj obj"
  "LWO2 grid with TXUV -> OBJ|grid.lwo|out5.obj 12|peer5.obj obj"
  "LXO grid, one mesh item and its shader tree -> OBJ|grid.lxo|out14.obj 12|peer14.obj obj"
  "3DS grid, objects of <= 65,535 faces -> OBJ|grid.3ds|out6.obj 12|peer6.obj obj"
  "3DS grid -> 3DS|grid.3ds|out21.3ds 8|peer21.3ds 3ds"
  "3DS, the peer's layout -> 3DS|wavy_peer.3ds|out22.3ds 8|peer22.3ds 3ds"
  "binary trueSpace grid -> OBJ|grid.cob|out13.obj 12|peer13.obj obj"
  "binary STL grid -> DirectX text|grid.stl|out7.x 31|peer7.x x"
  "DXF, 2 * SIDE^2 3DFACEs on 8 layers -> OBJ|faces.dxf|out11.obj 12|peer11.obj obj"
  "DXF polyface mesh of SIDE^2 / 5 vertices -> OBJ|mesh.dxf|out12.obj 12|peer12.obj obj"
)

# One timed run of each side on the row's input (the globals the row loop sets).
runOurs() { timed "${wrap[@]}" "$build/vexa_convert" "$work/$input" "$work/$ourOut" "$ourType" >>"$work/ours"; }
runPeer() { timed "${wrap[@]}" assimp export "$work/$input" "$work/$peerOut" "-f$peerFormat" >>"$work/peer"; }
runBefore() {
  if [[ -n $before ]]; then
    timed "${wrap[@]}" "$before" "$work/$input" "$work/$ourOut" "$ourType" >>"$work/before"
  fi
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $runs runs each, interleaved"
for mode in "${thpModes[@]}"; do
wrap=()
[[ $mode == off ]] && wrap=("$build/bench/bench_no_thp")
for side in "${sides[@]}"; do
  "$build/bench/bench_make_inputs" "$work" "$side"
  # The peer's own text layouts, and ours, of the wavy grid.
  assimp export "$work/wavy.stl" "$work/wavy_peer.stl" -fstl >/dev/null
  assimp export "$work/wavy.stl" "$work/wavy_peer.dae" -fcollada >/dev/null
  assimp export "$work/wavy.stl" "$work/wavy_peer.3ds" -f3ds >/dev/null
  "$build/vexa_convert" "$work/wavy.stl" "$work/wavy_ours.stl" 13 >/dev/null
  # What a run costs before and after its work: one facet, corners
  # (0,0,0), (1,0,0), (0,1,0).
  {
    printf 'one facet%71s\001\000\000\000' ""
    printf '\000\000\000\000\000\000\000\000\000\000\200\077'
    printf '\000\000\000\000\000\000\000\000\000\000\000\000'
    printf '\000\000\200\077\000\000\000\000\000\000\000\000'
    printf '\000\000\000\000\000\000\200\077\000\000\000\000\000\000'
  } >"$work/tiny.stl"
  printf '\n%-42s %11s %9s %9s %7s %9s %9s %7s %9s %9s %7s\n' "grid side $side, THP $mode" triangles "ours s" "peer s" ratio \
    "ours MiB" "peer MiB" "µs/tri" "ours cpu" "peer cpu" "cpu rat"
  for row in "${rows[@]}"; do
    IFS='|' read -r name input ours peer <<<"$row"
    grep -q -- "$only" <<<"$name" || continue
    read -r ourOut ourType <<<"$ours"
    read -r peerOut peerFormat <<<"$peer"
    : >"$work/ours" && : >"$work/peer" && : >"$work/before"
    for ((i = 0; i < runs; ++i)); do
      # The order turns about so that no side always meets a warm cache, and
      # the earlier build follows ours as often as ours follows it: the pages
      # a run frees are cheap for the run after it.
      if ((i % 2 == 0)); then
        runOurs
        runPeer
        runBefore
      else
        runBefore
        runPeer
        runOurs
      fi
    done
    triangles=$("$build/vexa_convert" "$work/$input" - 14 | sed -n 's/.*faces=\([0-9]*\).*/\1/p')
    ourFaces=$(faces_of "$work/$ourOut")
    peerFaces=$(faces_of "$work/$peerOut")
    check=""
    [[ $ourFaces == "$triangles" ]] || check+=" OURS WROTE $ourFaces FACES"
    [[ $peerFaces == "$triangles" ]] || check+=" PEER WROTE $peerFaces FACES"
    ourTime=$(cut -d' ' -f1 "$work/ours" | median)
    peerTime=$(cut -d' ' -f1 "$work/peer" | median)
    ourPeak=$(cut -d' ' -f2 "$work/ours" | sort -g | tail -1)
    peerPeak=$(cut -d' ' -f2 "$work/peer" | sort -g | tail -1)
    ourCpu=$(cut -d' ' -f3 "$work/ours" | median)
    peerCpu=$(cut -d' ' -f3 "$work/peer" | median)
    if [[ -n $before ]]; then
      check+=$(awk -v a="$(cut -d' ' -f1 "$work/before" | median)" -v c="$(cut -d' ' -f3 "$work/before" | median)" \
        -v p="$(cut -d' ' -f2 "$work/before" | sort -g | tail -1)" -v b="$peerTime" -v cb="$peerCpu" \
        'BEGIN { printf "   before: %.2f s, ratio %.2f, %.0f MiB, cpu ratio %.2f", a, a / b, p / 1024, (cb > 0 ? c / cb : 0) }')
    fi
    awk -v n="$name" -v t="$triangles" -v a="$ourTime" -v b="$peerTime" -v pa="$ourPeak" -v pb="$peerPeak" \
      -v ca="$ourCpu" -v cb="$peerCpu" -v check="$check" 'BEGIN {
      printf "%-42s %11d %9.2f %9.2f %7.2f %9.0f %9.0f %7.2f %9.3f %9.3f %7.2f%s\n", n, t, a, b, a / b, pa / 1024,
        pb / 1024, 1e6 * a / t, ca, cb, (cb > 0 ? ca / cb : 0), check }'
    rm -f "$work"/out* "$work"/peer*
  done
  # Our writers the peer has no counterpart for: LightWave objects, Maya
  # ASCII, XAML, DirectX binary (the peer writes DirectX text only).
  for row in "LXO, 1,000 instances of a 968-triangle mesh -> OBJ|instances.lxo|out15.obj 12" \
    "OBJ -> LWO2|grid.obj|out5.lwo 5" "binary STL grid -> Maya ASCII|grid.stl|out9.ma 30" \
    "binary STL grid -> XAML|grid.stl|out10.xaml 48" "binary STL grid -> DirectX binary|grid.stl|out8.x 32"; do
    IFS='|' read -r name input ours <<<"$row"
    grep -q -- "$only" <<<"$name" || continue
    read -r ourOut ourType <<<"$ours"
    : >"$work/ours"
    for ((i = 0; i < runs; ++i)); do
      timed "${wrap[@]}" "$build/vexa_convert" "$work/$input" "$work/$ourOut" "$ourType" >>"$work/ours"
    done
    check=""
    if [[ $ourOut == *.x ]]; then
      triangles=$("$build/vexa_convert" "$work/$input" - 14 | sed -n 's/.*faces=\([0-9]*\).*/\1/p')
      ourFaces=$(faces_of "$work/$ourOut")
      [[ $ourFaces == "$triangles" ]] || check=" OURS WROTE $ourFaces FACES"
    fi
    printf '%-42s %11s %9.2f %9s %7s %9.0f%s\n' "$name (ours only)" "" "$(cut -d' ' -f1 "$work/ours" | median)" "-" "-" \
      "$(($(cut -d' ' -f2 "$work/ours" | sort -g | tail -1) / 1024))" "$check"
    rm -f "$work/$ourOut"
  done
  rm -f "$work"/grid.* "$work"/wavy* "$work"/groups.obj "$work"/*.dxf "$work"/instances.lxo
done
done
echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
