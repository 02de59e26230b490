import QtQuick
import QtTest
import SevenSegment

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: plain
        SeparatorDisplay {}
    }
    Component {
        id: spyMaker
        SignalSpy {}
    }

    TestCase {
        name: "SeparatorDisplay"
        when: windowShown

        function test_defaults_are_the_widgets() {
            const s = createTemporaryObject(plain, root)
            compare(s.dotCount, 2)
            compare(s.lit, true)
            compare(s.litColor, Qt.color("#00ff00"))
            compare(s.unlitColor, Qt.color("#008000"))
            fuzzyCompare(s.unlitOpacity, 0.1, 1e-6)
            compare(s.blinkInterval, 0)
            compare(s.scaleWithSize, true)
            // 12 wide per 80 high, at the implicit height of 48.
            compare(s.implicitWidth, 7)
            compare(s.implicitHeight, 48)
        }

        function test_the_implicit_width_follows_the_height_data() {
            return [
                { tag: "beside digits 80 high", height: 80, scale: true, width: 12 },
                { tag: "twice that", height: 160, scale: true, width: 24 },
                { tag: "a fraction rounds", height: 100, scale: true, width: 15 },
                { tag: "small: at least 4", height: 10, scale: true, width: 4 },
                { tag: "huge: at most 1024", height: 1e9, scale: true, width: 1024 },
                { tag: "no height", height: 0, scale: true, width: 12 },
                { tag: "NaN height: ignored by Qt Quick", height: NaN, scale: true, width: 7 },
                { tag: "not scaled", height: 160, scale: false, width: 12 },
            ]
        }
        function test_the_implicit_width_follows_the_height(row) {
            const s = createTemporaryObject(plain, root, { scaleWithSize: row.scale })
            s.height = row.height
            compare(s.implicitWidth, row.width)
            compare(s.width, row.width, "no width of its own: the implicit one")
        }

        function test_each_property_notifies_once_per_real_change_data() {
            return [
                { tag: "dotCount", name: "dotCount", set: 1, read: 1, heard: 1 },
                { tag: "dotCount above 2", name: "dotCount", set: 5, read: 2, heard: 0 },
                { tag: "dotCount 0 is 1", name: "dotCount", set: 0, read: 1, heard: 1 },
                { tag: "lit", name: "lit", set: false, read: false, heard: 1 },
                { tag: "lit same", name: "lit", set: true, read: true, heard: 0 },
                { tag: "litColor", name: "litColor", set: "red", read: Qt.color("red"), heard: 1 },
                { tag: "unlitColor", name: "unlitColor", set: "blue", read: Qt.color("blue"), heard: 1 },
                { tag: "unlitOpacity", name: "unlitOpacity", set: 0.25, read: 0.25, heard: 1 },
                { tag: "unlitOpacity below 0", name: "unlitOpacity", set: -1, read: 0, heard: 1 },
                { tag: "blinkInterval", name: "blinkInterval", set: 250, read: 250, heard: 1 },
                { tag: "blinkInterval negative", name: "blinkInterval", set: -4, read: 0, heard: 0 },
                { tag: "scaleWithSize", name: "scaleWithSize", set: false, read: false, heard: 1 },
                { tag: "scaleWithSize as it is", name: "scaleWithSize", set: true, read: true, heard: 0 },
            ]
        }
        function test_each_property_notifies_once_per_real_change(row) {
            const s = createTemporaryObject(plain, root)
            const spy = createTemporaryObject(spyMaker, root,
                { target: s, signalName: row.name + "Changed" })
            s[row.name] = row.set
            if (typeof row.read === "number")
                fuzzyCompare(s[row.name], row.read, 1e-6)
            else
                compare(s[row.name], row.read)
            compare(spy.count, row.heard)
        }

        function test_blinks_by_itself_and_repaints() {
            const box = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; import SevenSegment; Rectangle { color: 'black'; width: 12; height: 48;"
                + " property alias colon: c; SeparatorDisplay { id: c; anchors.fill: parent; litColor: 'red'; unlitOpacity: 0 } }"),
                root)
            const s = box.colon
            waitForRendering(box)
            verify(grabImage(box).pixel(6, 44).r > 0.8, "lit")
            const spy = createTemporaryObject(spyMaker, root, { target: s, signalName: "litChanged" })
            // Each blink is stopped once heard, and the picture must show
            // the state it stopped in, however slow the machine.
            for (let round = 1; round <= 2; round += 1) {
                s.blinkInterval = 40
                spy.wait(1000)
                s.blinkInterval = 0
                waitForRendering(box)
                const red = grabImage(box).pixel(6, 44).r
                verify(s.lit ? red > 0.8 : red < 0.2, "round " + round + ": lit " + s.lit + ", red " + red)
            }
            verify(spy.count >= 2)
            const heard = spy.count
            wait(120)
            compare(spy.count, heard, "steady once blinkInterval is 0")
        }

        // Lit dots at 40 % strength, as the digits: red 255 over black
        // reads about 102; the property stays.
        function test_a_disabled_separator_looks_disabled() {
            const box = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; import SevenSegment; Rectangle { color: 'black'; width: 12; height: 48;"
                + " property alias colon: c; SeparatorDisplay { id: c; anchors.fill: parent; litColor: 'red'; unlitOpacity: 0 } }"),
                root)
            const colours = createTemporaryObject(spyMaker, root, { target: box.colon, signalName: "litColorChanged" })
            box.enabled = false
            waitForRendering(box)
            let c = grabImage(box).pixel(6, 44)
            verify(Math.abs(c.r * 255 - 102) <= 2, "dimmed: " + c)
            box.enabled = true
            waitForRendering(box)
            c = grabImage(box).pixel(6, 44)
            verify(c.r > 0.95, "lit again: " + c)
            compare(box.colon.litColor, Qt.color("red"))
            compare(colours.count, 0)
        }

        function test_reads_as_a_colon_or_a_point() {
            const s = createTemporaryObject(plain, root)
            compare(s.Accessible.role, Accessible.StaticText)
            compare(s.Accessible.name, ":")
            s.dotCount = 1
            compare(s.Accessible.name, ".")
        }
    }
}
