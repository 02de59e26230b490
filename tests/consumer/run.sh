#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, then builds and runs the
# consumer project against it, as a new user's project would, and imports
# the installed QML module in a program that links Qt Quick alone.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
work="$build_dir/consumer-check"
rm -rf "$work"
cmake --install "$build_dir" --prefix "$work/prefix" > "$work.install.log"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/build" > /dev/null
"$work/build/consumer" "$work/prefix/plugins/designer"
# The QML module, where the README says it is installed.
if [ -x "$work/build/qml_consumer" ]; then
  "$work/build/qml_consumer" "$work/prefix/qml"
fi
