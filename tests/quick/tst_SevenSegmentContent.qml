import QtQuick
import QtTest
import SevenSegment

// What the item shows beyond integers, as a QML program asks for it: real
// values, modes, texts, overflow, bad input, scaled strokes and the
// disabled look, read from shownText, the signals and the pixels.
Item {
    id: root
    width: 600
    height: 400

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
        id: redOnBlack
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
        name: "SevenSegmentContent"
        when: windowShown

        // Each step sets a property or calls an invokable, in order.
        function ask(d, steps) {
            for (const step of steps) {
                if (typeof d[step[0]] === "function")
                    d[step[0]](step[1])
                else
                    d[step[0]] = step[1]
            }
        }

        function spies(d) {
            return {
                overflow: createTemporaryObject(spyMaker, root, { target: d, signalName: "overflow" }),
                text: createTemporaryObject(spyMaker, root, { target: d, signalName: "textChanged" }),
                rejected: createTemporaryObject(spyMaker, root, { target: d, signalName: "textRejected" }),
            }
        }

        function test_numbers_and_texts_are_shown_and_told_data() {
            const intMin = -2147483648
            return [
                { tag: "an integer, sign first", digits: 4, steps: [["value", -5]],
                  text: "-5", shown: "-005", value: -5, overflows: 0 },
                { tag: "too long", digits: 3, steps: [["value", 12345]],
                  text: "12345", shown: "---", value: 12345, overflows: 1 },
                { tag: "a real value", digits: 3, steps: [["decimals", 1], ["realValue", 23.456]],
                  text: "23.5", shown: "23.5", value: 23, overflows: 0 },
                { tag: "half away from zero as it reads", digits: 4, steps: [["decimals", 2], ["realValue", 2.675]],
                  text: "2.68", shown: "02.68", value: 3, overflows: 0 },
                { tag: "a rounded zero has no sign", digits: 3, steps: [["decimals", 1], ["realValue", -0.04]],
                  text: "0.0", shown: "00.0", value: 0, overflows: 0 },
                { tag: "NaN: no reading", digits: 4, steps: [["realValue", NaN]],
                  text: "", shown: "----", value: 0, overflows: 0 },
                { tag: "infinity", digits: 4, steps: [["display", Infinity]],
                  text: "", shown: "----", value: 2147483647, overflows: 1 },
                { tag: "minus infinity", digits: 4, steps: [["realValue", -Infinity]],
                  text: "", shown: "----", value: intMin, overflows: 1 },
                { tag: "1e300 with 99 decimals", digits: 8, steps: [["decimals", 1e9], ["realValue", 1e300]],
                  text: "1" + "0".repeat(300) + "." + "0".repeat(99), shown: "--------", value: 2147483647, overflows: 2 },
                { tag: "hexadecimal", digits: 4, steps: [["mode", SevenSegmentDisplay.Hex], ["value", -31]],
                  text: "-1F", shown: "-01F", value: -31, overflows: 0 },
                { tag: "octal, a real value is its nearest integer", digits: 3, steps: [["mode", SevenSegmentDisplay.Oct], ["decimals", 2], ["display", 8.5]],
                  text: "11", shown: "011", value: 9, overflows: 0 },
                { tag: "binary, out of 32 bits", digits: 33, steps: [["mode", SevenSegmentDisplay.Bin], ["realValue", 5e9]],
                  text: "", shown: "-".repeat(33), value: 2147483647, overflows: 1 },
                { tag: "INT_MIN in decimal", digits: 11, steps: [["value", intMin]],
                  text: "-2147483648", shown: "-2147483648", value: intMin, overflows: 0 },
                { tag: "INT_MIN in hexadecimal", digits: 9, steps: [["mode", SevenSegmentDisplay.Hex], ["value", intMin]],
                  text: "-80000000", shown: "-80000000", value: intMin, overflows: 0 },
                { tag: "INT_MIN in octal", digits: 12, steps: [["mode", SevenSegmentDisplay.Oct], ["value", intMin]],
                  text: "-20000000000", shown: "-20000000000", value: intMin, overflows: 0 },
                { tag: "INT_MIN in binary", digits: 33, steps: [["mode", SevenSegmentDisplay.Bin], ["display", intMin]],
                  text: "-1" + "0".repeat(31), shown: "-1" + "0".repeat(31), value: intMin, overflows: 0 },
                { tag: "INT_MIN one cell short, in each mode", digits: 8,
                  steps: [["value", intMin], ["mode", SevenSegmentDisplay.Hex], ["mode", SevenSegmentDisplay.Oct], ["mode", SevenSegmentDisplay.Bin]],
                  text: "-1" + "0".repeat(31), shown: "--------", value: intMin, overflows: 4 },
                { tag: "a word", digits: 4, steps: [["text", "Err"]],
                  text: "Err", shown: "Err", value: 0, overflows: 0 },
                { tag: "degrees through display", digits: 5, steps: [["display", "21.5\u00b0C"]],
                  text: "21.5\u00b0C", shown: "21.5\u00b0C", value: 0, overflows: 0 },
                { tag: "a text too long", digits: 2, steps: [["text", "HI LO"]],
                  text: "HI LO", shown: "--", value: 0, overflows: 1 },
                { tag: "points only", digits: 3, steps: [["text", "..."]],
                  text: "...", shown: ". . .", value: 0, overflows: 0 },
                { tag: "a minus sign and a point on one cell", digits: 1, steps: [["decimals", 1], ["realValue", -0.5]],
                  text: "-0.5", shown: "-", value: -1, overflows: 2 },
                { tag: "a number after a text", digits: 4, steps: [["text", "Err"], ["display", 7]],
                  text: "7", shown: "0007", value: 7, overflows: 0 },
            ]
        }
        function test_numbers_and_texts_are_shown_and_told(row) {
            const d = createTemporaryObject(plain, root, { digitCount: row.digits })
            const heard = spies(d)
            ask(d, row.steps)
            compare(d.text, row.text)
            compare(d.shownText, row.shown)
            compare(d.Accessible.name, row.shown)
            compare(d.value, row.value)
            compare(heard.overflow.count, row.overflows)
            compare(heard.rejected.count, 0)
        }

        function test_check_overflow_tells_beforehand() {
            const d = createTemporaryObject(plain, root, { digitCount: 3 })
            const heard = spies(d)
            verify(d.checkOverflow(1000))
            verify(!d.checkOverflow(-99))
            verify(d.checkOverflow(-99.5), "-99.5 rounds to -100")
            verify(!d.checkOverflow(NaN))
            verify(d.checkOverflow(Infinity))
            verify(d.checkOverflow("Hello"))
            verify(!d.checkOverflow("E.r.r."))
            d.mode = SevenSegmentDisplay.Bin
            verify(d.checkOverflow(8), "1000 in binary")
            verify(!d.checkOverflow(7))
            compare(heard.overflow.count, 0, "asking is not showing")
            compare(d.shownText, "000")
        }

        // QLCDNumber's overloads in one invokable: a value of another type is
        // named in a warning and changes nothing.
        function test_other_types_are_refused_with_a_warning_data() {
            return [
                { tag: "bool", value: true, type: "bool" },
                { tag: "undefined", value: undefined, type: "undefined" },
                { tag: "an object", value: ({ a: 1 }), type: "QVariantMap" },
                { tag: "a date", value: new Date(2026, 5, 13), type: "QDateTime" },
                { tag: "null", value: null, type: "std::nullptr_t" },
                { tag: "an array", value: [1, 2], type: "QVariantList" },
            ]
        }
        function test_other_types_are_refused_with_a_warning(row) {
            const d = createTemporaryObject(plain, root, { digitCount: 3, value: 42 })
            const spy = createTemporaryObject(spyMaker, root, { target: d, signalName: "shownTextChanged" })
            ignoreWarning(new RegExp("display: expects a number or a string, not " + row.type + "$"))
            d.display(row.value)
            ignoreWarning(new RegExp("checkOverflow: expects a number or a string, not " + row.type + "$"))
            verify(!d.checkOverflow(row.value))
            compare(d.shownText, "042")
            compare(d.text, "42")
            compare(spy.count, 0)
        }

        function test_characters_without_a_glyph_are_reported_once() {
            const d = createTemporaryObject(plain, root, { digitCount: 12 })
            const heard = spies(d)
            d.text = "Err"
            compare(heard.rejected.count, 0)
            // A combining mark and a character beyond U+FFFF (a surrogate
            // pair) each take a blank cell.
            const odd = "W\u00f6rld E\u0301 \ud83d\ude00W"
            d.text = odd
            compare(heard.rejected.count, 1)
            compare(heard.rejected.signalArguments[0][0], "W\u00f6\u0301\ud83d\ude00")
            compare(d.text, odd)
            compare(d.shownText, "rld E")
            d.text = odd
            compare(heard.rejected.count, 1, "the same text again")
            d.digitCount = 4
            compare(d.shownText, "----")
            compare(heard.overflow.count, 1)
            compare(heard.rejected.count, 1, "fewer cells are no new text")
        }

        function test_modes_and_decimals_rewrite_the_number() {
            const d = createTemporaryObject(plain, root, { digitCount: 5, hideLeadingZeros: true, value: 255 })
            const heard = spies(d)
            const modes = [[SevenSegmentDisplay.Hex, "FF"], [SevenSegmentDisplay.Oct, "377"],
                           [SevenSegmentDisplay.Bin, "-----"], [SevenSegmentDisplay.Dec, "255"]]
            for (const [mode, shown] of modes) {
                d.mode = mode
                compare(d.shownText, shown, "mode " + mode)
            }
            compare(heard.text.count, 4)
            compare(heard.text.signalArguments[0][0], "FF")
            d.decimals = 1
            compare(d.shownText, "255.0")
            d.realValue = -2.25
            compare(d.shownText, "-2.3")
            compare(d.value, -2)
            d.text = "Err"
            compare(d.realValue, -2.25, "a text leaves the number")
            compare(d.value, -2)
        }

        // The text is built only when someone listens; a binding does.
        function test_bindings_hear_text_and_overflow() {
            const d = createTemporaryObject(plain, root, { digitCount: 3 })
            const label = createTemporaryObject(Qt.createComponent(
                "data:text/plain,import QtQuick; Text { property var source; text: source ? source.text + '|' + source.shownText : '' }"),
                root, { source: d })
            compare(label.text, "0|000")
            d.value = 42
            compare(label.text, "42|042")
            d.decimals = 1
            compare(label.text, "42.0|42.0")
            d.value = 1000
            compare(label.text, "1000.0|---")
        }

        function test_the_implicit_size_is_the_widgets_size_hint_data() {
            return [
                { tag: "two cells", props: {}, width: 92 },
                { tag: "points make room after the last cell", props: { decimals: 1 }, width: 104 },
                { tag: "a text with a point", props: { text: "1.5" }, width: 104 },
                { tag: "points always", props: { alwaysShowDecimalPoints: true, digitCount: 4 }, width: 208 },
                { tag: "100,000 cells", props: { digitCount: 100000 }, width: 4096 },
                { tag: "the most cells", props: { digitCount: 2147483647 }, width: 4096 },
                { tag: "an infinite gap", props: { digitGap: Infinity }, width: 4096 },
            ]
        }
        function test_the_implicit_size_is_the_widgets_size_hint(row) {
            const d = createTemporaryObject(plain, root, row.props)
            compare(d.implicitWidth, row.width)
            compare(d.implicitHeight, 80)
        }

        // The length of the run of red pixels down column x from row y.
        function redRunDown(image, x, y) {
            let n = 0
            while (y + n < image.height && image.pixel(x, y + n).r > 0.8 && image.pixel(x, y + n).g < 0.25)
                n += 1
            return n
        }

        function test_strokes_scale_with_the_height() {
            const r = createTemporaryObject(redOnBlack, root)
            for (const scale of [true, false]) {
                r.display.scaleWithSize = scale
                for (const height of [80, 160, 240]) {
                    r.width = height * 2
                    r.height = height
                    waitForRendering(r)
                    // Down the middle of the first digit: the top bar.
                    const bar = redRunDown(grabImage(r), Math.round(r.width / 4), 0)
                    const expected = scale ? 10 * height / 80 : 10
                    verify(Math.abs(bar - expected) <= 1,
                           "bar " + bar + " at height " + height + (scale ? ", scaled" : ", in pixels"))
                }
            }
        }

        // Lit segments at 40 % strength: red 255 over black reads about 102.
        function test_a_disabled_item_looks_disabled() {
            const r = createTemporaryObject(redOnBlack, root)
            const d = r.display
            const colours = createTemporaryObject(spyMaker, root, { target: d, signalName: "litColorChanged" })
            const bar = [Math.round(r.width / 4), 4] // the first digit's top bar
            waitForRendering(r)
            verify(grabImage(r).pixel(bar[0], bar[1]).r > 0.95)
            for (const turn of [r, d]) { // through the parent, then the item itself
                turn.enabled = false
                waitForRendering(r)
                const c = grabImage(r).pixel(bar[0], bar[1])
                verify(Math.abs(c.r * 255 - 102) <= 2 && c.g < 0.02, "dimmed: " + c)
                turn.enabled = true
                waitForRendering(r)
                verify(grabImage(r).pixel(bar[0], bar[1]).r > 0.95, "lit again")
            }
            // A new colour while disabled is dimmed as well.
            r.enabled = false
            d.litColor = "blue"
            waitForRendering(r)
            const c = grabImage(r).pixel(bar[0], bar[1])
            verify(Math.abs(c.b * 255 - 102) <= 2 && c.r < 0.02, "dimmed blue: " + c)
            compare(d.litColor, Qt.color("blue"), "the property stays")
            compare(colours.count, 1)
        }
    }
}
