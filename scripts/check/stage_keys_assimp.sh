#!/usr/bin/env bash
# Reads the stage keys we write as DirectX with the peer's loader (`assimp
# dump`): the DirectX key-frame test keys the location at frames 5 and 15,
# the altitude at 10 and the facing at 0 and 12, and writes the avatar. In
# assimp's dump the pelvis must stand at the page's place at each of those
# frames (x 20, 30, 40, raised by 3 to 4) and turn as a thigh turned by the
# facing's angles does (45 degrees at frame 6, 90 from 12).
# Optional, not part of the build or the tests.
#
#   scripts/check/stage_keys_assimp.sh
#
# VEXA_BUILD names the build folder (build when unset).
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/check/avatar_x_common.sh
write_avatar_x VEXA_STAGE_X 'DirectxAnimTest.EveryKeyHoldsThePagesPlaceAndFacingAtItsFrame' "$work/stage.x" \
  formats/animation/test_formats_animation

assimp dump "$work/stage.x" "$work/stage.assxml" >/dev/null 2>&1 || { echo "FAIL: assimp could not dump the file"; exit 1; }
# "time: x y z [w]" for each key of one kind of a joint's channel.
keys() {
  awk -v node="<NodeAnim node=\"Frame_$1\">" -v kind="<$2 time=" '
    index($0, node) { inside = 1; next }
    inside && /<\/NodeAnim>/ { exit }
    inside && index($0, kind) { match($0, /time="[^"]*"/); time = substr($0, RSTART + 6, RLENGTH - 7); want = 1; next }
    want { $1 = $1; printf "%g: %s\n", time, $0; want = 0 }
  ' "$work/stage.assxml" | sed 's/-0\.000000/0.000000/g'
}
key_at() { sed -n "s/^$2: //p" <<<"$1"; }
fail=0
positions=$(keys pelvis PositionKey)
want=$'800: 20.000000 4.000000 0.000000\n1600: 30.000000 4.000000 0.000000\n2400: 40.000000 4.000000 0.000000'
if [[ $positions != "$want" ]]; then
  printf 'FAIL: the pelvis positions in assimp are\n%s\nnot\n%s\n' "$positions" "$want"
  fail=1
fi
pelvis=$(keys pelvis RotationKey) thigh=$(keys thigh RotationKey)
for pair in "960 960" "1920 3200" "3200 3200"; do
  set -- $pair
  got=$(key_at "$pelvis" "$1") turned=$(key_at "$thigh" "$2")
  if [[ -z $got || $got != "$turned" ]]; then
    echo "FAIL: the pelvis turn at $1 in assimp is '${got:-none}', the thigh's at $2 '$turned'"
    fail=1
  fi
done
if ((fail)); then
  sed -n '/<AnimationList/,/<\/AnimationList>/p' "$work/stage.assxml" | head -80
  exit 1
fi
echo "assimp reads the stage keys: the pelvis at x 20, 30, 40 (raised to 4) at 800, 1600, 2400; its turns those of the facing"
