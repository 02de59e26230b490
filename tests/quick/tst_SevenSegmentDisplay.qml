import QtQuick
import QtQuick.Layouts
import QtTest
import SevenSegment

// The item as a QML program uses it: properties with the widget's rules,
// bindings, animations, layouts, accessibility and bad input.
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

    // All segments lit in red over black, unlit ones invisible: red pixels
    // cover the digits.
    Component {
        id: redEights
        Rectangle {
            property alias display: digits
            color: "black"
            width: 200
            height: 80
            SevenSegmentDisplay {
                id: digits
                anchors.fill: parent
                value: 88
                litColor: "red"
                unlitOpacity: 0
            }
        }
    }

    TestCase {
        name: "SevenSegmentDisplay"
        when: windowShown

        function isRed(image, x, y) {
            const c = image.pixel(x, y)
            return c.r > 0.8 && c.g < 0.25 && c.b < 0.25
        }

        // Where red pixels are, as {left, right, top, bottom}, or null.
        function redBox(image) {
            let box = null
            for (let y = 0; y < image.height; y += 1)
                for (let x = 0; x < image.width; x += 1)
                    if (isRed(image, x, y)) {
                        if (!box)
                            box = { left: x, right: x, top: y, bottom: y }
                        box.left = Math.min(box.left, x)
                        box.right = Math.max(box.right, x)
                        box.top = Math.min(box.top, y)
                        box.bottom = Math.max(box.bottom, y)
                    }
            return box
        }

        function test_defaults_are_the_widgets() {
            const d = createTemporaryObject(plain, root)
            compare(d.value, 0)
            compare(d.digitCount, 2)
            compare(d.segmentThickness, 10)
            compare(d.segmentGap, 2)
            compare(d.digitGap, 12)
            compare(d.hideLeadingZeros, false)
            compare(d.litColor, Qt.color("#00ff00"))
            compare(d.unlitColor, Qt.color("#008000"))
            fuzzyCompare(d.unlitOpacity, 0.1, 1e-6)
            compare(d.keepAspectRatio, false)
            compare(d.realValue, 0)
            compare(d.decimals, 0)
            compare(d.mode, SevenSegmentDisplay.Dec)
            compare(d.text, "0")
            compare(d.scaleWithSize, true)
            compare(d.alwaysShowDecimalPoints, false)
            compare(d.shownText, "00")
            // The widget's preferred size: cells 40 wide, 80 high, 12 apart.
            compare(d.implicitWidth, 92)
            compare(d.implicitHeight, 80)
        }

        // Set through QML, read back, and the change signal counted: once
        // for a real change, never for what the control takes as the same.
        function test_each_property_notifies_once_per_real_change_data() {
            return [
                { tag: "value", name: "value", set: 42, read: 42, heard: 1 },
                { tag: "value again", name: "value", set: 0, read: 0, heard: 0 },
                { tag: "digitCount", name: "digitCount", set: 5, read: 5, heard: 1 },
                { tag: "digitCount 0 is 1", name: "digitCount", set: 0, read: 1, heard: 1 },
                { tag: "segmentThickness", name: "segmentThickness", set: 6.5, read: 6.5, heard: 1 },
                { tag: "segmentThickness within 1e-4", name: "segmentThickness", set: 10.00001, read: 10, heard: 0 },
                { tag: "segmentThickness 0 is 1", name: "segmentThickness", set: 0, read: 1, heard: 1 },
                { tag: "segmentGap negative", name: "segmentGap", set: -1.5, read: -1.5, heard: 1 },
                { tag: "digitGap", name: "digitGap", set: 4, read: 4, heard: 1 },
                { tag: "digitGap 0 is 1", name: "digitGap", set: 0, read: 1, heard: 1 },
                { tag: "hideLeadingZeros", name: "hideLeadingZeros", set: true, read: true, heard: 1 },
                { tag: "litColor", name: "litColor", set: "red", read: Qt.color("red"), heard: 1 },
                { tag: "litColor same", name: "litColor", set: "#00ff00", read: Qt.color("#00ff00"), heard: 0 },
                { tag: "unlitColor", name: "unlitColor", set: "#280a141e", read: Qt.color("#280a141e"), heard: 1 },
                { tag: "unlitOpacity", name: "unlitOpacity", set: 0.5, read: 0.5, heard: 1 },
                { tag: "unlitOpacity above 1", name: "unlitOpacity", set: 3, read: 1, heard: 1 },
                { tag: "unlitOpacity below 0", name: "unlitOpacity", set: -2, read: 0, heard: 1 },
                { tag: "unlitOpacity NaN", name: "unlitOpacity", set: NaN, read: 0, heard: 1 },
                { tag: "keepAspectRatio", name: "keepAspectRatio", set: true, read: true, heard: 1 },
                { tag: "realValue", name: "realValue", set: 23.5, read: 23.5, heard: 1 },
                { tag: "realValue as it is", name: "realValue", set: 0, read: 0, heard: 0 },
                { tag: "realValue NaN", name: "realValue", set: NaN, read: NaN, heard: 1 },
                { tag: "decimals", name: "decimals", set: 2, read: 2, heard: 1 },
                { tag: "decimals below 0 is 0", name: "decimals", set: -3, read: 0, heard: 0 },
                { tag: "decimals above 99 is 99", name: "decimals", set: 500, read: 99, heard: 1 },
                { tag: "mode", name: "mode", set: SevenSegmentDisplay.Hex, read: SevenSegmentDisplay.Hex, heard: 1 },
                { tag: "mode as it is", name: "mode", set: SevenSegmentDisplay.Dec, read: SevenSegmentDisplay.Dec, heard: 0 },
                { tag: "mode out of the enum is Dec", name: "mode", set: 17, read: SevenSegmentDisplay.Dec, heard: 0 },
                { tag: "text", name: "text", set: "Err", read: "Err", heard: 1 },
                { tag: "text as the number reads", name: "text", set: "0", read: "0", heard: 0 },
                { tag: "text empty", name: "text", set: "", read: "", heard: 1 },
                { tag: "scaleWithSize", name: "scaleWithSize", set: false, read: false, heard: 1 },
                { tag: "scaleWithSize as it is", name: "scaleWithSize", set: true, read: true, heard: 0 },
                { tag: "alwaysShowDecimalPoints", name: "alwaysShowDecimalPoints", set: true, read: true, heard: 1 },
                { tag: "segmentThickness infinite", name: "segmentThickness", set: Infinity, read: 16777215, heard: 1 },
                { tag: "digitGap far below", name: "digitGap", set: -1e30, read: -16777215, heard: 1 },
                { tag: "segmentThickness NaN is refused", name: "segmentThickness", set: NaN, read: 10, heard: 0 },
                { tag: "segmentGap NaN is refused", name: "segmentGap", set: NaN, read: 2, heard: 0 },
                { tag: "digitGap NaN is refused", name: "digitGap", set: NaN, read: 12, heard: 0 },
            ]
        }
        function test_each_property_notifies_once_per_real_change(row) {
            const d = createTemporaryObject(plain, root)
            const spy = createTemporaryObject(spyMaker, root,
                { target: d, signalName: row.name + "Changed" })
            d[row.name] = row.set
            if (typeof row.read === "number" && isNaN(row.read))
                verify(isNaN(d[row.name]), row.name + " is " + d[row.name])
            else if (typeof row.read === "number")
                fuzzyCompare(d[row.name], row.read, 1e-6)
            else
                compare(d[row.name], row.read)
            compare(spy.count, row.heard)
        }

        function test_shown_text_follows_the_cells_data() {
            return [
                { tag: "padded", value: 7, digits: 3, hide: false, text: "007" },
                { tag: "blanked", value: 7, digits: 3, hide: true, text: "7" },
                { tag: "negative", value: -5, digits: 2, hide: false, text: "-5" },
                { tag: "negative padded: the sign first", value: -5, digits: 3, hide: false, text: "-05" },
                { tag: "too long: a minus sign in every cell", value: 123, digits: 2, hide: false, text: "--" },
                { tag: "no cells", value: -5, digits: -1, hide: false, text: "" },
            ]
        }
        function test_shown_text_follows_the_cells(row) {
            const d = createTemporaryObject(plain, root,
                { value: row.value, digitCount: row.digits, hideLeadingZeros: row.hide })
            compare(d.shownText, row.text)
            // What assistive technology reads, as static text.
            compare(d.Accessible.name, row.text)
            compare(d.Accessible.role, Accessible.StaticText)
        }

        function test_a_name_the_program_gives_wins() {
            const d = createTemporaryObject(plain, root)
            d.Accessible.name = "Speed"
            d.value = 12
            compare(d.Accessible.name, "Speed")
            compare(d.shownText, "12")
        }

        function test_bindings_follow_their_source() {
            const source = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; QtObject { property int count: 3 }"), root)
            const d = createTemporaryObject(plain, root)
            d.value = Qt.binding(() => source.count * 11)
            d.digitCount = Qt.binding(() => source.count)
            const spy = createTemporaryObject(spyMaker, root, { target: d, signalName: "valueChanged" })
            compare(d.value, 33)
            compare(d.shownText, "033")
            source.count = 4
            compare(d.value, 44)
            compare(d.shownText, "0044")
            compare(spy.count, 1)
        }

        function test_the_item_size_drives_the_digits() {
            const r = createTemporaryObject(redEights, root)
            for (const size of [[200, 80], [331, 117], [90, 40]]) {
                r.width = size[0]
                r.height = size[1]
                waitForRendering(r)
                const box = redBox(grabImage(r))
                verify(box !== null, "nothing painted at " + size)
                verify(box.left <= 2 && box.top <= 2, "starts at the corner at " + size)
                verify(box.right >= r.width - 3 && box.bottom >= r.height - 3,
                       "reaches the far corner at " + size)
            }
        }

        function test_number_animation_on_value_repaints_every_step() {
            const r = createTemporaryObject(redEights, root)
            const d = r.display
            d.value = 0
            waitForRendering(r)
            const animation = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; NumberAnimation { property: 'value'; from: 0; to: 99; duration: 300 }"),
                root, { target: d })
            const before = grabImage(r)
            animation.start()
            tryVerify(() => d.value > 10 && d.value < 90, 2000, "an intermediate value")
            waitForRendering(r)
            const between = grabImage(r)
            verify(!before.equals(between), "the picture changed while animating")
            tryCompare(d, "value", 99, 3000)
            waitForRendering(r)
            compare(d.shownText, "99")
        }

        function test_color_animation_on_lit_color_repaints() {
            const r = createTemporaryObject(redEights, root)
            const d = r.display
            waitForRendering(r)
            verify(redBox(grabImage(r)) !== null)
            const animation = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; ColorAnimation { property: 'litColor'; to: 'blue'; duration: 150 }"),
                root, { target: d })
            animation.start()
            tryCompare(d, "litColor", Qt.color("blue"), 3000)
            waitForRendering(r)
            const image = grabImage(r)
            compare(redBox(image), null)
            const c = image.pixel(r.width - 4, r.height / 4) // the last digit's right bar
            verify(c.b > 0.8 && c.r < 0.2, "blue after the animation: " + c)
        }

        Component {
            id: row
            RowLayout {
                width: 500
                spacing: 0
                property alias digits: digits
                property alias colon: colon
                Rectangle { implicitWidth: 20; implicitHeight: 10; color: "gray" }
                SevenSegmentDisplay { id: digits; Layout.fillWidth: true; digitCount: 4 }
                SeparatorDisplay { id: colon }
            }
        }

        function test_layouts_place_and_stretch_the_items() {
            const r = createTemporaryObject(row, root)
            waitForRendering(r)
            // The separator keeps its implicit size (12 wide per 80 high); the
            // digits take the rest.
            compare(r.colon.width, 7)
            compare(r.colon.height, 48)
            compare(r.digits.x, 20)
            compare(r.digits.width, 500 - 20 - 7)
            // As tall as the row, it is as wide as beside digits that high.
            r.colon.Layout.fillHeight = true
            r.height = 160
            tryCompare(r.colon, "width", 24)
            compare(r.digits.width, 500 - 20 - 24)
            compare(r.digits.height, 80)
            // Implicit sizes follow the digits as the widget's size hint does.
            r.Layout.fillWidth = false
            r.width = undefined
            r.digits.Layout.fillWidth = false
            r.digits.digitCount = 8
            compare(r.digits.implicitWidth, 8 * 40 + 7 * 12)
            r.digits.digitGap = -5 // overlapping cells need no more room than touching ones
            compare(r.digits.implicitWidth, 8 * 40)
            r.digits.digitCount = -3
            compare(r.digits.implicitWidth, 40)
        }

        function test_keep_aspect_ratio_lets_the_height_follow_the_width() {
            const d = createTemporaryObject(plain, root, { keepAspectRatio: true })
            d.width = 184
            compare(d.implicitHeight, 160)
            d.keepAspectRatio = false
            compare(d.implicitHeight, 80)
        }

        // Nothing here may crash, hang or take memory without bound; the
        // control's clamps hold.
        function test_bad_input_is_survived_data() {
            return [
                { tag: "NaN thickness", props: { segmentThickness: NaN } },
                { tag: "infinite thickness", props: { segmentThickness: Infinity } },
                { tag: "infinite gaps", props: { segmentGap: -Infinity, digitGap: Infinity } },
                { tag: "negative digits", props: { digitCount: -7 } },
                { tag: "huge digit count", props: { digitCount: 2000000000, value: -2147483648 } },
                { tag: "zero size", props: { width: 0, height: 0 } },
                { tag: "huge size", props: { width: 1e9, height: 1e9 } },
                { tag: "NaN size", props: { width: NaN, height: NaN } },
                { tag: "fractional far away", props: { x: -1e8 + 0.5, y: 3.25 } },
            ]
        }
        function test_bad_input_is_survived(row) {
            const r = createTemporaryObject(redEights, root)
            r.display.anchors.fill = undefined
            for (const name in row.props)
                r.display[name] = row.props[name]
            waitForRendering(r)
            grabImage(r)
            verify(r.display.shownText.length <= 4096 + 11)
        }
    }
}
