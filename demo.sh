#!/usr/bin/env bash
# Installs what is missing, builds the demonstration program and opens it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVSEG_BUILD_TESTS=OFF -DSEVSEG_BUILD_BENCH=OFF > /dev/null
cmake --build build -j"$(nproc)" --target sevseg-demo
exec build/demo/sevseg-demo "$@"
