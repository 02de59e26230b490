#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first with
# the system compiler, then the same tree again with clang under the sanitizers,
# together with the libFuzzer targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVSEG_BUILD_TESTS=ON -DSEVSEG_BUILD_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The same tests under AddressSanitizer, LeakSanitizer and UBSan; the first
# report fails the test. The fuzz targets want clang and these sanitizers too,
# so they share the build, and run from their seeds for a minute or half of one
# each, beside the tests: any input must end in a result or the parser's own
# error, never a crash, a hang or a leak.
# Left out: the benchmark (SEVSEG_BUILD_BENCH=OFF), which replaces operator new
# and wraps malloc to count allocations and so cannot run under ASan's; and the
# package_consumer test, which installs the tree and builds a project against
# it without the sanitizers (the first build has checked the package already).
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEVSEG_SANITIZE=ON \
  -DSEVSEG_FUZZ=ON -DSEVSEG_BUILD_TESTS=ON -DSEVSEG_BUILD_BENCH=OFF
cmake --build build-san -j"$jobs"
ctest --test-dir build-san --output-on-failure -j"$jobs" -E '^package_consumer$'
