// A clock: three two-digit displays and two blinking colons in a RowLayout,
// bound to a Timer. Resize the window and the digits follow. Runs as it is
// with any QML runtime that finds the module SevenSegment (for an installed
// package: QML_IMPORT_PATH=<prefix>/qml).
import QtQuick
import QtQuick.Layouts
import SevenSegment

Window {
    id: window
    width: 560
    height: 160
    visible: true
    color: "#101410"
    title: "Clock"

    property date now: new Date()

    Timer {
        interval: 250
        running: true
        repeat: true
        triggeredOnStart: true
        onTriggered: window.now = new Date()
    }

    component TwoDigits: SevenSegmentDisplay {
        digitCount: 2
        litColor: "#ff3020"
        unlitColor: "#ff3020"
        unlitOpacity: 0.08
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    // A colon half as high as the digits, its dots beside their two halves.
    component Colon: SeparatorDisplay {
        blinkInterval: 500
        litColor: "#ff3020"
        unlitColor: "#ff3020"
        unlitOpacity: 0.08
        Layout.preferredWidth: Math.max(4, parent.height / 12)
        Layout.preferredHeight: parent.height / 2
        Layout.alignment: Qt.AlignVCenter
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        TwoDigits { value: window.now.getHours() }
        Colon {}
        TwoDigits { value: window.now.getMinutes() }
        Colon {}
        TwoDigits { value: window.now.getSeconds() }
    }
}
