#!/usr/bin/env bash
# Hands our files to other programs: writes sample models in every output
# type with vexa_convert, reads each file with every Debian peer that reads
# its format, and prints a format x tool matrix (ok, or the tool's message;
# triangle counts and the corners of bounding boxes compared with the
# source's). Exits 1 when a cell is neither ok, nor a known fault of the
# tool, nor a refusal on purpose (scripts/check/interop.py lists both). Run
# by hand, never by CI.
#
#   scripts/check/interop.sh [--install] [--keep DIR] [--models a,b,...] [--types 0,12,...]
#
#   --install   install the peers from Debian first (assimp-utils,
#               python3-ezdxf, python3-collada, python3-meshio, libxml2-utils,
#               gdal-bin, f3d, povray, meshlab, view3dscene)
#   --keep DIR  write the files into DIR and keep them (default: a temporary folder)
#   --models, --types  only these sample models or output types
#   --corpus DIR       the corpus's assimp-test-models folder, when it is elsewhere
#
# VEXA_BUILD names the build folder whose vexa_convert is used (build-release
# when unset; built when missing). The public corpus (../shared/corpus) adds
# a 3DS file of several objects, a COLLADA file of several materials and an
# LWO2 file when it is there.
set -euo pipefail
cd "$(dirname "$0")/../.."

install=0
args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --install) install=1 ;;
    *) args+=("$1") ;;
  esac
  shift
done

if [[ $install -eq 1 ]]; then
  pkgs=(assimp-utils python3-ezdxf python3-collada python3-meshio libxml2-utils gdal-bin f3d povray meshlab
        view3dscene xvfb xauth unzip)
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  # One at a time: a peer missing from this release leaves the others.
  for p in "${pkgs[@]}"; do
    $sudo_cmd apt-get install -y -q --no-install-recommends "$p" >/dev/null || echo "interop: $p not installed"
  done
fi

build=${VEXA_BUILD:-build-release}
if [[ ! -x $build/vexa_convert ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target vexa_convert >/dev/null
fi
# The peers' Python modules are Debian's: use Debian's interpreter.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
exec "$python" scripts/check/interop.py --convert "$build/vexa_convert" "${args[@]}"
