// SevenSegmentWidget beyond integers, and its frame: real values, modes,
// texts, overflow, the contents rectangle, scaled strokes, the disabled look,
// the kept aspect ratio and bounded hints.

#include "WidgetTestSupport.h"

#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <string>

using SevenSegment::SeparatorWidget;
using SevenSegment::SevenSegmentWidget;

namespace {

// At namespace scope, so that the captureless lambdas in the tables below can use it.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Lit segments in red, unlit ones invisible.
void Red(SevenSegmentWidget& w) {
    w.setLitColor(Qt::red);
    // Without this the unlit segments would be painted too, and a box around the red pixels would
    // no longer tell which segments are lit.
    w.setUnlitOpacity(0);
}

// The length of the run of red pixels down column x from row y.
int RedRunDown(const QImage& image, int x, int y) {
    // Gives 0 when the first pixel is not red. The height is tested before the pixel is read, so a
    // run that reaches the bottom edge ends there instead of reading past the image.
    int n = 0;
    while (y + n < image.height() && IsRed(image.pixelColor(x, y + n)))
        ++n;
    return n;
}

} // namespace

TEST(SevenSegmentContent, EachNewPropertyNotifiesOncePerRealChange) {
    // Each row holds the property, the value written, the value read back and the number of
    // notifications expected. The rows depend on their order: 120 decimals tell nothing because
    // the 500 before them already left 99.
    const PropertyCase cases[] = {
        {"realValue", 23.5, 23.5, 1},
        {"realValue", 23.5, 23.5, 0},
        {"decimals", 2, 2, 1},
        {"decimals", -3, 0, 1},   // below 0 is 0
        {"decimals", 500, 99, 1}, // above 99 is 99
        {"decimals", 120, 99, 0},
        {"mode", QVariant::fromValue(SevenSegmentWidget::Hex),
         QVariant::fromValue(SevenSegmentWidget::Hex), 1},
        {"mode", QVariant::fromValue(SevenSegmentWidget::Hex),
         QVariant::fromValue(SevenSegmentWidget::Hex), 0},
        {"text", QString("Err"), QString("Err"), 1},
        {"text", QString("Err"), QString("Err"), 0},
        {"text", QString(), QString(), 1},
        {"scaleWithSize", false, false, 1},
        {"scaleWithSize", false, false, 0},
        {"alwaysShowDecimalPoints", true, true, 1},
        {"segmentThickness", INFINITY, 16777215.0, 1}, // kept within a widget's size
        {"digitGap", -1e30, -16777215.0, 1},
    };
    SevenSegmentWidget w;
    for (const PropertyCase& c : cases)
        ExpectProperty(w, c);

    // NaN lengths are refused: nothing changes, nothing is told.
    for (const char* name : {"segmentThickness", "segmentGap", "digitGap"}) {
        // Read here rather than written as a constant, since the table above has already moved two
        // of these three lengths away from their defaults.
        const QVariant before = w.property(name);
        ExpectProperty(w, {name, NaN, before, 0});
    }
}

