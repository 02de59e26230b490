// Long random sequences of property changes, sizes, hiding and device pixel
// ratios on the widgets, extreme values included: every paint returns, nothing
// reads or writes out of bounds (the sanitizer build runs this too), and where
// the settings are ordinary the widget shows what filling each polygon
// straight onto the target shows.

#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/paint/QtCanvas.h"
#include "paint/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace fw = SevenSegment::fw;

namespace {

constexpr int Tolerance = 2;
constexpr qreal Ratios[] = {1, 1.25, 1.5, 2, 3};

// An opaque colour to blend over: a paint that replaces instead of blending
// shows.
QImage Background(QSize Logical, qreal Ratio) {
    QImage Image(int(std::ceil(Logical.width() * Ratio)), int(std::ceil(Logical.height() * Ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    Image.fill(QColor(90, 140, 200));
    Image.setDevicePixelRatio(Ratio);
    return Image;
}

QImage Render(QWidget& Widget, qreal Ratio) {
    QImage Image = Background(Widget.size(), Ratio);
    if (!Image.isNull()) Widget.render(&Image, QPoint(), QRegion(), QWidget::RenderFlags());
    return Image;
}

// The widget's control, each polygon filled by Qt in a widget's paint of the
// same size, rendered the same way.
class PlainWidget final : public QWidget {
public:
    // At: where the widget shows the control.
    PlainWidget(QWidget& Shown, fw::TControl& Control, QPoint At = {})
        : FControl(Control), FAt(At) {
        setAttribute(Qt::WA_NoSystemBackground);
        resize(Shown.size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.translate(FAt);
        fw::qt::TQtCanvas Canvas(Painter);
        FControl.PaintTo(Canvas);
    }

private:
    fw::TControl& FControl;
    QPoint FAt;
};

// Where a widget without margins shows its digits: the row's box, centred,
// unless they stretch.
QPoint DigitsAt(const SevenSegment::SevenSegmentWidget& Widget) {
    if (Widget.stretchDigits()) return {};
    const SevenSegment::TFaceBox Box = SevenSegment::CentredBox(
        SevenSegment::RowWidthOf(Widget.control()), Widget.width(), Widget.height());
    return {Box.Left, Box.Top};
}

int Worst(const QImage& A, const QImage& B, std::string& Where) {
    return WorstChannelDifference(A, B, &Where);
}

class Steps {
public:
    explicit Steps(unsigned Seed) : FRandom(Seed) {}

    int Integer(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(FRandom); }
    double Uniform(double Lo, double Hi) {
        return std::uniform_real_distribution<double>(Lo, Hi)(FRandom);
    }
    bool Chance(double P) { return std::bernoulli_distribution(P)(FRandom); }

    // A length as a user may set it, now and then far out or not a number.
    double Length(double Lo, double Hi) {
        switch (Integer(0, 39)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return Chance(0.5) ? std::numeric_limits<double>::infinity()
                               : -std::numeric_limits<double>::infinity();
        case 2:
            return Chance(0.5) ? 1e30 : -1e30;
        case 3:
            return Chance(0.5) ? 1e6 : -1e6;
        case 4:
            return 0;
        default:
            return Uniform(Lo, Hi);
        }
    }
    QColor Colour() {
        return QColor::fromRgba(QRgb(std::uniform_int_distribution<std::uint32_t>()(FRandom)) |
                                (Chance(0.5) ? 0xFF000000u : 0u));
    }
    int Value() {
        switch (Integer(0, 3)) {
        case 0:
            return Chance(0.5) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        case 1:
            return Integer(-99, 999);
        default:
            return std::uniform_int_distribution<int>()(FRandom);
        }
    }
    QSize Size() {
        if (Chance(0.05)) return {Integer(0, 3), Integer(0, 3)};
        return {Integer(1, 320), Integer(1, 110)};
    }

private:
    std::minstd_rand FRandom;
};

bool Ordinary(double V, double Limit) {
    return std::isfinite(V) && std::abs(V) <= Limit;
}

} // namespace

TEST(RandomSequence, SevenSegmentWidgetPaintsEveryStepAndMatchesThePlainFill) {
    Steps Random(4242);
    SevenSegment::SevenSegmentWidget Widget;
    Widget.resize(120, 40);
    Widget.show();
    int Compared = 0;
    for (int Step = 0; Step < 1500; ++Step) {
        std::string Did;
        switch (Random.Integer(0, 12)) {
        case 0:
        case 1:
            Widget.setValue(Random.Value());
            Did = "value";
            break;
        case 2:
            Widget.setDigitCount(Random.Chance(0.02) ? Random.Integer(-5, 300)
                                                     : Random.Integer(1, 24));
            Did = "digit count";
            break;
        case 3:
            Widget.setSegmentThickness(Random.Length(0, 30));
            Did = "thickness";
            break;
        case 4:
            Widget.setSegmentGap(Random.Length(-5, 10));
            Did = "segment gap";
            break;
        case 5:
            Widget.setDigitGap(Random.Length(-15, 30));
            Did = "digit gap";
            break;
        case 6:
            Widget.setLitColor(Random.Colour());
            Widget.setUnlitColor(Random.Colour());
            Did = "colours";
            break;
        case 7:
            Widget.setUnlitOpacity(Random.Length(-0.5, 1.5));
            Did = "opacity";
            break;
        case 8:
            Widget.setHideLeadingZeros(Random.Chance(0.5));
            Widget.setKeepAspectRatio(Random.Chance(0.5));
            Widget.setStretchDigits(Random.Chance(0.5));
            Did = "flags";
            break;
        case 9:
        case 10:
            Widget.resize(Random.Size());
            Did = "size";
            break;
        case 11:
            if (Widget.isVisible())
                Widget.hide();
            else
                Widget.show();
            Did = "visibility";
            break;
        default:
            // Back to ordinary lengths, so that the sequence keeps reaching
            // settings that are compared.
            Widget.setDigitCount(Random.Integer(1, 12));
            Widget.setSegmentThickness(Random.Uniform(0.5, 12));
            Widget.setSegmentGap(Random.Uniform(0, 4));
            Widget.setDigitGap(Random.Uniform(0, 20));
            Did = "ordinary lengths";
            break;
        }
        const qreal Ratio = Ratios[Random.Integer(0, 4)];
        const QImage Shown = Render(Widget, Ratio);
        // Compared where the settings are ordinary: cells apart and wide
        // enough for their segments, so that no more than two fills stack on
        // a pixel. Where more stack, the kept look is the exact blend and
        // Qt's plain fill drifts; the paint tests hold that case.
        const SevenSegment::TSevSeg& C = Widget.control();
        const double Cell = (double(C.Width()) - (C.DigitCount() - 1.0) * C.DigitSpace()) /
                            std::max(1, C.DigitCount());
        const bool Compare = Step % 2 == 0 && Ordinary(C.CellSize(), 1e4) &&
                             Ordinary(C.CellSpace(), 1e4) && Ordinary(C.DigitSpace(), 1e4) &&
                             C.DigitCount() <= 64 && C.DigitSpace() >= 0 && C.CellSpace() >= -1 &&
                             Cell >= 2 * C.CellSize() && C.Height() >= 3 * C.CellSize();
        if (!Compare) continue;
        PlainWidget Plain(Widget, Widget.control(), DigitsAt(Widget));
        std::string Where;
        const int Diff = Worst(Render(Plain, Ratio), Shown, Where);
        EXPECT_LE(Diff, Tolerance)
            << "step " << Step << " (" << Did << "), " << Widget.width() << "x" << Widget.height()
            << " at ratio " << Ratio << ", worst pixel " << Where;
        ++Compared;
        if (HasFailure()) break;
    }
    EXPECT_GE(Compared, 150);
}

TEST(RandomSequence, SeparatorWidgetPaintsEveryStep) {
    Steps Random(77);
    SevenSegment::SeparatorWidget Widget;
    Widget.show();
    for (int Step = 0; Step < 1000; ++Step) {
        switch (Random.Integer(0, 4)) {
        case 0:
            Widget.setDotCount(Random.Integer(-3, 5));
            break;
        case 1:
            Widget.setLit(Random.Chance(0.5));
            break;
        case 2:
            Widget.setLitColor(Random.Colour());
            Widget.setUnlitColor(Random.Colour());
            Widget.setUnlitOpacity(Random.Length(-0.5, 1.5));
            break;
        default:
            Widget.resize(Random.Size());
            break;
        }
        const qreal Ratio = Ratios[Random.Integer(0, 4)];
        const QImage Shown = Render(Widget, Ratio);
        if (Step % 4 != 0) continue;
        PlainWidget Plain(Widget, Widget.control());
        std::string Where;
        const SevenSegment::TSeparator& C = Widget.control();
        EXPECT_LE(Worst(Render(Plain, Ratio), Shown, Where), Tolerance)
            << "step " << Step << ", " << C.CountDot() << " dots " << C.Width() << "x" << C.Height()
            << " at ratio " << Ratio << ", lit " << C.IndOn() << std::hex << ", colours "
            << C.ColorOn() << "/" << C.ColorOff() << std::dec << ", opacity " << C.Opacity()
            << ", worst pixel " << Where;
        if (HasFailure()) break;
    }
}

// Sizes and ratios at which a cell reaches a pixel past the widget's edge,
// where the look of a cell is cut to the device.
TEST(RandomSequence, SmallWidgetsAtFractionalRatiosMatchThePlainFill) {
    const QSize Sizes[] = {{33, 24}, {7, 5}, {1, 1}, {61, 19}};
    for (const QSize Size : Sizes)
        for (const qreal Ratio : Ratios) {
            SevenSegment::SevenSegmentWidget Widget;
            Widget.setStretchDigits(true); // the control over the whole widget, as the plain fill
            Widget.resize(Size);
            const QImage Shown = Render(Widget, Ratio);
            PlainWidget Plain(Widget, Widget.control());
            std::string Where;
            EXPECT_LE(Worst(Render(Plain, Ratio), Shown, Where), Tolerance)
                << Size.width() << "x" << Size.height() << " at ratio " << Ratio << ": " << Where;
        }
}
