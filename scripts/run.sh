#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the sample model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF -DVEXA_BUILD_BENCH=OFF
cmake --build build-release -j "$(nproc)"
exec build-release/vexa "$PWD/src/resources/models/vexa_sample.obj" "$@"
