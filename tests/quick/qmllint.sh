#!/usr/bin/env bash
# The module as tooling meets it once installed: qmllint knows the items (their
# base type, Qt Quick's, comes with them) and warns of nothing in a file that
# uses them, also in one that imports only SevenSegment.
#
# Usage: qmllint.sh WORK_DIR BUILD_DIR QMLLINT
#   Installs BUILD_DIR into WORK_DIR/prefix and lints with that import path.
set -euo pipefail
work=$1
build=$2
qmllint=$3
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
qmldir=$(find "$work/prefix" -path '*/SevenSegment/qmldir' | head -n 1)
[ -n "$qmldir" ] || { echo "qmllint.sh: no qmldir of the module installed"; exit 1; }
imports=$(dirname "$(dirname "$qmldir")")

cat > "$work/Panel.qml" << 'QML'
import QtQuick
import QtQuick.Layouts
import SevenSegment

Item {
    width: 480
    height: 140
    RowLayout {
        anchors.fill: parent
        SevenSegmentDisplay {
            id: speed
            digitCount: 3
            value: 120
            litColor: "#ff3020"
            unlitOpacity: 0.08
            mode: SevenSegmentDisplay.Hex
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOverflow: console.log("does not fit:", shownText)
            onTextRejected: (characters) => console.log("no glyph for", characters)
        }
        SeparatorDisplay {
            blinkInterval: 500
            litColor: speed.litColor
            Layout.fillHeight: true
        }
    }
    Component.onCompleted: speed.display(42.5)
}
QML

cat > "$work/OnlyOurs.qml" << 'QML'
import SevenSegment

SevenSegmentDisplay {
    width: 200
    height: 80
    digitCount: 4
    value: 1234
    litColor: "#ff3020"
    rotation: 30
}
QML

for file in Panel OnlyOurs; do
  if ! out=$("$qmllint" -I "$imports" "$work/$file.qml" 2>&1); then
    echo "$out"
    echo "qmllint.sh: qmllint failed on $file.qml"
    exit 1
  fi
  if [ -n "$out" ]; then
    echo "$out"
    echo "qmllint.sh: qmllint warned on $file.qml"
    exit 1
  fi
done
echo "qmllint.sh: no warnings on the installed module in $imports"
