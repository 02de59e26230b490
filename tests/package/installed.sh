#!/usr/bin/env bash
# Checks an installed SevenSegment as a user's CMake project meets it:
#  - find_package honours versions: the requests this version satisfies find
#    it, any other fails with CMake's own message naming the request and the
#    version found;
#  - every installed header compiles on its own, and a program builds and runs,
#    in a project set to C++17 (tests/package/headers).
#
# Usage: installed.sh WORK_DIR [PREFIX | --install BUILD_DIR]
#   PREFIX: where the package is installed. --install: installs BUILD_DIR into
#   WORK_DIR/prefix first and checks that. With neither, the package is looked
#   for where CMake looks by default (an installed Debian package).
#   CMAKE_PREFIX_PATH from the environment is ignored, so that nothing else is
#   found by accident.
set -euo pipefail
work=$1
prefix=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
unset CMAKE_PREFIX_PATH
rm -rf "$work"
mkdir -p "$work/request"
if [ "$prefix" = --install ]; then
  prefix="$work/prefix"
  cmake --install "$3" --prefix "$prefix" > "$work/install.log"
fi
find_args=()
[ -n "$prefix" ] && find_args=(-DCMAKE_PREFIX_PATH="$prefix")

cat > "$work/request/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.22)
project(Request LANGUAGES CXX)
separate_arguments(request UNIX_COMMAND "${REQUEST}")
find_package(SevenSegment ${request} REQUIRED)
message(STATUS "found SevenSegment ${SevenSegment_VERSION} in ${SevenSegment_DIR}")
EOF

# Any version will do first; what is found tells which requests must work.
request() { # REQUEST LOG
  rm -rf "$work/request/build"
  cmake -S "$work/request" -B "$work/request/build" "${find_args[@]}" -DREQUEST="$1" > "$2" 2>&1
}
request "" "$work/request.log" || { cat "$work/request.log"; exit 1; }
version=$(sed -n 's/^-- found SevenSegment \([^ ]*\) in .*/\1/p' "$work/request.log")
IFS=. read -r major minor patch <<< "$version"
[ -n "$patch" ] || { echo "installed.sh: no version found"; cat "$work/request.log"; exit 1; }
grep '^-- found SevenSegment' "$work/request.log"

# The rule: while the major version is 0 a minor version may change the API
# and the ABI, so a request is met by the same major.minor; from 1.0 on by the
# same major version. Never by an older package than asked for.
if [ "$major" = 0 ]; then
  line="$major.$minor"
  next_line="$major.$((minor + 1))"
  older_ok=no
else
  line="$major"
  next_line="$((major + 1))"
  older_ok=yes
fi
# request | found?
cases=(
  "$line|yes"
  "$version|yes"
  "$version EXACT|yes"
  "$line...<$next_line|yes"
  "$next_line|no"
  "$major.$minor.$((patch + 1))|no"
  "$((major + 1)).0|no"
  "$line...$next_line|no"
)
[ "$minor" -gt 0 ] && cases+=("$major.$((minor - 1))|$older_ok")

failed=0
for case in "${cases[@]}"; do
  request=${case%|*}
  expected=${case#*|}
  log="$work/request.log"
  if request "$request" "$log"; then
    got=yes
  else
    got=no
  fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL find_package(SevenSegment $request): found=$got, expected $expected"
    cat "$log"
    failed=1
    continue
  fi
  if [ "$got" = no ]; then
    # CMake's message, with both versions in it; a failure for another reason
    # (a broken package) does not count as a refusal.
    message=$(tr -s ' \n' ' ' < "$log")
    want_request=${request%% *}
    if [[ "$message" != *"compatible with requested version"*"$want_request"* ||
          "$message" != *"version: $version"* ]]; then
      echo "FAIL find_package(SevenSegment $request) failed without CMake's version message:"
      cat "$log"
      failed=1
      continue
    fi
  fi
  echo "ok   find_package(SevenSegment $request): found=$got"
done
[ "$failed" = 0 ]

cmake -S "$here/headers" -B "$work/headers" "${find_args[@]}" > "$work/headers.log" 2>&1 ||
  { cat "$work/headers.log"; exit 1; }
cmake --build "$work/headers" -j"$(nproc)" >> "$work/headers.log" 2>&1 ||
  { cat "$work/headers.log"; exit 1; }
echo "ok   every installed header compiles on its own; the program builds with C++17 set"
"$work/headers/cxx17_program"
