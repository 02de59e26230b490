// segmentCount and slant on the widget: their rules and signals, texts that
// need 14 or 16 segments, the room the lean takes, and the pixels against
// each polygon filled straight onto the target.

#include <SevenSegment/LCDNumber.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/paint/QtCanvas.h"
#include "paint/PixelDifference.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace fw = SevenSegment::fw;

using SevenSegment::SevenSegmentWidget;

namespace {

constexpr int Tolerance = 2;

QImage Render(QWidget& Widget, qreal Ratio) {
    QImage Image(int(std::ceil(Widget.width() * Ratio)), int(std::ceil(Widget.height() * Ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    Image.fill(QColor(90, 140, 200));
    Image.setDevicePixelRatio(Ratio);
    Widget.render(&Image, QPoint(), QRegion(), QWidget::RenderFlags());
    return Image;
}

// The widget's control, each polygon filled by Qt in a widget of the same size.
class PlainWidget final : public QWidget {
public:
    PlainWidget(QWidget& Shown, fw::TControl& Control) : FControl(Control) {
        setAttribute(Qt::WA_NoSystemBackground);
        resize(Shown.size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        fw::qt::TQtCanvas Canvas(Painter);
        FControl.PaintTo(Canvas);
    }

private:
    fw::TControl& FControl;
};

} // namespace

TEST(CellKindsWidget, PropertiesKeepTheControlsRules) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const PropertyCase Cases[] = {
        {"segmentCount", 16, 16, 1}, {"segmentCount", 15, 14, 1},   {"segmentCount", 7, 7, 0},
        {"segmentCount", -3, 7, 0},  {"segmentCount", 1000, 16, 1}, {"slant", 10.0, 10.0, 1},
        {"slant", 45.0, 30.0, 1},    {"slant", -1e300, -30.0, 1},   {"slant", NaN, 0.0, 0},
        {"slant", 0.00005, 0.0, 0},  {"slant", -12.5, -12.5, 1},
    };
    for (const PropertyCase& C : Cases) {
        SevenSegmentWidget W;
        ExpectProperty(W, C);
    }
    // Through the control, told once as well.
    SevenSegmentWidget W;
    QSignalSpy Count(&W, &SevenSegmentWidget::segmentCountChanged);
    QSignalSpy Slant(&W, &SevenSegmentWidget::slantChanged);
    W.control().SetSegmentCount(14);
    W.control().SetSlant(8);
    W.control().SetSlant(8.0001f);
    EXPECT_EQ(Count.count(), 1);
    EXPECT_EQ(Slant.count(), 1);
    EXPECT_EQ(W.slant(), 8.0);
}

// "HELLO WORLD" on 16 segments reads back as set, nothing rejected; on seven
// the W has no glyph, and the same text shows whole once the cells have 14.
TEST(CellKindsWidget, TextsOfEveryLetter) {
    for (const int Segments : {14, 16}) {
        SevenSegmentWidget W;
        W.setSegmentCount(Segments);
        W.setDigitCount(11);
        QSignalSpy Rejected(&W, &SevenSegmentWidget::textRejected);
        W.setText(QStringLiteral("HELLO WORLD"));
        EXPECT_EQ(W.shownText(), QStringLiteral("HELLO WORLD")) << Segments;
        EXPECT_EQ(W.text(), QStringLiteral("HELLO WORLD"));
        EXPECT_EQ(Rejected.count(), 0) << Segments;
    }
    SevenSegmentWidget W;
    W.setDigitCount(4);
    QSignalSpy Rejected(&W, &SevenSegmentWidget::textRejected);
    W.setText(QStringLiteral("WAIT"));
    ASSERT_EQ(Rejected.count(), 1);
    EXPECT_EQ(Rejected.at(0).at(0).toString(), QStringLiteral("W"));
    EXPECT_EQ(W.shownText(), QStringLiteral("AIT"));
    W.setSegmentCount(14);
    EXPECT_EQ(W.shownText(), QStringLiteral("WAIT"));
    EXPECT_EQ(W.text(), QStringLiteral("WAIT"));
    EXPECT_EQ(Rejected.count(), 1) << "no new text";
    // Numbers keep their meaning on any kind of cell.
    W.setDecimals(1);
    W.setRealValue(-2.25);
    EXPECT_EQ(W.shownText(), QStringLiteral("-02.3")); // padded, sign first
    EXPECT_EQ(W.realValue(), -2.25);
}

// The lean is room the digits ask for: H tan(10°) more at the preferred
// height H, the row's width rounded up either way.
// LCDNumber takes the same kinds of cell and lean, with the control's
// clamps, and a text of any letter reads back on 16 segments.
TEST(CellKindsWidget, LCDNumberTakesTheKindsAndTheLean) {
    SevenSegment::LCDNumber L(11);
    QSignalSpy Counts(&L, &SevenSegment::LCDNumber::segmentCountChanged);
    QSignalSpy Slants(&L, &SevenSegment::LCDNumber::slantChanged);
    L.display(QStringLiteral("HELLO WORLD"));
    EXPECT_EQ(L.shownText(), QStringLiteral("HELLO  ORLD")) << "seven segments have no W";
    L.setSegmentCount(15);
    EXPECT_EQ(L.segmentCount(), 14);
    L.setSegmentCount(16);
    L.setSegmentCount(99);
    EXPECT_EQ(L.segmentCount(), 16);
    EXPECT_EQ(L.shownText(), QStringLiteral("HELLO WORLD"));
    ASSERT_EQ(Counts.count(), 2);
    EXPECT_EQ(Counts.at(1).at(0).toInt(), 16);

    const QSize Upright = L.sizeHint();
    L.setSlant(45);
    EXPECT_EQ(L.slant(), 30);
    L.setSlant(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(L.slant(), 0);
    L.setSlant(-10);
    EXPECT_EQ(Slants.count(), 3);
    EXPECT_EQ(L.sizeHint().height(), Upright.height());
    EXPECT_EQ(L.sizeHint().width(),
              Upright.width() + int(std::ceil(23 * std::tan(10 * std::numbers::pi / 180))));
}

TEST(CellKindsWidget, TheLeanWidensTheSizeHints) {
    SevenSegmentWidget W;
    const QSize Upright = W.sizeHint();
    const double Lean = Upright.height() * std::tan(10 * std::numbers::pi / 180);
    W.setSlant(10);
    EXPECT_EQ(W.sizeHint().height(), Upright.height());
    EXPECT_NEAR(W.sizeHint().width() - Upright.width(), Lean, 1.0);
    EXPECT_GE(W.sizeHint().width() - Upright.width(), std::floor(Lean));
    W.setSlant(-10);
    EXPECT_NEAR(W.sizeHint().width() - Upright.width(), Lean, 1.0);
    W.setSlant(0);
    EXPECT_EQ(W.sizeHint(), Upright);
}

// Ordinary settings of every kind, slanted either way and not, at a few
// device pixel ratios: what the widget shows is what filling each polygon
// straight onto the target shows.
TEST(CellKindsWidget, PixelsAreThePolygonsFilledOneByOne) {
    struct Case {
        int Segments;
        qreal Slant;
        QSize Size;
        const char* Text;
    };
    const Case Cases[] = {
        {16, 0, {420, 70}, "HELLO WORLD"},    {16, 10, {433, 61}, "MENU 1/2"},
        {14, -8, {300, 50}, "K=0.5 \u00B0C"}, {14, 12, {517, 91}, "WAIT *!?"},
        {7, 10, {200, 80}, "12.34"},          {16, 30, {151, 47}, "Qz%&"},
    };
    for (const Case& C : Cases)
        for (const qreal Ratio : {1.0, 1.5, 2.0}) {
            SevenSegmentWidget W;
            // The polygons fill the widget, as the plain paint draws them.
            W.setStretchDigits(true);
            W.setSegmentCount(C.Segments);
            W.setSlant(C.Slant);
            W.setDigitCount(QString::fromUtf8(C.Text).remove(QLatin1Char('.')).size());
            W.setSegmentThickness(7);
            W.setSegmentGap(1.5);
            W.setUnlitOpacity(0.3);
            W.setLitColor(QColor(255, 60, 30, 220));
            W.resize(C.Size);
            W.setText(QString::fromUtf8(C.Text));
            const QImage Shown = Render(W, Ratio);
            PlainWidget Plain(W, W.control());
            std::string Where;
            EXPECT_LE(WorstChannelDifference(Render(Plain, Ratio), Shown, &Where), Tolerance)
                << C.Text << " on " << C.Segments << " segments at " << C.Slant
                << " degrees, ratio " << Ratio << ": " << Where;
        }
}
