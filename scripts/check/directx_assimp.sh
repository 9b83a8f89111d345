#!/usr/bin/env bash
# Reads our DirectX output with the peer's loader (`assimp info`), as a check
# independent of our own code: each model of the sample corpus that we read is
# written as DirectX text and binary, and assimp must load both with the same
# number of faces we wrote. Optional, not part of the build or the tests.
#
#   scripts/check/directx_assimp.sh [FILE ...]   (default: the corpus OBJ, STL, 3DS and DAE files)
#
# VEXA_BUILD names the build folder whose vexa_convert is used (build-release
# when unset, built when missing).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${VEXA_BUILD:-build-release}
if [[ ! -x $build/vexa_convert ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build $build --target vexa_convert >/dev/null
fi
if ! command -v assimp >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y assimp-utils >/dev/null
fi

files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  mapfile -t files < <(find ../shared/corpus -type f \( -iname '*.obj' -o -iname '*.stl' -o -iname '*.3ds' -o -iname '*.dae' \) | sort | head -40)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pass=0 fail=0
for f in "${files[@]}"; do
  ours=$("$build/vexa_convert" "$f" - 14 2>/dev/null | sed -n 's/.*faces=\([0-9]*\).*/\1/p') || continue
  [[ -z $ours || $ours == 0 ]] && continue
  for type in 31 32; do
    out="$work/out$type.x"
    "$build/vexa_convert" "$f" "$out" "$type" >/dev/null 2>&1 || { echo "FAIL write $type: $f"; fail=$((fail + 1)); continue; }
    # assimp counts faces after its own triangulation; ours are triangles.
    theirs=$(assimp info "$out" 2>/dev/null | sed -n 's/^Faces: *\([0-9]*\).*/\1/p' | head -1)
    if [[ "$theirs" == "$ours" ]]; then
      pass=$((pass + 1))
    else
      echo "FAIL $type: $f: ours $ours faces, assimp read ${theirs:-nothing}"
      fail=$((fail + 1))
    fi
  done
done
echo "assimp read $pass of $((pass + fail)) DirectX files with our face counts"
[[ $fail -eq 0 ]]
