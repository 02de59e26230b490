import QtQuick
import QtTest
import SevenSegment

// segmentCount and slant as a QML program sets them: the rules, the
// readings, the implicit width, and a text of every letter declared before
// the cells that can show it.
Item {
    id: root
    width: 600
    height: 200

    Component {
        id: plain
        SevenSegmentDisplay {}
    }

    Component {
        id: spyMaker
        SignalSpy {}
    }

    // The text comes first in the file; the cells' kind is set after it.
    // What the cells cannot show is told once the item is complete, with
    // its handlers in place, for the kind it has then.
    Component {
        id: textFirst
        SevenSegmentDisplay {
            property int rejections: 0
            property string rejected
            text: "HELLO WORLD"
            digitCount: 11
            segmentCount: 16
            onTextRejected: (characters) => { ++rejections; rejected = characters }
        }
    }

    TestCase {
        name: "SevenSegmentCellKinds"
        when: windowShown

        function test_properties_keep_the_controls_rules_data() {
            return [
                { tag: "16", property: "segmentCount", set: 16, read: 16, told: 1 },
                { tag: "15 is 14", property: "segmentCount", set: 15, read: 14, told: 1 },
                { tag: "9 is 7", property: "segmentCount", set: 9, read: 7, told: 0 },
                { tag: "slant 10", property: "slant", set: 10, read: 10, told: 1 },
                { tag: "slant beyond 30", property: "slant", set: -75, read: -30, told: 1 },
                { tag: "slant NaN is ignored", property: "slant", set: NaN, read: 0, told: 0 },
                { tag: "slant Infinity", property: "slant", set: Infinity, read: 30, told: 1 },
            ]
        }
        function test_properties_keep_the_controls_rules(row) {
            const d = createTemporaryObject(plain, root)
            const spy = createTemporaryObject(spyMaker, root,
                                              { target: d, signalName: row.property + "Changed" })
            d[row.property] = row.set
            compare(d[row.property], row.read)
            compare(spy.count, row.told)
        }

        function test_a_text_of_every_letter_is_shown_whatever_the_order() {
            const seven = createTemporaryObject(textFirst, root, { segmentCount: 7 })
            compare(seven.rejections, 1)
            compare(seven.rejected, "W")
            const d = createTemporaryObject(textFirst, root)
            compare(d.shownText, "HELLO WORLD")
            compare(d.Accessible.name, "HELLO WORLD")
            compare(d.rejections, 0)
            const rejected = createTemporaryObject(spyMaker, root, { target: d, signalName: "textRejected" })
            d.segmentCount = 7
            compare(d.shownText, "HELLO  ORLD")
            compare(rejected.count, 0, "no new text")
            d.text = "WORLD"
            compare(rejected.count, 1)
            compare(rejected.signalArguments[0][0], "W")
        }

        function test_the_lean_widens_the_implicit_size() {
            const d = createTemporaryObject(plain, root)
            const upright = d.implicitWidth
            d.slant = 10
            compare(d.implicitWidth, upright + 15) // 80 tan 10° = 14.1, rounded up
            d.slant = 0
            compare(d.implicitWidth, upright)
        }
    }
}
