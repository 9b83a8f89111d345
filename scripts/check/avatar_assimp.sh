#!/usr/bin/env bash
# Reads the avatar we write as DirectX with the peer's loader (`assimp info`):
# the box figure of the avatar tests is tagged, built into a hierarchy and
# written; assimp must load it and nest its frames as our tree does (the
# head below the neck, the neck below the torso, the torso below the pelvis).
# Optional, not part of the build or the tests.
#
#   scripts/check/avatar_assimp.sh
#
# VEXA_BUILD names the build folder (build when unset; the test is built when missing).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${VEXA_BUILD:-build}
if [[ ! -x $build/tests/avatars/test_avatars ]]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target test_avatars >/dev/null
fi
if ! command -v assimp >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y assimp-utils >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
VEXA_AVATAR_X="$work/figure.x" "$build/tests/avatars/test_avatars" \
  --gtest_filter='*BoxFigureBecomesAnAvatarTheWritersKeep' >"$work/test.log" 2>&1 ||
  { cat "$work/test.log"; echo "FAIL: the avatar test did not pass"; exit 1; }
[[ -s $work/figure.x ]] || { echo "FAIL: no DirectX file written"; exit 1; }

info=$(assimp info "$work/figure.x" 2>&1) || { echo "$info"; echo "FAIL: assimp could not read the file"; exit 1; }
# The depth of a frame in assimp's node listing: the width of the indent
# before its name (counted in characters, the tree is drawn in UTF-8).
tree=$(sed -n '/^Node hierarchy:/,$p' <<<"$info")
depth() { sed -n "s/^\(.*\)Frame_$1\( .*\)\?$/\1/p" <<<"$tree" | head -1 | wc -m; }
fail=0
for pair in "Torso Pelvis" "Neck Torso" "Head Neck" "RL_Arm RU_Arm" "LL_Leg LU_Leg"; do
  set -- $pair
  child=$(depth "$1") parent=$(depth "$2")
  if ((child <= 1 || parent <= 1 || child <= parent)); then
    echo "FAIL: $1 is not nested below $2"
    fail=1
  fi
done
if ((fail)); then
  echo "$info"
  exit 1
fi
echo "assimp reads the avatar with its frames nested"
