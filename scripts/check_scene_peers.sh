#!/bin/sh
# Writes the sample models as VRML 1.0, VRML97, X3D and Open Inventor with
# the converter and shows each file to the peer readers that are installed
# from Debian, printing what each says. Not part of CI; checks nothing when
# no peer is installed.
#   scripts/check_scene_peers.sh [BUILD_DIR]   (default: build)
# Peers: xmllint (libxml2-utils), ivcat (inventor-clients),
# tovrmlx3d (view3dscene).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
convert=$build/vexa_convert
[ -x "$convert" ] || { echo "check_scene_peers: $convert not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have() { command -v "$1" >/dev/null 2>&1; }
peers=0
for p in xmllint ivcat tovrmlx3d; do
  if have "$p"; then peers=$((peers + 1)); else echo "check_scene_peers: $p is not installed"; fi
done
[ "$peers" -gt 0 ] || { echo "check_scene_peers: no peer reader installed; nothing checked"; exit 0; }
status=0
say() {  # name, peer, command...
  name=$1; peer=$2; shift 2
  if "$@" >"$work/peer.log" 2>&1; then echo "ok      $peer  $name"; else echo "FAILED  $peer  $name"; status=1; fi
  sed -n '1,20p' "$work/peer.log"
}
for model in "$root"/src/resources/models/*.obj; do
  base=$(basename "$model" .obj)
  # Output types: 19 VRML 1.0, 20 VRML97, 35 X3D, 37 Open Inventor.
  "$convert" "$model" "$work/$base.v1.wrl" 19 >/dev/null
  "$convert" "$model" "$work/$base.wrl" 20 >/dev/null
  "$convert" "$model" "$work/$base.x3d" 35 >/dev/null
  "$convert" "$model" "$work/$base.iv" 37 >/dev/null
  have xmllint && say "$base.x3d" xmllint xmllint --noout "$work/$base.x3d"
  have ivcat && say "$base.iv" ivcat ivcat "$work/$base.iv"
  have ivcat && say "$base.v1.wrl" ivcat ivcat "$work/$base.v1.wrl"
  if have tovrmlx3d; then
    say "$base.wrl" tovrmlx3d tovrmlx3d "$work/$base.wrl"
    say "$base.x3d" tovrmlx3d tovrmlx3d "$work/$base.x3d"
  fi
done
exit $status
