// A QML file as a user writes it against the installed module: qmllint must
// know every item, property, enum value, signal and method it uses from the
// module's type information, with no import path given.
import QtQuick
import SevenSegment

Item {
    id: root
    width: 400
    height: 100

    property int reading: 0

    Row {
        anchors.fill: parent

        SevenSegmentDisplay {
            id: digits
            width: 300
            height: 100
            digitCount: 4
            mode: SevenSegmentDisplay.Hex
            value: root.reading
            litColor: "red"
            unlitOpacity: 0.1
            hideLeadingZeros: true
            onOverflow: console.log("does not fit:", digits.shownText)
            onTextRejected: characters => console.log("no glyph for", characters)
        }
        SeparatorDisplay {
            width: 20
            height: 100
            dotCount: 2
            blinkInterval: 500
            litColor: digits.litColor
        }
    }

    Component.onCompleted: {
        if (!digits.checkOverflow(root.reading))
            digits.display("Err")
    }
}
