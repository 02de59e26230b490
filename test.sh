#!/usr/bin/env bash
# Installs what is missing, then builds and tests three ways:
#   build         the system compiler, static libraries (the default): every
#                 test, the benchmark's smoke run, an install checked by a
#                 user's project;
#   build-shared  the system compiler, shared libraries laid out for /usr: the
#                 same tests on the shared libraries (the Designer plugin then
#                 shares the program's widgets), and the Debian packages
#                 installed, used and removed again (tests/package/deb.sh);
#   build-san     clang under the sanitizers, static, with the libFuzzer
#                 targets.
# deb.sh builds the API reference first, where any undocumented public member
# fails the run. docs/testing.md describes it all.
#
# Warnings are errors here (SEVSEG_WERROR=ON, the default of this script and
# of CI), not in a user's build; SEVSEG_WERROR=OFF ./test.sh runs without.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
jobs=$(nproc)
werror=-DSEVSEG_WERROR=${SEVSEG_WERROR:-ON}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" -DSEVSEG_BUILD_TESTS=ON \
  -DSEVSEG_BUILD_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The shared build skips the benchmark (the static build runs it). Its
# package_installed test is left to deb.sh, which runs the same checks on the
# installed Debian packages; its package_symbols test checks the exports of
# the libraries it built.
cmake -S . -B build-shared -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DSEVSEG_BUILD_TESTS=ON -DSEVSEG_BUILD_BENCH=OFF
cmake --build build-shared -j"$jobs"
ctest --test-dir build-shared --output-on-failure -j"$jobs" -E '^package_installed$'
tests/package/deb.sh build-shared

# The same tests under AddressSanitizer, LeakSanitizer and UBSan; the first
# report fails the test. The fuzz targets want clang and these sanitizers too,
# so they share the build, and run from their seeds for a minute or half of one
# each, beside the tests: any input must end in a result or the parser's own
# error, never a crash, a hang or a leak. Static, like most programs that use
# the library: the fuzzer then steers by the coverage of every instrumented
# function inside one executable; what only a shared build can get wrong
# (exports, the soname, the plugin's line) the shared build has checked.
# Left out: the benchmark (SEVSEG_BUILD_BENCH=OFF), which replaces operator new
# and wraps malloc to count allocations and so cannot run under ASan's; and the
# package tests, which install the tree and build projects against it without
# the sanitizers (the first builds have checked the package already).
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" -DSEVSEG_SANITIZE=ON \
  -DSEVSEG_FUZZ=ON -DSEVSEG_BUILD_TESTS=ON -DSEVSEG_BUILD_BENCH=OFF
cmake --build build-san -j"$jobs"
ctest --test-dir build-san --output-on-failure -j"$jobs" -E '^package_(consumer|installed)$'