TEST(SevenSegmentContent, NumbersAndTextsAreShownAndTold) {
    // Text is the whole request, Shown what the cells spell after padding or dashes. Overflows
    // counts signals; most rows give it as a bool, which converts to 0 or 1, and the last row
    // needs a real 2.
    struct Case {
        const char* What;
        int Digits;
        std::function<void(SevenSegmentWidget&)> Ask;
        QString Text, Shown;
        int Value;
        int Overflows;
    };
    const Case cases[] = {
        {"an integer", 4, [](SevenSegmentWidget& w) { w.setValue(-5); }, "-5", "-005", -5, false},
        {"too long", 3, [](SevenSegmentWidget& w) { w.setValue(12345); }, "12345", "---", 12345,
         true},
        {"a real value", 3,
         [](SevenSegmentWidget& w) {
             // The decimals come first, so the value is written once with one decimal: 23.456
             // becomes "23.5". It fits three cells because the point shares the cell of the digit
             // before it.
             w.setDecimals(1);
             w.setRealValue(23.456);
         },
         "23.5", "23.5", 23, false},
        {"NaN: no reading", 4, [](SevenSegmentWidget& w) { w.setRealValue(NaN); }, "", "----", 0,
         false},
        {"infinity", 4, [](SevenSegmentWidget& w) { w.display(INFINITY); }, "", "----", 2147483647,
         true},
        {"hexadecimal", 4,
         [](SevenSegmentWidget& w) {
             // 31 is 1 x 16 + 15, hence 1F; the sign takes the first of the four cells and a zero
             // fills the one left over.
             w.setMode(SevenSegmentWidget::Hex);
             w.setValue(-31);
         },
         "-1F", "-01F", -31, false},
        {"binary, the most negative", 33,
         [](SevenSegmentWidget& w) {
             // The magnitude is 2^31, a one and 31 zeros: 32 digits and the sign fill the 33 cells
             // exactly. The number is written as a subtraction because 2147483648 does not fit an
             // int literal.
             w.setMode(SevenSegmentWidget::Bin);
             w.display(-2147483647 - 1);
         },
         "-1" + QString(31, '0'), "-1" + QString(31, '0'), -2147483647 - 1, false},
        {"a word", 4, [](SevenSegmentWidget& w) { w.setText("Err"); }, "Err", "Err", 0, false},
        {"degrees", 5, [](SevenSegmentWidget& w) { w.display(QString("21.5\u00B0C")); },
         "21.5\u00B0C", "21.5\u00B0C", 0, false},
        {"a text too long", 2, [](SevenSegmentWidget& w) { w.setText("HI LO"); }, "HI LO", "--", 0,
         true},
        {"a minus sign and a point on one cell", 1,
         [](SevenSegmentWidget& w) {
             // Setting one decimal turns the initial 0 into "0.0", two cells on a widget of one,
             // which is the first overflow. The value -0.5 then brings the second, and its integer
             // reading rounds away from zero to -1.
             w.setDecimals(1);
             w.setRealValue(-0.5);
         },
         "-0.5", "-", -1, 2}, // "0.0" did not fit either
    };
    for (const Case& c : cases) {
        // A fresh widget for each case, so that no mode, decimals or text carries over. The digit
        // count is set before the spies are attached, which keeps signals from that setup out of
        // the counts.
        SevenSegmentWidget w;
        w.setDigitCount(c.Digits);
        QSignalSpy overflows(&w, &SevenSegmentWidget::overflow);
        QSignalSpy texts(&w, &SevenSegmentWidget::textChanged);
        c.Ask(w);
        EXPECT_EQ(w.text(), c.Text) << c.What;
        EXPECT_EQ(w.shownText(), c.Shown) << c.What;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->text(QAccessible::Name), c.Shown)
            << c.What;
        EXPECT_EQ(w.value(), c.Value) << c.What;
        EXPECT_EQ(overflows.count(), c.Overflows) << c.What;
        // An assertion that ends the test, because last() on an empty list in the next check would
        // be invalid.
        ASSERT_GE(texts.count(), 1) << c.What;
        EXPECT_EQ(texts.last().at(0).toString(), c.Text) << c.What;
    }
}

TEST(SevenSegmentContent, OverflowIsToldForEachRequestThatDoesNotFit) {
    SevenSegmentWidget w;
    w.setDigitCount(3);
    QSignalSpy overflows(&w, &SevenSegmentWidget::overflow);
    // On three cells 1000 is one digit too long, while -99 fits with its sign. NaN is no reading
    // rather than a long one, and the points of "E.r.r." share the cells of their letters, so that
    // text needs three cells, not six.
    EXPECT_TRUE(w.checkOverflow(1000));
    EXPECT_FALSE(w.checkOverflow(-99));
    EXPECT_FALSE(w.checkOverflow(NaN));
    EXPECT_TRUE(w.checkOverflow(QString("Hello")));
    EXPECT_FALSE(w.checkOverflow(QString("E.r.r.")));
    EXPECT_EQ(overflows.count(), 0) << "asking is not showing";

    w.setValue(1000);
    EXPECT_EQ(overflows.count(), 1);
    w.setValue(1000); // no change
    EXPECT_EQ(overflows.count(), 1);
    // Adds no overflow: the count of 2 checked after the next change comes from that change alone.
    w.setDigitCount(4); // fits now
    EXPECT_EQ(w.shownText(), "1000");
    w.setDigitCount(2); // no longer
    EXPECT_EQ(overflows.count(), 2);
    w.setMode(SevenSegmentWidget::Hex); // "3E8" is still too long
    EXPECT_EQ(overflows.count(), 3);
    // The mode is still Hex and 4096 is 0x1000, so the request reads "-1000": five cells on a
    // widget of two.
    w.control().SetValue(-4096); // through the control: heard as a request
    EXPECT_EQ(overflows.count(), 4);
    EXPECT_EQ(w.text(), "-1000");
    EXPECT_EQ(w.shownText(), "--");
}

