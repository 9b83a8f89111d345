#!/bin/sh
# Renders POV-Ray scenes written by the converter with Debian's povray, when
# it is installed, and fails on a scene it cannot parse. Not part of CI.
#   scripts/check_povray.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
convert=$build/vexa_convert
if ! command -v povray >/dev/null 2>&1; then
  echo "check_povray: povray is not installed (apt-get install povray); nothing checked"
  exit 0
fi
[ -x "$convert" ] || { echo "check_povray: $convert not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for model in "$root"/src/resources/models/*.obj; do
  name=$(basename "$model" .obj)
  scene=$work/$name.pov
  # Output type 21: POV-Ray 3.5.
  "$convert" "$model" "$scene" 21 >/dev/null
  if povray +I"$scene" +O"$work/$name.png" +W64 +H48 -D -V +FN >"$work/$name.log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    sed -n '1,40p' "$work/$name.log"
    status=1
  fi
done
exit $status
