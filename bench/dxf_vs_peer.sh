#!/usr/bin/env bash
# DXF reading against the peer converter `assimp export`: generated ASCII
# drawings of N 3DFACE entities and of one polyface mesh, each read and
# written as OBJ, run alternately; prints median wall time and peak memory.
#
#   bench/dxf_vs_peer.sh [-n RUNS] [FACES [MESH_VERTICES]]
#
# Defaults: 1,000,000 faces, a polyface mesh of 100,000 vertices.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
if [[ "${1:-}" == "-n" ]]; then
  runs=$2
  shift 2
fi
faces=${1:-1000000}
meshVertices=${2:-100000}

build=build-release
if [[ ! -x $build/vexa_convert ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build $build --target vexa_convert >/dev/null
fi
if ! command -v assimp >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y assimp-utils >/dev/null
fi
[[ -x /usr/bin/time ]] || { echo "dxf_vs_peer.sh: /usr/bin/time (Debian package time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$faces" "$meshVertices" <<'PY'
import sys
work, faces, mv = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(work + "/faces.dxf", "w") as f:
    f.write("0\nSECTION\n2\nENTITIES\n")
    side = max(1, int(faces ** 0.5))
    for i in range(faces):
        x, y = i % side, i // side
        f.write("0\n3DFACE\n8\nL%d\n10\n%d\n20\n%d\n30\n0\n11\n%d\n21\n%d\n31\n0\n12\n%d\n22\n%d\n32\n1\n13\n%d\n23\n%d\n33\n1\n"
                % (i % 8, x, y, x + 1, y, x + 1, y + 1, x, y + 1))
    f.write("0\nENDSEC\n0\nEOF\n")
with open(work + "/mesh.dxf", "w") as f:
    side = max(2, int(mv ** 0.5))
    f.write("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nMESH\n66\n1\n70\n64\n71\n%d\n72\n%d\n" % (side * side, 2 * (side - 1) ** 2))
    for i in range(side * side):
        f.write("0\nVERTEX\n8\nMESH\n10\n%d\n20\n%d\n30\n%d\n70\n192\n" % (i % side, i // side, (i * 7) % 5))
    for i in range(side - 1):
        for j in range(side - 1):
            a = i * side + j + 1
            f.write("0\nVERTEX\n8\nMESH\n10\n0\n20\n0\n30\n0\n70\n128\n71\n%d\n72\n%d\n73\n%d\n74\n%d\n" % (a, a + 1, a + side + 1, a + side))
    f.write("0\nSEQEND\n0\nENDSEC\n0\nEOF\n")
PY

timed() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "dxf_vs_peer.sh: failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  cat "$work/time"
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $runs runs each, interleaved"
printf '%-28s %9s %9s %7s %9s %9s\n' input "ours s" "peer s" ratio "ours MiB" "peer MiB"
for input in faces.dxf mesh.dxf; do
  : >"$work/ours" && : >"$work/peer"
  for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then
      timed "$build/vexa_convert" "$work/$input" "$work/out.obj" 12 >>"$work/ours"
      timed assimp export "$work/$input" "$work/peer.obj" -fobj >>"$work/peer"
    else
      timed assimp export "$work/$input" "$work/peer.obj" -fobj >>"$work/peer"
      timed "$build/vexa_convert" "$work/$input" "$work/out.obj" 12 >>"$work/ours"
    fi
  done
  ourTime=$(cut -d' ' -f1 "$work/ours" | median)
  peerTime=$(cut -d' ' -f1 "$work/peer" | median)
  ourPeak=$(cut -d' ' -f2 "$work/ours" | sort -g | tail -1)
  peerPeak=$(cut -d' ' -f2 "$work/peer" | sort -g | tail -1)
  printf '%-28s %9.2f %9.2f %7.2f %9.1f %9.1f\n' "$input" "$ourTime" "$peerTime" \
    "$(echo "$ourTime / $peerTime" | bc -l)" "$(echo "$ourPeak / 1024" | bc -l)" "$(echo "$peerPeak / 1024" | bc -l)"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
