// The pictures of docs/qml.md: a rotated and a scaled SevenSegmentDisplay
// beside what a QML developer builds without it, at the same transforms: a
// Text in the DSEG7 Classic font over a faint Text of 8s, and a
// QtQuick.Shapes display, a ShapePath a segment.
//
//   quick_shot tests/quick/shots/Transforms.qml shot.png
//
// (QT_QUICK_BACKEND=software for the software scene graph, QT_SCALE_FACTOR=2
// for a device pixel ratio of 2.)
import QtQuick
import QtQuick.Shapes
import SevenSegment

Window {
    width: 720
    height: 330
    visible: true
    color: "#101410"

    readonly property color lit: "#ff3020"
    readonly property color unlit: Qt.rgba(1, 0.19, 0.13, 0.08)

    // Two digits, 120 x 80, as each of the three draws them.
    component Ours: SevenSegmentDisplay {
        width: 120
        height: 80
        digitCount: 2
        value: 47
        litColor: lit
        unlitColor: lit
        unlitOpacity: 0.08
    }
    component Font: Item {
        id: font
        width: 120
        height: 80
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.family: "DSEG7 Classic"
            font.pixelSize: font.height * 1.04
            color: unlit
            text: "88"
        }
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.family: "DSEG7 Classic"
            font.pixelSize: font.height * 1.04
            color: lit
            text: "47"
        }
    }
    component Segment: ShapePath {
        property var points
        property bool on
        strokeWidth: -1
        fillColor: on ? lit : unlit
        PathPolyline {
            path: {
                var r = [];
                for (var i = 0; i < points.length; i += 2)
                    r.push(Qt.point(points[i], points[i + 1]));
                r.push(r[0]);
                return r;
            }
        }
    }
    // A digit of a Shapes display, its segments 10 of its 80 high.
    component Digit: Shape {
        id: digit
        property int value
        readonly property real f: height / 80
        width: 56 * f
        readonly property int code: [0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f][value]
        function across(x0, x1, y) {
            x0 += 1; x1 -= 1; var s = 5;
            return [x0, y, x0 + s, y - s, x1 - s, y - s, x1, y, x1 - s, y + s, x0 + s, y + s]
                .map(v => v * f);
        }
        function down(x, y0, y1) {
            y0 += 1; y1 -= 1; var s = 5;
            return [x, y0, x + s, y0 + s, x + s, y1 - s, x, y1, x - s, y1 - s, x - s, y0 + s]
                .map(v => v * f);
        }
        Segment { points: digit.across(5, 51, 5); on: digit.code & 1 }
        Segment { points: digit.down(51, 5, 40); on: digit.code & 2 }
        Segment { points: digit.down(51, 40, 75); on: digit.code & 4 }
        Segment { points: digit.across(5, 51, 75); on: digit.code & 8 }
        Segment { points: digit.down(5, 40, 75); on: digit.code & 16 }
        Segment { points: digit.down(5, 5, 40); on: digit.code & 32 }
        Segment { points: digit.across(5, 51, 40); on: digit.code & 64 }
    }
    component Shapes: Row {
        id: shapes
        width: 120
        height: 80
        spacing: 8 * height / 80
        Digit { value: 4; height: shapes.height }
        Digit { value: 7; height: shapes.height }
    }
    component Label: Text {
        color: "#c0c8c0"
        font.pixelSize: 13
    }

    Label { x: 40; y: 12; text: "SevenSegmentDisplay" }
    Label { x: 280; y: 12; text: "DSEG7 Classic Text" }
    Label { x: 520; y: 12; text: "QtQuick.Shapes" }

    // Rotated by 30 degrees.
    Ours { x: 40; y: 60; rotation: 30 }
    Font { x: 280; y: 60; rotation: 30 }
    Shapes { x: 520; y: 60; rotation: 30 }

    // Scaled 2.5 times from their top-left corner, a 48 x 32 item each.
    Ours { x: 30; y: 220; scale: 2.5; transformOrigin: Item.TopLeft; width: 48; height: 32 }
    Font { x: 270; y: 220; scale: 2.5; transformOrigin: Item.TopLeft; width: 48; height: 32 }
    Shapes { x: 510; y: 220; scale: 2.5; transformOrigin: Item.TopLeft; width: 48; height: 32 }
}
