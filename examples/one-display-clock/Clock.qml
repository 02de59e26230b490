// A clock in one item, for Qt's qml runtime:
//   QML_IMPORT_PATH=build/qml /usr/lib/qt6/bin/qml examples/one-display-clock/Clock.qml
import QtQuick
import SevenSegment

Window {
    width: 520
    height: 140
    visible: true
    color: "#101410"

    SevenSegmentDisplay {
        id: clock
        anchors.fill: parent
        anchors.margins: 16
        digitCount: 6
        litColor: "#40ff60"
        unlitColor: "#40ff60"
        unlitOpacity: 0.08
        text: Qt.formatTime(new Date(), "hh:mm:ss")
    }

    Timer {
        interval: 200; running: true; repeat: true
        onTriggered: clock.text = Qt.formatTime(new Date(), "hh:mm:ss")
    }
}
