#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is present.
# --fuzz adds clang and its libFuzzer run-time for scripts/fuzz.sh.
# --checks adds python3-ezdxf for the optional scripts/check/dxf_*.py (not needed by CI).
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config lld
      libgtest-dev libgmock-dev libbenchmark-dev
      libfltk1.3-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 libfreetype-dev
      libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev
      zlib1g-dev libpng-dev libjpeg-dev libgif-dev libtiff-dev libminizip-dev
      xvfb xauth openbox x11-apps libxtst-dev libxcb1-dev universal-ctags)
[ "${1:-}" = "--fuzz" ] && pkgs+=(clang libclang-rt-14-dev)
[ "${1:-}" = "--checks" ] && pkgs+=(python3-ezdxf)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -q
$sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
