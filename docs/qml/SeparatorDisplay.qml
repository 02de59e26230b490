// The example on the reference page of SeparatorDisplay (sevseg-qmldoc puts
// it there without these lines); qmllint checks it in tests/package/deb.sh
// against the installed module.
import QtQuick.Layouts
import SevenSegment

// A clock's HH:MM: the colon blinks by itself, and grows with the digits the
// layout stretches.
RowLayout {
    id: clock
    property int hours: 12
    property int minutes: 5

    SevenSegmentDisplay {
        Layout.fillWidth: true
        Layout.fillHeight: true
        value: clock.hours
    }
    SeparatorDisplay {
        Layout.fillHeight: true
        blinkInterval: 500
        litColor: "#30ff40"
    }
    SevenSegmentDisplay {
        Layout.fillWidth: true
        Layout.fillHeight: true
        value: clock.minutes
    }
}