TEST(SevenSegmentContent, CharactersWithoutAGlyphAreReportedOnce) {
    SevenSegmentWidget w;
    w.setDigitCount(8);
    QSignalSpy rejected(&w, &SevenSegmentWidget::textRejected);
    w.setText("Err");
    EXPECT_EQ(rejected.count(), 0);
    // A combining mark and a character beyond U+FFFF (a surrogate pair) each
    // take a blank cell; a lone surrogate is U+FFFD.
    const QString odd =
        QString("W\u00F6rld E\u0301 ") + QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + "W";
    w.setText(odd);
    ASSERT_EQ(rejected.count(), 1);
    // Each character is listed once, in the order of first appearance: W stands at both ends of
    // the text but is reported a single time. The letters that have a glyph and the spaces are not
    // listed.
    EXPECT_EQ(rejected.at(0).at(0).toString(),
              QString("W\u00F6\u0301") + QString::fromUcs4(U"\U0001F600") + QChar(0xFFFD));
    QString kept = odd;
    kept.replace(QChar(0xD800), QChar(0xFFFD));
    EXPECT_EQ(w.text(), kept) << "the text is kept as given, but for the lone surrogate";
    EXPECT_EQ(w.shownText(), "--------") << "too long for 8 cells: 12 of them";
    w.setDigitCount(12);
    EXPECT_EQ(w.shownText(), "rld E") << "blank cells read as spaces, the ends left out";
    w.setText(odd);
    // The kept text differs from this argument by the replaced surrogate, yet the request still
    // counts as unchanged. The new digit count in between did not report the characters again
    // either.
    EXPECT_EQ(rejected.count(), 1) << "the same text again";
}

TEST(SevenSegmentContent, ModesAndDecimalsRewriteTheNumber) {
    SevenSegmentWidget w;
    w.setDigitCount(5);
    w.setHideLeadingZeros(true);
    w.setValue(255);
    // Attached after the value is set, so that the count of 4 below covers the four mode changes
    // alone. Binary counts as well: the text becomes "11111111" even though the cells show dashes.
    QSignalSpy texts(&w, &SevenSegmentWidget::textChanged);
    const std::pair<SevenSegmentWidget::Mode, const char*> modes[] = {
        {SevenSegmentWidget::Hex, "FF"},
        {SevenSegmentWidget::Oct, "377"},
        {SevenSegmentWidget::Bin, "-----"}, // 11111111 does not fit
        {SevenSegmentWidget::Dec, "255"},
    };
    for (const auto& [mode, shown] : modes) {
        w.setMode(mode);
        EXPECT_EQ(w.shownText(), shown) << mode;
    }
    EXPECT_EQ(texts.count(), 4);
    w.setDecimals(1);
    EXPECT_EQ(w.shownText(), "255.0");
    // -2.25 is exact in binary, so this is a true tie at one decimal: rounding half to even would
    // give "-2.2".
    w.setRealValue(-2.25);
    EXPECT_EQ(w.shownText(), "-2.3") << "half away from zero";
    EXPECT_EQ(w.value(), -2);
    w.setText("Err");
    EXPECT_EQ(w.realValue(), -2.25) << "a text leaves the number";
    EXPECT_EQ(w.value(), -2);
}

// ------------------------------------------------------------ the frame

