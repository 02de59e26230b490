// The example on the reference page of SevenSegmentDisplay (sevseg-qmldoc
// puts it there without these lines); qmllint checks it in
// tests/package/deb.sh against the installed module.
import QtQuick
import QtQuick.Layouts
import SevenSegment

// An instrument panel: a temperature with one decimal, a pressure sensor
// that has failed, and a note when a reading does not fit.
ColumnLayout {
    id: panel
    property real temperature: 21.46

    SevenSegmentDisplay {
        Layout.fillWidth: true
        Layout.fillHeight: true
        digitCount: 4
        decimals: 1
        realValue: panel.temperature // shows 21.5
        litColor: "#ff3020"
        unlitColor: "#ff3020"
        unlitOpacity: 0.08
        onOverflow: note.text = "temperature out of range"
    }
    SevenSegmentDisplay {
        Layout.fillWidth: true
        Layout.fillHeight: true
        digitCount: 4
        text: "Err"
    }
    Text {
        id: note
        color: "white"
    }
}
