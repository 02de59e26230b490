#!/usr/bin/env bash
# Installs the Debian packages the project needs, when some are missing.
# Usage: scripts/install-deps.sh [demo|test]
set -euo pipefail
# qt6-shadertools-dev builds the QML items' shaders, wherever Qt Quick is there.
need=(cmake g++ make qt6-base-dev fonts-dejavu-core qt6-shadertools-dev)
if [ "${1:-test}" = test ]; then
  # qt6-tools-dev brings the Designer plugin interface; its CMake package also
  # needs libqt6opengl6-dev. qt6-svg-dev is for rendering to SVG, fonts-dseg
  # for the font-based display the benchmark compares against. The soak
  # (tests/soak) is python3 and pastes its long texts through xclip. The QML
  # items need Qt Quick and the QML modules their tests and example import;
  # libgl1-mesa-dri is Mesa's software OpenGL, the second scene graph tested;
  # qml6-module-qtquick-shapes is the QML benchmark's Shapes display.
  # The Debian packages need dpkg-dev (dpkg-shlibdeps) and file, and their
  # test lintian, pkg-config and qmllint (qt6-declarative-dev-tools); the API
  # reference needs doxygen.
  need+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth xdotool imagemagick x11-utils
    python3 xclip
    qt6-tools-dev libqt6opengl6-dev qt6-svg-dev fonts-dseg
    qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qttest qml6-module-qtqml-workerscript libgl1-mesa-dri
    qml6-module-qtquick-shapes
    dpkg-dev file doxygen lintian pkg-config qt6-declarative-dev-tools)
else
  need+=(xvfb xauth)
fi
missing=()
for p in "${need[@]}"; do
  dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
