import QtQuick
import QtTest
import SevenSegment

// A clock in one item: "12:30" on four digit cells is four digits and a
// colon's narrow cell, no overflow, read as 12:30; and the item's own
// defaults stay as they were (colours, implicit size), whatever the widgets
// now take from their palette.
Item {
    id: root
    width: 600
    height: 300

    Component {
        id: plain
        SevenSegmentDisplay {}
    }

    Component {
        id: spyMaker
        SignalSpy {}
    }

    // Lit segments in red over black, unlit ones invisible.
    Component {
        id: clock
        Rectangle {
            property alias display: digits
            color: "black"
            width: digits.implicitWidth * 2
            height: 160
            SevenSegmentDisplay {
                id: digits
                anchors.fill: parent
                digitCount: 4
                text: "12:30"
                litColor: "red"
                unlitOpacity: 0
            }
        }
    }

    TestCase {
        name: "ClockDisplay"
        when: windowShown

        function test_defaults_are_unchanged() {
            const d = createTemporaryObject(plain, root)
            compare(d.litColor, Qt.color("#00ff00"))
            compare(d.unlitColor, Qt.color("#008000"))
            compare(d.implicitWidth, 92)
            compare(d.implicitHeight, 80)
        }

        function test_a_colon_takes_a_narrow_cell_of_its_own_data() {
            return [
                { tag: "hours and minutes", digits: 4, text: "12:30", shown: "12:30", overflows: 0 },
                { tag: "with seconds", digits: 6, text: "12:30:45", shown: "12:30:45", overflows: 0 },
                { tag: "minutes and seconds", digits: 4, text: "05'30", shown: "05'30", overflows: 0 },
                { tag: "six digits on four cells", digits: 4, text: "12:30:45", shown: "----", overflows: 1 },
            ]
        }

        function test_a_colon_takes_a_narrow_cell_of_its_own(data) {
            const d = createTemporaryObject(plain, root, { digitCount: data.digits })
            const overflow = createTemporaryObject(spyMaker, root, { target: d, signalName: "overflow" })
            const rejected = createTemporaryObject(spyMaker, root, { target: d, signalName: "textRejected" })
            const width = d.implicitWidth
            d.text = data.text
            compare(d.shownText, data.shown)
            compare(overflow.count, data.overflows)
            compare(rejected.count, 0)
            verify(d.checkOverflow(data.text) === (data.overflows > 0))
            if (data.overflows === 0)
                verify(d.implicitWidth > width, "room for the marks: " + d.implicitWidth)
        }

        // Across the middle of the colon's upper dot there is red between
        // the second and third digits, and black across the gap above it.
        function test_the_colon_shows() {
            const r = createTemporaryObject(clock, root)
            waitForRendering(r)
            const image = grabImage(r)
            const red = (x, y) => image.pixel(x, y).r > 0.8 && image.pixel(x, y).g < 0.3
            // Runs of red across the row at a quarter of the height, where
            // the digits show their upright bars and the colon its dot.
            let runs = 0
            let inside = false
            const y = Math.round(r.height * 0.3)
            for (let x = 0; x < r.width; ++x) {
                const lit = red(x, y)
                if (lit && !inside)
                    ++runs
                inside = lit
            }
            // 1: one bar; 2: one (b); the dot; 3: one (b); 0: two (f, b).
            compare(runs, 6)
        }
    }
}