TEST(SevenSegmentFrame, DigitsStayInsideTheContentsRectangle) {
    struct Case {
        const char* What;
        QString Sheet;
        QMargins Margins;
        // The frame is taken off each side: a border of 10 and a padding of 5 leave 200 - 30 by
        // 100 - 30. Border and margins add up, so in the last case 3 + 10 gives 13 on each side.
        QRect Inside; // of a 200 x 100 widget
    };
    const Case cases[] = {
        {"a style sheet's border and padding",
         "border: 10px solid blue; padding: 5px;",
         {},
         {15, 15, 170, 70}},
        {"contents margins", "", {20, 8, 4, 12}, {20, 8, 176, 80}},
        {"both", "border: 3px solid blue;", {10, 10, 10, 10}, {13, 13, 174, 74}},
    };
    for (const Case& c : cases) {
        SevenSegmentWidget w;
        Red(w);
        w.setValue(88);
        w.setStretchDigits(true); // the digits as large as the contents
        w.setStyleSheet(c.Sheet);
        w.setContentsMargins(c.Margins);
        w.resize(200, 100);
        // The widget is never shown, so the style sheet has to be applied by hand before the
        // border counts in the contents rectangle.
        w.ensurePolished();
        const QRect lit = BoxOf(Shot(w), IsRed);
        // Two checks work together: the digits may pass the contents by one pixel at most, and the
        // edges below must come within two pixels of it. Digits that are merely small and inside
        // would fail the second.
        EXPECT_TRUE(c.Inside.adjusted(-1, -1, 1, 1).contains(lit)) << c.What;
        EXPECT_LE(lit.left(), c.Inside.left() + 2) << c.What;
        EXPECT_GE(lit.right(), c.Inside.right() - 2) << c.What;
        EXPECT_GE(lit.bottom(), c.Inside.bottom() - 2) << c.What;
        EXPECT_EQ(w.control().Width(), c.Inside.width()) << c.What;
        EXPECT_EQ(w.control().Height(), c.Inside.height()) << c.What;
        const QSize frame(200 - c.Inside.width(), 100 - c.Inside.height());
        // The hints are those of the bare digits plus the frame: in the first case 27 + 30 by 23 +
        // 30, which is 57 x 53.
        EXPECT_EQ(w.sizeHint(), QSize(27, 23) + frame) << c.What;
        EXPECT_EQ(w.minimumSizeHint(), QSize(14, 12) + frame) << c.What;
        // Keeping their proportions, they are centred in the contents.
        w.setStretchDigits(false);
        const QRect kept = BoxOf(Shot(w), IsRed);
        EXPECT_TRUE(c.Inside.adjusted(-1, -1, 1, 1).contains(kept)) << c.What;
        EXPECT_NEAR(kept.center().x(), c.Inside.center().x(), 2) << c.What;
        EXPECT_NEAR(kept.center().y(), c.Inside.center().y(), 2) << c.What;
    }
}

TEST(SevenSegmentFrame, StrokesScaleWithTheHeight) {
    for (const bool scale : {true, false}) {
        SevenSegmentWidget w;
        Red(w);
        w.setValue(88);
        w.setStretchDigits(true);
        w.setScaleWithSize(scale);
        for (const int height : {80, 160, 240}) {
            // Twice as wide as high is wider than the 92 x 80 the digits prefer, so here the
            // height sets the scale. A bar is 10 pixels at 80 high, and scaled 20 at 160 and 30 at
            // 240.
            w.resize(height * 2, height);
            // Down the middle of the first digit: the top bar, then nothing.
            const int bar = RedRunDown(Shot(w), w.width() / 4, 0);
            const int expected = scale ? 10 * height / 80 : 10;
            EXPECT_NEAR(bar, expected, 1) << height << (scale ? " scaled" : " in pixels");
        }
    }
    // Taller than its cells are wide: the width sets the scale (92 wide at 80
    // high), and the bars stay thin enough for the narrow cells.
    SevenSegmentWidget w;
    Red(w);
    w.setValue(88);
    w.setStretchDigits(true);
    w.resize(184, 600);
    // 184 is twice 92, so the bar is 2 x 10 pixels. Scaling by the height would give 600 / 80 =
    // 7.5 times, a bar of 75.
    EXPECT_NEAR(RedRunDown(Shot(w), w.width() / 4, 0), 20, 1);
}

TEST(SevenSegmentFrame, ADisabledWidgetLooksDisabled) {
    QWidget parent;
    auto* w = new SevenSegmentWidget(&parent);
    auto* colon = new SeparatorWidget(&parent);
    Red(*w);
    w->setValue(88);
    w->setStretchDigits(true);
    w->setGeometry(0, 0, 100, 80);
    colon->setLitColor(Qt::red);
    colon->setGeometry(110, 0, 12, 48);
    QPalette palette;
    // A colour the red test cannot match, so that the two looks are told apart by pixel.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 200, 255));
    parent.setPalette(palette);
    QSignalSpy colours(w, &SevenSegmentWidget::litColorChanged);
    auto IsDisabledColour = [](QColor c) { return c == QColor(0, 200, 255); };

    parent.setEnabled(false);
    for (QWidget* widget : {static_cast<QWidget*>(w), static_cast<QWidget*>(colon)}) {
        const QImage shot = Shot(*widget);
        EXPECT_TRUE(BoxOf(shot, IsRed).isEmpty());
        // The absence of red alone would also hold for a widget that paints nothing; the width
        // shows that the digits and the dots are there in the palette's disabled colour.
        EXPECT_GE(BoxOf(shot, IsDisabledColour).width(), widget->width() - 4);
    }
    EXPECT_EQ(w->litColor(), QColor(Qt::red)) << "the property stays";
    EXPECT_EQ(colours.count(), 0);

    parent.setEnabled(true);
    EXPECT_TRUE(BoxOf(Shot(*w), IsDisabledColour).isEmpty());
    EXPECT_GE(BoxOf(Shot(*w), IsRed).width(), 96);

    // A widget made inside a disabled parent starts disabled-looking.
    parent.setEnabled(false);
    // Declared after its parent, so it is destroyed first and leaves the parent's list of children
    // before the parent deletes those.
    SevenSegmentWidget late(&parent);
    Red(late);
    late.resize(100, 80);
    EXPECT_TRUE(BoxOf(Shot(late), IsRed).isEmpty());
}

