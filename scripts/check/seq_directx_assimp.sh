#!/usr/bin/env bash
# Reads an animated avatar we write as DirectX (output type 31) with the
# peer's loader: the avatar test reads a text SEQ onto its box figure and
# writes it; `assimp info` must find the animation, and assimp's dump must
# hold a rotation key per joint key frame (three: the arm's keys, 0.2 s apart).
# Optional, not part of the build or the tests.
#
#   scripts/check/seq_directx_assimp.sh
#
# VEXA_BUILD names the build folder (build when unset).
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/check/avatar_x_common.sh
write_avatar_x VEXA_SEQ_X '*ReadAnimationIsWrittenAsDirectXAnimationSet' "$work/walk.x"

info=$(assimp info "$work/walk.x" 2>&1) || { echo "$info"; echo "FAIL: assimp could not read the file"; exit 1; }
animations=$(sed -n 's/^Animations:[[:space:]]*\([0-9]*\).*/\1/p' <<<"$info" | head -1)
if [[ -z $animations || $animations -lt 1 ]]; then
  echo "$info"
  echo "FAIL: assimp finds no animation"
  exit 1
fi
assimp dump "$work/walk.x" "$work/walk.assxml" >/dev/null 2>&1 || { echo "FAIL: assimp could not dump the file"; exit 1; }
# The rotation keys of a joint's channel in the dump.
keys() {
  awk -v node="<NodeAnim node=\"Frame_$1\">" '
    index($0, node) { inside = 1 }
    inside && /<RotationKeyList num=/ { match($0, /num="[0-9]+"/); print substr($0, RSTART + 5, RLENGTH - 6); exit }
  ' "$work/walk.assxml"
}
fail=0
for pair in "RU_Arm 3" "Torso 3"; do
  set -- $pair
  got=$(keys "$1")
  if [[ $got != "$2" ]]; then
    echo "FAIL: $1 has ${got:-no} rotation keys in assimp, not $2"
    fail=1
  fi
done
if ((fail)); then
  grep -n "NodeAnim\|Node name\|KeyList" "$work/walk.assxml" | head -40
  exit 1
fi
echo "assimp reads the animation: $animations animation(s), 3 rotation keys on each joint"
