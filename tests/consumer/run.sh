#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, then builds and runs the
# consumer project against it, as a new user's project would. The Designer
# plugin's folder under the prefix is the second argument (the build's
# SEVSEG_INSTALL_PLUGINDIR/designer), the QML modules' folder the third
# (SEVSEG_INSTALL_QMLDIR), the libraries' the fourth (CMAKE_INSTALL_LIBDIR).
# Where the QML module was built, a program that links Qt Quick alone imports
# the installed module too.
set -euo pipefail
build_dir=$1
plugin_dir=${2:-plugins/designer}
qml_dir=${3:-qml}
lib_dir=${4:-lib}
source_dir=$(cd "$(dirname "$0")" && pwd)
work="$build_dir/consumer-check"
rm -rf "$work"
cmake --install "$build_dir" --prefix "$work/prefix" > "$work.install.log"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/build" > /dev/null
"$work/build/consumer" "$work/prefix/$plugin_dir"
# The QML module, where the README says it is installed.
if [ -x "$work/build/qml_consumer" ]; then
  case $qml_dir in /*) ;; *) qml_dir="$work/prefix/$qml_dir" ;; esac
  # A build laid out for Qt's prefix gives its plugin no run path: there the
  # libraries are in the loader's own folders, here in the scratch prefix.
  LD_LIBRARY_PATH="$work/prefix/$lib_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  "$work/build/qml_consumer" "$qml_dir" || {
    echo "run.sh: the module's folder as installed:"
    ls -lR "$qml_dir" || true
    cat "$qml_dir/SevenSegment/qmldir" || true
    exit 1
  }
  LD_LIBRARY_PATH="$work/prefix/$lib_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  "$work/build/quick_consumer"
fi
