// A message panel of 16-segment cells, which write every letter: a fixed
// line above a line whose text scrolls from right to left, one cell a step.
// Runs as it is with any QML runtime that finds the module SevenSegment (for
// an installed package: QML_IMPORT_PATH=<prefix>/qml).
import QtQuick
import QtQuick.Layouts
import SevenSegment

Window {
    id: window
    width: 900
    height: 220
    visible: true
    color: "#0b0d0c"
    title: "Message panel"

    readonly property int cells: 16
    // The blank cells at the end let the message leave before it comes back.
    readonly property string message: "HELLO WORLD  +++  NEXT TRAIN TO CENTRAL 1245  +++  "
                                      + "PLEASE MIND THE GAP" + " ".repeat(cells)
    property int step: 0

    Timer {
        interval: 200
        running: true
        repeat: true
        onTriggered: window.step = (window.step + 1) % window.message.length
    }

    component Line: SevenSegmentDisplay {
        segmentCount: 16
        digitCount: window.cells
        // Thinner bars than seven segments want: the diagonals need the room.
        segmentThickness: 6
        segmentGap: 1.5
        digitGap: 8
        litColor: "#ffb020"
        unlitColor: "#ffb020"
        unlitOpacity: 0.07
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Line {
            text: "PLATFORM 2  1245"
        }
        Line {
            // The message seen through a window of 16 cells, running round.
            text: (window.message + window.message).substr(window.step, window.cells)
        }
    }
}
