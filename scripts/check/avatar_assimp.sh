#!/usr/bin/env bash
# Reads the avatar we write as DirectX with the peer's loader (`assimp info`):
# the box figure of the avatar tests is tagged, built into a hierarchy and
# written; assimp must load it and nest its frames as our tree does (the
# head below the neck, the neck below the torso, the torso below the pelvis).
# Optional, not part of the build or the tests.
#
#   scripts/check/avatar_assimp.sh
#
# VEXA_BUILD names the build folder (build when unset).
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/check/avatar_x_common.sh
write_avatar_x VEXA_AVATAR_X '*BoxFigureBecomesAnAvatarTheWritersKeep' "$work/figure.x"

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