TEST(SevenSegmentFrame, KeepAspectRatioHoldsInABoxLayout) {
    for (const int width : {178, 378, 778}) {
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        auto* w = new SevenSegmentWidget;
        w->setKeepAspectRatio(true);
        box->addWidget(w);
        window.resize(width, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The layout settles the height over several events, so the comparison is retried while
        // the event loop runs. For 178 wide the height is about 178 x 80 / 92 = 154, well within
        // the 900 of the window.
        QTRY_COMPARE(w->height(), w->heightForWidth(w->width()));
        EXPECT_EQ(w->width(), width);
        EXPECT_NEAR(w->height(), width * 80 / 92, 1);
        window.resize(width + 100, 900); // and after the window grows
        QTRY_COMPARE(w->height(), w->heightForWidth(w->width()));
    }
    // Beside another widget, in a row taller than the digits need.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* w = new SevenSegmentWidget;
    w->setKeepAspectRatio(true);
    row->addWidget(w);
    window.resize(300, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(w->height(), w->heightForWidth(w->width()));
}

TEST(SevenSegmentFrame, HugeSettingsAskForABoundedSize) {
    struct Case {
        const char* What;
        std::function<void(SevenSegmentWidget&)> Set;
    };
    const Case cases[] = {
        {"100,000 cells", [](SevenSegmentWidget& w) { w.setDigitCount(100000); }},
        {"2^31 - 1 cells", [](SevenSegmentWidget& w) { w.setDigitCount(2147483647); }},
        {"an infinite gap", [](SevenSegmentWidget& w) { w.setDigitGap(INFINITY); }},
        {"a gap of 1e30 through the control",
         [](SevenSegmentWidget& w) { w.control().SetDigitSpace(1e30f); }},
        {"a NaN gap through the control",
         [](SevenSegmentWidget& w) { w.control().SetDigitSpace(NAN); }},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* w = new SevenSegmentWidget;
        c.Set(*w);
        box->addWidget(w);
        EXPECT_LE(w->sizeHint().width(), 4096) << c.What;
        EXPECT_LE(w->minimumSizeHint().width(), 1024) << c.What;
        // A lower bound too, since a hint spoilt by NaN or overflow could come out as zero or
        // negative and still pass the upper limits.
        EXPECT_GT(w->sizeHint().width(), 0) << c.What;
        // Takes the window's size from the layout's hint; the extra 100 below leaves room for the
        // layout's margins.
        window.adjustSize();
        EXPECT_LE(window.width(), 4096 + 100) << c.What;
    }
}

// ------------------------------------------------------------ separator

TEST(SeparatorFrame, TheWidthFollowsTheHeightAndTheDotsStayInside) {
    SeparatorWidget w;
    w.resize(12, 160);
    // The hint's width is 12 for each 80 of the present height, so 160 gives 24; the hinted height
    // stays 48. Without scaling the width goes back to 12.
    EXPECT_EQ(w.sizeHint(), QSize(24, 48));
    w.setScaleWithSize(false);
    EXPECT_EQ(w.sizeHint(), QSize(12, 48));

    // In a row made taller, the colon grows with the digits beside it.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* digits = new SevenSegmentWidget;
    auto* colon = new SeparatorWidget;
    // The stretch of 1 hands the spare width to the digits, which leaves the colon at the width it
    // asks for.
    row->addWidget(digits, 1);
    row->addWidget(colon);
    window.resize(600, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 12 x 240 / 80. The colon's hint depends on the height the row gives it, so the width is
    // right only after a further layout pass, hence the retry.
    QTRY_COMPARE(colon->width(), 36);

    SeparatorWidget framed;
    framed.setLitColor(Qt::red);
    framed.setStyleSheet("border: 4px solid blue;");
    framed.resize(20, 60);
    framed.ensurePolished();
    // The border takes 4 from each side of 20 x 60, and the dots reach exactly to the edges of
    // what is left.
    EXPECT_EQ(BoxOf(Shot(framed), IsRed), QRect(4, 4, 12, 52));
}
