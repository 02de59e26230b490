#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVSEG_BUILD_TESTS=ON -DSEVSEG_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
# The form reader under libFuzzer for a minute (clang, its own build): any
# input must give a form or a read error, never a crash, a hang or a leak.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVSEG_FUZZ=ON \
  -DSEVSEG_BUILD_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)" --target form_reader_fuzz
ctest --test-dir build-fuzz/fuzz --output-on-failure
