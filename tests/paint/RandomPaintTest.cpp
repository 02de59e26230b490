// The kept look against the plain per-polygon fill on random settings, and
// what a paint may cost and keep: fills far off the device, looks shared and
// given back.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/paint/QtCanvas.h"
#include "SevenSegment/paint/ScreenPainter.h"
#include "paint/PixelDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using fw::qt::TScreenPainter;
using SevenSegment::TSevSeg;

namespace {

// Antialiasing rounding is all the kept look may differ by.
constexpr int Tolerance = 2;
constexpr qreal Ratios[] = {1, 1.25, 1.5, 2};

// A deterministic background, opaque or not, different in every pixel.
QImage Background(QSize DeviceSize, qreal Ratio, bool Opaque) {
    QImage Image(DeviceSize, QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X)
            Line[X] = qPremultiply(qRgba((X * 7) % 256, (Y * 13) % 256, ((X + Y) * 5) % 256,
                                         Opaque ? 255 : (X * 3 + Y) % 256));
    }
    Image.setDevicePixelRatio(Ratio);
    return Image;
}

QSize DeviceSize(QSize Logical, qreal Ratio) {
    return {int(std::ceil(Logical.width() * Ratio)), int(std::ceil(Logical.height() * Ratio))};
}

// Each polygon straight onto the image, as Qt fills it.
QImage PlainPaint(fw::TControl& Control, QSize Logical, qreal Ratio, QPointF Shift, bool Opaque) {
    QImage Image = Background(DeviceSize(Logical, Ratio), Ratio, Opaque);
    QPainter Painter(&Image);
    Painter.translate(Shift);
    fw::qt::TQtCanvas Canvas(Painter);
    Control.PaintTo(Canvas);
    return Image;
}

QImage ScreenPaint(fw::qt::TScreenPainter& Screen, fw::TControl& Control, QSize Logical,
                   qreal Ratio, QPointF Shift, bool Opaque) {
    QImage Image = Background(DeviceSize(Logical, Ratio), Ratio, Opaque);
    QPainter Painter(&Image);
    Painter.translate(Shift);
    Screen.Paint(Painter, Control);
    return Image;
}

int Worst(const QImage& A, const QImage& B, std::string* Where = nullptr) {
    return WorstChannelDifference(A, B, Where);
}

// The fills a control hands its canvas, with their colours.
class FillLog final : public fw::TCanvas {
public:
    struct Entry {
        std::vector<QPointF> Points; // a rectangle as its four corners
        fw::TAlphaColor Colour;
        float Opacity;
    };
    std::vector<Entry> Fills;

    void FillPolygon(fw::TPolygonView P, float AOpacity) override {
        if (Fill.Kind != fw::TBrushKind::Solid || !(AOpacity > 0)) return;
        std::vector<QPointF> Q;
        for (const fw::TPointF& Pt : P)
            Q.emplace_back(Pt.X, Pt.Y);
        Fills.push_back({Q, Fill.Color, std::min(AOpacity, 1.0f)});
    }
    void FillRect(const fw::TRectF& R, float, float, fw::TCorners, float AOpacity,
                  fw::TCornerType) override {
        const fw::TPointF P[4] = {
            {R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
        FillPolygon(P, AOpacity);
    }
};

// Where the kept look and the plain fill part by more than the tolerance, the
// reason must be the documented one: more than two translucent fills stacked
// on the pixel, where Qt's rounding after every blend drifts. There the kept
// look must be the exact blend of the fills' shares (each fill's coverage as
// Qt rasterises it, its colour and share as Qt rounds them, blended in double
// precision, rounded once).
// Returns what is wrong, or nothing.
std::string Judge(const QImage& Plain, const QImage& Kept, fw::TControl& Control, qreal Ratio,
                  QPointF Shift, bool Opaque) {
    std::string Where;
    if (Worst(Plain, Kept, &Where) <= Tolerance) return {};
    FillLog Log;
    Control.PaintTo(Log);
    // Each fill's coverage of every pixel, and its premultiplied colour.
    std::vector<QImage> Coverage;
    std::vector<QRgb> Source;
    for (const FillLog::Entry& F : Log.Fills) {
        QImage Mask(Plain.size(), QImage::Format_Alpha8);
        Mask.fill(0);
        Mask.setDevicePixelRatio(Ratio);
        QPainter Painter(&Mask);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Qt::white);
        Painter.translate(Shift);
        Painter.drawPolygon(F.Points.data(), int(F.Points.size()), Qt::OddEvenFill);
        Painter.end();
        Coverage.push_back(Mask);
        QImage Probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        Probe.fill(0);
        QPainter P(&Probe);
        P.setPen(Qt::NoPen);
        P.setOpacity(F.Opacity);
        P.setBrush(QColor::fromRgba(F.Colour));
        P.drawRect(QRectF(0, 0, 1, 1));
        P.end();
        Source.push_back(reinterpret_cast<const QRgb*>(Probe.constScanLine(0))[0]);
    }
    const QImage Under = Background(Plain.size(), Ratio, Opaque);
    std::ostringstream Wrong;
    for (int Y = 0; Y < Plain.height(); ++Y)
        for (int X = 0; X < Plain.width(); ++X) {
            const QRgb P = reinterpret_cast<const QRgb*>(Plain.constScanLine(Y))[X];
            const QRgb K = reinterpret_cast<const QRgb*>(Kept.constScanLine(Y))[X];
            int Diff = 0;
            for (int S = 0; S < 32; S += 8)
                Diff = std::max(Diff, std::abs(int((P >> S) & 0xff) - int((K >> S) & 0xff)));
            if (Diff <= Tolerance) continue;
            // The exact composition, and how many fills stack since the last
            // that covers the pixel wholly and opaquely.
            const QRgb B = reinterpret_cast<const QRgb*>(Under.constScanLine(Y))[X];
            double C[4];
            for (int S = 0; S < 4; ++S)
                C[S] = double((B >> (8 * S)) & 0xff);
            int Stacked = 0;
            // The fills on the pixel, for the message: coverage and colour.
            std::ostringstream On;
            On << ", background " << std::hex << B << ", fills";
            for (std::size_t I = 0; I < Log.Fills.size(); ++I) {
                const int Cov = Coverage[I].constScanLine(Y)[X];
                if (Cov == 0) continue;
                On << " " << std::dec << Cov << "/255 of " << std::hex << Source[I];
                Stacked = (Cov == 255 && (Source[I] >> 24) == 255) ? 0 : Stacked + 1;
                // Qt's share: each channel times the coverage, rounded.
                QRgb Share = 0;
                for (int S = 0; S < 32; S += 8) {
                    const int V = int((Source[I] >> S) & 0xff) * Cov;
                    Share |= QRgb((V + (V >> 8) + 0x80) >> 8) << S;
                }
                const double A = double(Share >> 24);
                for (int S = 0; S < 4; ++S)
                    C[S] = double((Share >> (8 * S)) & 0xff) + C[S] * (1 - A / 255.0);
            }
            int FromExact = 0;
            for (int S = 0; S < 4; ++S)
                FromExact = std::max(FromExact,
                                     std::abs(int(std::lround(C[S])) - int((K >> (8 * S)) & 0xff)));
            if (Stacked >= 3 && FromExact <= Tolerance) continue;
            Wrong << "pixel (" << X << ", " << Y << "): plain " << std::hex << P << ", kept " << K
                  << std::dec << ", " << Stacked << " translucent fills stacked, " << FromExact
                  << " from the exact blend" << On.str() << "\n";
            if (Wrong.tellp() > 2000) return Wrong.str();
        }
    return Wrong.str();
}

// Random settings of an indicator; lengths and colours across what a user may
// choose, a few of them far out.
struct Settings {
    int Digits = 1;
    float Width = 0, Height = 0, Thickness = 0, SegmentGap = 0, DigitGap = 0, Opacity = 0;
    fw::TAlphaColor On = 0, Off = 0;
    bool HideZeros = false;
    QPointF Position;
    qreal Ratio = 1;

    std::string Describe() const {
        std::ostringstream S;
        S << Digits << " digits " << Width << "x" << Height << " at (" << Position.x() << ", "
          << Position.y() << "), ratio " << Ratio << ", thickness " << Thickness << ", gaps "
          << SegmentGap << "/" << DigitGap << ", opacity " << Opacity << ", colours " << std::hex
          << On << "/" << Off;
        return S.str();
    }
};

class RandomSettings {
public:
    explicit RandomSettings(unsigned Seed) : FRandom(Seed) {}

    float Uniform(float Lo, float Hi) {
        return std::uniform_real_distribution<float>(Lo, Hi)(FRandom);
    }
    int Integer(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(FRandom); }
    bool Chance(double P) { return std::bernoulli_distribution(P)(FRandom); }

    fw::TAlphaColor Colour() {
        const std::uint32_t Rgb = std::uint32_t(Integer(0, 0xFFFFFF));
        const std::uint32_t Alpha = Chance(0.5) ? 255 : std::uint32_t(Integer(0, 255));
        return (Alpha << 24) | Rgb;
    }

    std::int32_t Value() {
        switch (Integer(0, 3)) {
        case 0:
            return Integer(-9, 99);
        case 1:
            return Integer(-9999999, 99999999);
        default:
            return std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(FRandom);
        }
    }

    Settings Next() {
        Settings S;
        S.Digits = Chance(0.1) ? Integer(13, 40) : Integer(1, 12);
        S.Width = Uniform(8, 620);
        S.Height = Uniform(6, 160);
        S.Thickness = Chance(0.1) ? 0 : Uniform(0.5f, 25);
        S.SegmentGap = Chance(0.15) ? 0 : Uniform(-4, 8);
        S.DigitGap = Uniform(-12, 24);
        S.Opacity = Chance(0.15) ? float(Integer(0, 1)) : Uniform(0, 1);
        S.On = Colour();
        S.Off = Colour();
        S.HideZeros = Chance(0.3);
        // Whole, half and arbitrary fractions of a pixel.
        auto Coordinate = [&] {
            const float Whole = float(Integer(0, 40));
            switch (Integer(0, 2)) {
            case 0:
                return Whole;
            case 1:
                return Whole + 0.5f;
            default:
                return Whole + Uniform(0, 1);
            }
        };
        S.Position = QPointF(Coordinate(), Coordinate());
        S.Ratio = Ratios[Integer(0, 3)];
        return S;
    }

private:
    std::minstd_rand FRandom;
};

void Apply(TSevSeg& S, const Settings& C) {
    S.SetDigitCount(C.Digits);
    S.SetSize(C.Width, C.Height);
    S.SetCellSize(C.Thickness);
    S.SetCellSpace(C.SegmentGap);
    S.SetDigitSpace(C.DigitGap);
    S.SetOpacity(C.Opacity);
    S.SetColorOn(C.On);
    S.SetColorOff(C.Off);
    S.SetHideNonsign(C.HideZeros);
    S.Position().SetPoint({float(C.Position.x()), float(C.Position.y())});
}

// The part of a host that is rendered: all of it, up to a size that keeps
// a step of a test quick however large the control was made.
QRect Shown(const QWidget& Host) {
    return QRect(0, 0, std::min(Host.width(), 640), std::min(Host.height(), 200));
}

// The form host as Qt paints it, into an image at the host's size.
QImage HostRender(fw::qt::TControlWidget& Host, qreal Ratio, bool Opaque) {
    QImage Image = Background(DeviceSize(Shown(Host).size(), Ratio), Ratio, Opaque);
    Host.render(&Image, QPoint(), QRegion(Shown(Host)), QWidget::RenderFlags());
    return Image;
}

// What the form host showed before it kept looks: the same control, each
// polygon filled by Qt in the widget's own paint, rendered the same way.
class PlainHost final : public QWidget {
public:
    PlainHost(fw::qt::TControlWidget& Host, TSevSeg& Control) : FHost(Host), FControl(Control) {
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Host.geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.translate(FControl.Position().X() - FHost.x(), FControl.Position().Y() - FHost.y());
        fw::qt::TQtCanvas Canvas(Painter);
        FControl.PaintTo(Canvas);
    }

private:
    fw::qt::TControlWidget& FHost;
    TSevSeg& FControl;
};

QImage HostExpected(fw::qt::TControlWidget& Host, TSevSeg& S, qreal Ratio, bool Opaque) {
    PlainHost Plain(Host, S);
    QImage Image = Background(DeviceSize(Shown(Host).size(), Ratio), Ratio, Opaque);
    Plain.render(&Image, QPoint(), QRegion(Shown(Host)), QWidget::RenderFlags());
    return Image;
}

} // namespace

// Random settings through the form host at fractional positions and through a
// bare screen painter, each followed by a run of values and a change of colour
// and of opacity: every paint within the tolerance of the plain fill, in
// premultiplied channels, over opaque and translucent backgrounds.
TEST(RandomPaint, KeptLookMatchesThePlainFillOnRandomSettings) {
    RandomSettings Random(20261215);
    int Comparisons = 0;
    for (int Round = 0; Round < 150; ++Round) {
        const Settings C = Random.Next();
        SCOPED_TRACE(C.Describe());
        TSevSeg S(nullptr);
        Apply(S, C);
        S.SetValue(Random.Value());
        const bool Opaque = Random.Chance(0.7);
        fw::qt::TControlWidget Host(S);
        fw::qt::TScreenPainter Bare;
        const QSize Size(int(std::ceil(C.Width)) + 2, int(std::ceil(C.Height)) + 2);
        const QPointF Shift(C.Position.x() - std::floor(C.Position.x()),
                            C.Position.y() - std::floor(C.Position.y()));
        auto Check = [&](const char* Step) {
            const QPointF Fraction(S.Position().X() - Host.x(), S.Position().Y() - Host.y());
            EXPECT_EQ(Judge(HostExpected(Host, S, C.Ratio, Opaque),
                            HostRender(Host, C.Ratio, Opaque), S, C.Ratio, Fraction, Opaque),
                      "")
                << Step << ", form host";
            EXPECT_EQ(Judge(PlainPaint(S, Size, C.Ratio, Shift, Opaque),
                            ScreenPaint(Bare, S, Size, C.Ratio, Shift, Opaque), S, C.Ratio, Shift,
                            Opaque),
                      "")
                << Step << ", screen painter";
            Comparisons += 2;
        };
        Check("first paint");
        for (int K = 0; K < 4; ++K) {
            S.SetValue(Random.Value());
            Bare.Invalidate();
            Check("new value");
        }
        S.SetColorOn(Random.Colour());
        Bare.Invalidate();
        Check("new lit colour");
        S.SetOpacity(Random.Uniform(0, 1));
        Bare.Invalidate();
        Check("new opacity");
        if (HasFailure()) break;
    }
    EXPECT_GE(Comparisons, 2000);
}

namespace {

// Steps readings through S on a screen painter of its own, every fourth one
// shown before, each checked against the plain fill at Ratio.
void ShowsEveryReading(TSevSeg& S, QSize Size, qreal Ratio, QPointF Shift, int Steps,
                       unsigned Seed) {
    fw::qt::TScreenPainter Bare;
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> Value(-9999999, 99999999);
    std::vector<int> Shown;
    for (int Step = 0; Step < Steps; ++Step) {
        S.SetValue(Step % 4 == 3 ? Shown[std::size_t(Step) / 2] : Value(Random));
        Shown.push_back(S.Value());
        Bare.Invalidate();
        EXPECT_EQ(Judge(PlainPaint(S, Size, Ratio, Shift, true),
                        ScreenPaint(Bare, S, Size, Ratio, Shift, true), S, Ratio, Shift, true),
                  "")
            << "reading " << S.Value() << " at step " << Step;
    }
}

} // namespace

// Decimal points between close cells join a row by the cells' rectangles,
// and the rows split it again; digits that overlap stay one cell, whose
// looks rarely come back: each new reading is composed where it changed, and
// a reading that does come back is found again; either way as the plain fill.
TEST(RandomPaint, ARowJoinedByItsPointsShowsEveryReading) {
    for (const float DigitGap : {12.0f, -5.0f}) {
        SCOPED_TRACE(::testing::Message() << "digit gap " << DigitGap);
        TSevSeg S(nullptr);
        S.SetSize(395, 76);
        S.SetDigitCount(8);
        S.SetDigitSpace(DigitGap);
        S.SetDecimalPoints(true);
        S.SetColorOn(0xFFFF3020);
        S.SetOpacity(0.2f);
        ShowsEveryReading(S, QSize(397, 78), 1, QPointF(0.5, 0.25), 40, 7);
    }
}

// A lean makes each cell's rectangle reach over its neighbour's, so the row
// is one group of fills by their rectangles; split by the columns each cell
// owns in every row, the cells share rectangles and each must still write
// only its own pixels, on a first paint, a new reading and one come back.
TEST(RandomPaint, SlantedRowsShowEveryReading) {
    struct Case {
        int Segments;
        float Slant, DigitGap, SegmentGap;
        bool Points;
        qreal Ratio;
    };
    const Case Cases[] = {
        {7, 10, 6, 1, false, 1},  {16, 10, 6, 1, false, 1.5}, {7, -7.5f, 2, 0.5f, true, 2},
        {14, 30, 1, 2, false, 1}, {7, 20, -3, 1, true, 1.25}, {16, -30, 0.3f, 0, true, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.Segments << " segments, slant " << C.Slant
                                          << ", digit gap " << C.DigitGap << ", ratio " << C.Ratio);
        TSevSeg S(nullptr);
        S.SetSize(401, 83);
        S.SetDigitCount(8);
        S.SetSegmentCount(C.Segments);
        S.SetSlant(C.Slant);
        S.SetDigitSpace(C.DigitGap);
        S.SetCellSpace(C.SegmentGap);
        S.SetCellSize(9);
        S.SetDecimalPoints(C.Points);
        S.SetColorOn(0xE0FF3020);
        S.SetColorOff(0x60203040);
        ShowsEveryReading(S, QSize(403, 85), C.Ratio, QPointF(0.25, 0.5), 12, 11);
        if (HasFailure()) break;
    }
}

// Hundreds of translucent fills on one pixel: the kept look composes them
// exactly and rounds once, where rounding after every fill would stall near
// half coverage. This is the documented rule for stacked fills.
TEST(RandomPaint, StackedTranslucentFillsComposeToTheExactResult) {
    class Stack final : public fw::TControl {
    public:
        using fw::TControl::TControl;
        int Layers = 0;

    protected:
        void Paint() override {
            fw::TCanvas& C = Canvas();
            C.Fill.Color = 0x01000000 | 0x00FF0000; // alpha 1/255
            for (int I = 0; I < Layers; ++I)
                C.FillRect({0, 0, 8, 8}, 0, 0, fw::AllCorners, 1.0f);
        }
    };
    for (const int Layers : {1, 10, 300, 1055}) {
        Stack Control(nullptr);
        Control.SetSize(8, 8);
        Control.Layers = Layers;
        fw::qt::TScreenPainter Screen;
        QImage Image(8, 8, QImage::Format_ARGB32_Premultiplied);
        Image.fill(0);
        {
            QPainter Painter(&Image);
            Screen.Paint(Painter, Control);
        }
        const double Exact = 255 * (1 - std::pow(254.0 / 255.0, Layers));
        EXPECT_NEAR(qAlpha(Image.pixel(4, 4)), Exact, 1) << Layers << " layers";
    }
}

// ---------------------------------------------------------------- far fills

namespace {

// Fills the polygons it is given, as they are.
class Polygons final : public fw::TControl {
public:
    using fw::TControl::TControl;
    std::vector<std::vector<fw::TPointF>> Shapes;
    fw::TAlphaColor Colour = 0xC0204080;

protected:
    void Paint() override {
        fw::TCanvas& C = Canvas();
        C.Fill.Color = Colour;
        for (const auto& P : Shapes)
            C.FillPolygon(P, 1.0f);
    }
};

} // namespace

// Leaning bars whose rectangles overlap their neighbours' are split into
// cells that own their columns of each row. A group whose runs in a row lie
// on both sides of another's (a bridge over a post) owns every column between
// them, so the two must stay one cell: shown apart, the later would write
// over the other.
TEST(FarFills, CellsSplitByRowsNeverWriteOverEachOther) {
    Polygons P(nullptr);
    P.SetSize(460, 40);
    // The post first, so that a cell of its own would be shown before the
    // bridge's.
    P.Shapes.push_back({{10, 11}, {12, 11}, {12, 16}, {10, 16}});
    P.Shapes.push_back({{0, 0}, {2, 0}, {2, 16}, {0, 16}});
    P.Shapes.push_back({{20, 0}, {22, 0}, {22, 16}, {20, 16}});
    P.Shapes.push_back({{0, 0}, {22, 0}, {22, 2}, {0, 2}});
    for (int K = 0; K < 40; ++K) {
        const float X = 24 + 10.0f * float(K);
        P.Shapes.push_back({{X, 30}, {X + 2, 30}, {X + 12, 0}, {X + 10, 0}});
    }
    const QSize Size(460, 40);
    for (const qreal Ratio : {1.0, 1.5})
        for (const bool Opaque : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "ratio " << Ratio << ", opaque " << Opaque);
            fw::qt::TScreenPainter Screen;
            P.Colour = 0xC0204080;
            EXPECT_LE(Worst(PlainPaint(P, Size, Ratio, {0.25, 0.5}, Opaque),
                            ScreenPaint(Screen, P, Size, Ratio, {0.25, 0.5}, Opaque)),
                      Tolerance)
                << "first paint";
            P.Colour = 0xFF30F020;
            Screen.Invalidate();
            EXPECT_LE(Worst(PlainPaint(P, Size, Ratio, {0.25, 0.5}, Opaque),
                            ScreenPaint(Screen, P, Size, Ratio, {0.25, 0.5}, Opaque)),
                      Tolerance)
                << "new colour";
        }
}

// A fill reaching far past the device is cut where it cannot show: inside the
// device it covers the pixels a fill along the same edges, cut short, covers,
// on the plain path and in the kept look. Without the cut Qt rasterises such
// a polygon for minutes.
TEST(FarFills, ShowInsideTheDeviceAsTheSameEdgesCutShort) {
    // Corners 1e9 away still leave the edges' crossings exact to far below a
    // pixel in double precision; at 1e30 only edges along an axis are (the
    // band), the others are drawn where double precision puts them.
    constexpr float Far = 1e9f, Farther = 1e30f;
    struct Case {
        const char* Name;
        std::vector<fw::TPointF> Huge, Near;
    };
    const Case Cases[] = {
        {"half-plane below the diagonal",
         {{-Far, -Far}, {Far, -Far}, {Far, Far}},
         {{-1000, -1000}, {1000, -1000}, {1000, 1000}}},
        {"band across the device",
         {{-Farther, 10.25f}, {Farther, 10.25f}, {Farther, 30.75f}, {-Farther, 30.75f}},
         {{-500, 10.25f}, {500, 10.25f}, {500, 30.75f}, {-500, 30.75f}}},
        {"crossed bow-tie, even-odd",
         {{-Far, -Far}, {Far, Far}, {Far, -Far}, {-Far, Far}},
         {{-2000, -2000}, {2000, 2000}, {2000, -2000}, {-2000, 2000}}},
    };
    for (const Case& K : Cases)
        for (const qreal Ratio : {1.0, 1.5}) {
            Polygons Huge(nullptr), Near(nullptr);
            Huge.SetSize(60, 40);
            Near.SetSize(60, 40);
            Huge.Shapes = {K.Huge};
            Near.Shapes = {K.Near};
            const QSize Size(60, 40);
            const QImage Expected = PlainPaint(Near, Size, Ratio, {0.5, 0.25}, true);
            fw::qt::TScreenPainter Screen;
            EXPECT_LE(Worst(Expected, PlainPaint(Huge, Size, Ratio, {0.5, 0.25}, true)), Tolerance)
                << K.Name << ", plain, ratio " << Ratio;
            EXPECT_LE(Worst(Expected, ScreenPaint(Screen, Huge, Size, Ratio, {0.5, 0.25}, true)),
                      Tolerance)
                << K.Name << ", kept, ratio " << Ratio;
        }
}

// Settings whose shapes reach millions of pixels, or whose cells lie almost
// all off the device, on a 4k-wide target: the paint returns, and the kept
// look still matches the plain one.
TEST(FarFills, ExtremeIndicatorSettingsPaintWhatShows) {
    struct Case {
        const char* Name;
        int Digits;
        float Width, Height, Thickness, SegmentGap, DigitGap;
        qreal Ratio;
    };
    const Case Cases[] = {
        {"cells 1e30 apart", 1000, 90, 80, 10, 2, 1e30f, 1},
        {"cells 1e30 apart, ratio 1.5", 353, 399, 103, 10, 2, 1e30f, 1.5},
        {"segment gap -1e6", 8, 400, 80, 10, -1e6f, 12, 1},
        {"thickness 1e30", 3, 300, 80, 1e30f, 2, 12, 1},
        {"thickness -1e30", 3, 300, 80, -1e30f, 2, 12, 2},
        {"length 1e30", 2, 1e30f, 1e30f, 10, 2, 12, 1},
        {"ten thousand cells, a few on the device", 10000, 1e6f, 100, 3, 1, 1, 1},
    };
    for (const Case& K : Cases) {
        TSevSeg S(nullptr);
        S.SetDigitCount(K.Digits);
        S.SetSize(K.Width, K.Height);
        S.SetCellSize(K.Thickness);
        S.SetCellSpace(K.SegmentGap);
        S.SetDigitSpace(K.DigitGap);
        S.SetValue(-1234567);
        // Unlit segments as strong as lit ones: cells 1e30 apart each reach
        // across the whole device, and hundreds of translucent bars stacked
        // would part the two paints by the documented rounding of stacked
        // fills, which the random tests judge.
        S.SetOpacity(1);
        const QSize Size(3840, 120);
        fw::qt::TScreenPainter Screen;
        const QImage Plain = PlainPaint(S, Size, K.Ratio, {0.5, 0}, true);
        std::string Where;
        EXPECT_LE(Worst(Plain, ScreenPaint(Screen, S, Size, K.Ratio, {0.5, 0}, true), &Where),
                  Tolerance)
            << K.Name << ", at " << Where;
    }
}

// Fills that pile up over the whole device: those hidden under later ones
// (opaque, or under translucent layers deep enough) are left out of both the
// kept look and the plain paint of a turned painter, and what shows is what
// filling every one of them shows.
TEST(FarFills, FillsHiddenUnderLaterOnesAreLeftOutUnseen) {
    class Pile final : public fw::TControl {
    public:
        using fw::TControl::TControl;

    protected:
        void Paint() override {
            fw::TCanvas& C = Canvas();
            constexpr float Far = 1e6f;
            // Beneath: small shapes, a bow-tie far past the device, then an
            // opaque bar over all of it.
            for (int I = 0; I < 12; ++I) {
                C.Fill.Color = 0x80000000u | std::uint32_t(I * 0x123457);
                const float X = float(I * 9), Y = float(I * 5 % 50);
                C.FillRect({X + 0.25f, Y + 0.5f, X + 14, Y + 11}, 0, 0, fw::AllCorners, 0.7f);
            }
            C.Fill.Color = 0x9030C060;
            const fw::TPointF Bow[4] = {{-Far, -Far}, {Far, Far}, {Far, -Far}, {-Far, Far}};
            C.FillPolygon(Bow, 1.0f);
            C.Fill.Color = 0xFF204080;
            const fw::TPointF Bar[4] = {{-Far, -Far}, {Far, -Far}, {Far, Far}, {-Far, Far}};
            C.FillPolygon(Bar, 1.0f);
            // Then translucent layers over all of it, deep enough that what
            // lies beneath cannot show, and a few shapes on top.
            for (int I = 0; I < 24; ++I) {
                C.Fill.Color = 0x80FF8040u ^ std::uint32_t(I * 0x010203);
                const fw::TPointF Slant[4] = {
                    {-Far, -Far}, {Far, -Far + float(I)}, {Far, Far}, {-Far, Far - float(I)}};
                C.FillPolygon(Slant, 1.0f);
            }
            C.Fill.Color = 0xC02060A0;
            C.FillRect({20.25f, 20.5f, 50, 45}, 0, 0, fw::AllCorners, 0.8f);
            const fw::TPointF Tri[3] = {{5.5f, 50}, {60, 3.25f}, {90, 55}};
            C.FillPolygon(Tri, 0.4f);
        }
    } P(nullptr);
    P.SetSize(100, 60);
    const QSize Size(110, 70);
    for (const qreal Ratio : {1.0, 1.5}) {
        fw::qt::TScreenPainter Kept;
        // Translucent layers stack here: the kept look is held to the exact
        // blend of every fill, hidden ones included.
        EXPECT_EQ(Judge(PlainPaint(P, Size, Ratio, {0.5, 0.25}, true),
                        ScreenPaint(Kept, P, Size, Ratio, {0.5, 0.25}, true), P, Ratio, {0.5, 0.25},
                        true),
                  "")
            << "kept, ratio " << Ratio;
        EXPECT_GT(Kept.OwnBytes(), 0u);
        // Turned: painted plainly, what is hidden left out all the same.
        auto Turned = [&](const std::function<void(QPainter&)>& Paint) {
            QImage Image = Background(DeviceSize(Size, Ratio), Ratio, true);
            QPainter Painter(&Image);
            Painter.translate(50, -20);
            Painter.rotate(30);
            Paint(Painter);
            return Image;
        };
        fw::qt::TScreenPainter Plain;
        EXPECT_LE(Worst(Turned([&](QPainter& Painter) {
                            fw::qt::TQtCanvas Canvas(Painter);
                            P.PaintTo(Canvas);
                        }),
                        Turned([&](QPainter& Painter) { Plain.Paint(Painter, P); })),
                  Tolerance)
            << "turned, ratio " << Ratio;
        EXPECT_EQ(Plain.OwnBytes(), 0u);
    }
}

// Rows of 2^31 - 1 cells with gaps and thicknesses of every extreme, on a
// 4k target, through the kept look and plainly: each paint returns (drawing
// every cell would take hours) and the two agree. Which cells a row this
// dense shows is the engine's rule (the top one of each unit of x).
TEST(FarFills, RowsOfAllTheCellsThereArePaintAndReturn) {
    const float Inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        float Width, Thickness, SegmentGap, DigitGap;
    };
    const Case Cases[] = {
        {"default lengths, 3840 wide", 3840, 10, 2, 12},
        {"infinite gaps", 3840, 10, 2, Inf},
        {"minus infinite gaps", 3840, 10, 2, -Inf},
        {"gaps of 1e30", 3840, 10, 2, 1e30f},
        {"segment gap -1e30", 3840, 10, -1e30f, 12},
        {"thickness 1e30", 3840, 1e30f, 2, 12},
        {"1e30 wide", 1e30f, 10, 2, 12},
        {"a pixel wide", 1, 10, 2, 12},
    };
    for (const Case& K : Cases) {
        TSevSeg S(nullptr);
        S.SetDigitCount(INT_MAX);
        S.SetSize(K.Width, 80);
        S.SetCellSize(K.Thickness);
        S.SetCellSpace(K.SegmentGap);
        S.SetDigitSpace(K.DigitGap);
        S.SetValue(-2147483647 - 1);
        // Unlit segments as strong as lit ones: where a dozen cells overlap,
        // translucent ones would part the two paints by the documented
        // rounding of stacked fills, which the random tests judge.
        S.SetOpacity(1);
        const QSize Size(3840, 80);
        fw::qt::TScreenPainter Screen;
        const QImage Kept = ScreenPaint(Screen, S, Size, 1, {0, 0}, true);
        EXPECT_LE(Worst(PlainPaint(S, Size, 1, {0, 0}, true), Kept), Tolerance) << K.Name;
    }
}

// Clipping keeps, at every point inside the rectangle, whether the polygon
// covers it (even-odd), for random polygons of up to eight corners, simple or
// self-crossing, far out or not.
TEST(FarFills, ClippingKeepsEveryInsidePointCoveredOrNot) {
    std::minstd_rand Random(7);
    auto Uniform = [&](double Lo, double Hi) {
        return std::uniform_real_distribution<double>(Lo, Hi)(Random);
    };
    // Even-odd membership by counting crossings of a ray to the right.
    auto Inside = [](const std::vector<fw::qt::TPointF64>& P, double X, double Y) {
        bool In = false;
        for (std::size_t I = 0, J = P.size() - 1; I < P.size(); J = I++)
            if ((P[I].Y > Y) != (P[J].Y > Y) &&
                X < P[J].X + (P[I].X - P[J].X) * ((Y - P[J].Y) / (P[I].Y - P[J].Y)))
                In = !In;
        return In;
    };
    int Differ = 0, Points = 0;
    for (int Round = 0; Round < 2000; ++Round) {
        const double Reach = Round % 3 == 0 ? 1e6 : 100;
        std::vector<fw::qt::TPointF64> Polygon(std::size_t(3 + Round % 6));
        for (auto& P : Polygon)
            P = {Uniform(-Reach, Reach), Uniform(-Reach, Reach)};
        const fw::qt::TRectF64 R{Uniform(-50, 0), Uniform(-50, 0), Uniform(1, 50), Uniform(1, 50)};
        std::array<fw::qt::TPointF64, fw::qt::MaxClippedCorners> Out;
        const int N = fw::qt::ClipPolygon(Polygon, R, Out);
        const std::vector<fw::qt::TPointF64> Clipped(Out.begin(), Out.begin() + std::max(N, 0));
        for (int K = 0; K < 50; ++K) {
            const double X = Uniform(R.Left, R.Right), Y = Uniform(R.Top, R.Bottom);
            const bool Was = Inside(Polygon, X, Y);
            const bool Is = N >= 3 && Inside(Clipped, X, Y);
            Differ += Was != Is;
            ++Points;
        }
    }
    // Points within rounding of an edge may go either way; a few in 100,000.
    EXPECT_LE(Differ, Points / 20000) << Differ << " of " << Points;
}

// ---------------------------------------------------------------- memory

namespace {

struct Indicator {
    TSevSeg Control{nullptr};
    fw::qt::TScreenPainter Screen;
    QImage Image;

    Indicator(QSize Size, int Digits, std::int32_t Value) { Resize(Size, Digits, Value); }
    void Resize(QSize Size, int Digits, std::int32_t Value) {
        Control.SetDigitCount(Digits);
        Control.SetSize(float(Size.width()), float(Size.height()));
        Control.SetValue(Value);
        Image = QImage(Size, QImage::Format_ARGB32_Premultiplied);
        Image.fill(0);
        Screen.Invalidate();
    }
    void Paint() {
        QPainter Painter(&Image);
        Screen.Paint(Painter, Control);
    }
};

} // namespace

// Displays of one look share their cell looks and masks: each further display
// adds its own picture and little else.
TEST(PaintMemory, DisplaysOfOneLookShareTheirCellLooks) {
    const std::size_t Before = TScreenPainter::ProcessBytes();
    std::vector<std::unique_ptr<Indicator>> Displays;
    Displays.push_back(std::make_unique<Indicator>(QSize(404, 80), 8, 12345678));
    Displays.back()->Paint();
    const std::size_t Own = Displays.back()->Screen.OwnBytes();
    EXPECT_GT(Own, 300u * 60u * 4u) << "a display keeps its picture";
    EXPECT_LE(Own, 404u * 80u * 4u + 2048u) << "and little more of its own";
    const std::size_t One = TScreenPainter::ProcessBytes() - Before;
    for (int I = 0; I < 99; ++I) {
        Displays.push_back(std::make_unique<Indicator>(QSize(404, 80), 8, 12345678 + I % 3));
        Displays.back()->Paint();
    }
    const std::size_t Hundred = TScreenPainter::ProcessBytes() - Before;
    EXPECT_LT(Hundred, One + 99 * (Own + 1024))
        << One << " bytes for one display, " << Hundred << " for 100";
}

// What a display keeps goes when it shrinks and when it is released; a
// display too large for the cap is painted plainly, as it looks.
TEST(PaintMemory, KeptLooksFollowTheSizeAndGoWhenReleased) {
    const std::size_t Before = TScreenPainter::ProcessBytes();
    // The scratch image a look is composed in may stay, up to a megabyte.
    constexpr std::size_t Slack = std::size_t(1) << 20;
    {
        Indicator Big(QSize(2800, 2800), 1, 8);
        Big.Paint();
        EXPECT_GT(TScreenPainter::ProcessBytes(), Before + 2000u * 2000u * 4u);
        Big.Resize(QSize(100, 40), 1, 8);
        Big.Paint();
        EXPECT_LT(TScreenPainter::ProcessBytes(), Before + Slack);
        Big.Screen.Release();
        EXPECT_EQ(Big.Screen.OwnBytes(), 0u);
        EXPECT_LE(TScreenPainter::ProcessBytes(), Before + Slack);
    }
    {
        Indicator Huge(QSize(3800, 3800), 1, 8);
        Huge.Paint();
        EXPECT_LE(TScreenPainter::ProcessBytes(), Before + Slack) << "past the cap nothing is kept";
        QImage Plain(Huge.Image.size(), QImage::Format_ARGB32_Premultiplied);
        Plain.fill(0);
        {
            QPainter Painter(&Plain);
            fw::qt::TQtCanvas Canvas(Painter);
            Huge.Control.PaintTo(Canvas);
        }
        EXPECT_EQ(Plain, Huge.Image);
    }
}

namespace {

// Collects what the paint engine logs.
class PaintLog {
public:
    PaintLog() { Previous = qInstallMessageHandler(&PaintLog::Hear); }
    ~PaintLog() {
        qInstallMessageHandler(Previous);
        Heard().clear();
    }
    static std::vector<std::string>& Heard() {
        static std::vector<std::string> Lines;
        return Lines;
    }

private:
    static void Hear(QtMsgType, const QMessageLogContext& Context, const QString& Text) {
        if (Context.category && std::string(Context.category) == "sevensegment.paint")
            Heard().push_back(Text.toStdString());
    }
    QtMessageHandler Previous;
};

// A smaller budget for one test.
struct Budget {
    explicit Budget(std::size_t Bytes) : Was(TScreenPainter::MemoryBudget()) {
        TScreenPainter::SetMemoryBudget(Bytes);
    }
    ~Budget() { TScreenPainter::SetMemoryBudget(Was); }
    std::size_t Was;
};

QImage PlainImage(fw::TControl& Control, QSize Size) {
    QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(0);
    QPainter Painter(&Image);
    fw::qt::TQtCanvas Canvas(Painter);
    Control.PaintTo(Canvas);
    return Image;
}

} // namespace

// One budget for everything the displays keep: past it a display keeps
// nothing and is painted plainly (the log says so, once), a display not
// painted for a while gives its picture to one that is, and the store never
// holds more than the budget. Every display looks as its plain paint does
// throughout.
TEST(PaintMemory, OneBudgetForEverythingKept) {
    ASSERT_EQ(TScreenPainter::ProcessBytes(), 0u) << "no display is left over";
    const Budget Small(360 * 1024);
    const PaintLog Log;
    std::vector<std::unique_ptr<Indicator>> Displays;
    for (int I = 0; I < 8; ++I) {
        Displays.push_back(std::make_unique<Indicator>(QSize(240, 80), 6, 123456 + 1111 * I));
        Displays.back()->Control.SetColorOn(0xFF00C000 + std::uint32_t(I)); // no looks shared
        Displays.back()->Paint();
        EXPECT_LE(TScreenPainter::ProcessBytes(), TScreenPainter::MemoryBudget());
        EXPECT_LE(
            Worst(PlainImage(Displays.back()->Control, QSize(240, 80)), Displays.back()->Image),
            Tolerance)
            << "display " << I;
    }
    int Keeping = 0;
    for (const auto& D : Displays)
        Keeping += D->Screen.OwnBytes() > 0;
    EXPECT_GE(Keeping, 3) << "the budget holds a few pictures";
    EXPECT_LT(Keeping, 8) << "but not all of them";
    const int Plain = 8 - Keeping;
    // Told once for each display that went plain, and not again for its
    // repaints.
    for (int Round = 0; Round < 3; ++Round)
        Displays.back()->Paint();
    EXPECT_EQ(std::count_if(Log.Heard().begin(), Log.Heard().end(),
                            [](const std::string& Line) {
                                return Line.find("painted plainly") != std::string::npos;
                            }),
              Plain);

    // The first display is left unpainted while the last is painted many
    // times: its picture goes to the last, which keeps one from then on.
    ASSERT_GT(Displays.front()->Screen.OwnBytes(), 0u);
    ASSERT_EQ(Displays.back()->Screen.OwnBytes(), 0u);
    for (int Round = 0; Round < 40; ++Round)
        Displays[1]->Paint();
    Displays.back()->Control.SetValue(654321);
    Displays.back()->Screen.Invalidate();
    Displays.back()->Paint();
    EXPECT_GT(Displays.back()->Screen.OwnBytes(), 0u);
    EXPECT_EQ(Displays.front()->Screen.OwnBytes(), 0u);
    EXPECT_LE(TScreenPainter::ProcessBytes(), TScreenPainter::MemoryBudget());
    // Painted again, the first looks as before.
    Displays.front()->Image.fill(0);
    Displays.front()->Paint();
    EXPECT_LE(Worst(PlainImage(Displays.front()->Control, QSize(240, 80)), Displays.front()->Image),
              Tolerance);

    // Everything goes back with the displays.
    Displays.clear();
    EXPECT_EQ(TScreenPainter::ProcessBytes(), 0u);
}

// The form host gives its kept look back when it is hidden.
TEST(PaintMemory, HiddenFormHostKeepsNoLook) {
    const std::size_t Before = TScreenPainter::ProcessBytes();
    TSevSeg S(nullptr);
    S.SetSize(1200, 600);
    S.SetValue(88);
    fw::qt::TControlWidget Host(S);
    Host.show();
    QImage Image(Host.size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(0);
    Host.render(&Image);
    EXPECT_GT(TScreenPainter::ProcessBytes(), Before + 400u * 400u * 4u);
    Host.hide();
    EXPECT_LE(TScreenPainter::ProcessBytes(), Before + (std::size_t(1) << 20));
    // Shown again, it paints as before.
    Host.show();
    QImage Again(Host.size(), QImage::Format_ARGB32_Premultiplied);
    Again.fill(0);
    Host.render(&Again);
    EXPECT_EQ(Image, Again);
}

// ---------------------------------------------------------------- sequences

// A long random sequence of changes to a control on the form host (values,
// lengths far out or not a number, colours, positions, sizes, visibility) at
// random device pixel ratios: every paint returns without a fault (the
// sanitizer build runs this too), and where the lengths are ordinary the host
// shows what filling each polygon shows.
TEST(RandomSequence, FormHostPaintsEveryStep) {
    RandomSettings Random(31337);
    TSevSeg S(nullptr);
    S.SetSize(120, 40);
    fw::qt::TControlWidget Host(S);
    Host.show();
    auto Length = [&](float Lo, float Hi) {
        switch (Random.Integer(0, 24)) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return Random.Chance(0.5) ? std::numeric_limits<float>::infinity() : -1e30f;
        case 2:
            return Random.Chance(0.5) ? 1e30f : -1e6f;
        default:
            return Random.Uniform(Lo, Hi);
        }
    };
    int Compared = 0;
    for (int Step = 0; Step < 1200; ++Step) {
        switch (Random.Integer(0, 9)) {
        case 0:
        case 1:
            S.SetValue(Random.Value());
            break;
        case 2:
            S.SetDigitCount(Random.Chance(0.03) ? Random.Integer(-3, 400) : Random.Integer(1, 16));
            break;
        case 3:
            S.SetCellSize(Length(0, 20));
            S.SetCellSpace(Length(-3, 6));
            break;
        case 4:
            S.SetDigitSpace(Length(-10, 25));
            break;
        case 5:
            S.SetColorOn(Random.Colour());
            S.SetColorOff(Random.Colour());
            S.SetOpacity(Length(-0.5f, 1.5f));
            break;
        case 6:
            S.SetSize(Length(0, 400), Length(0, 120));
            break;
        case 7: {
            const float X = Random.Chance(0.05) ? Length(-1e9f, 1e9f) : Random.Uniform(-5, 40);
            S.Position().SetPoint({X, Random.Uniform(-5, 40)});
            break;
        }
        case 8:
            S.SetVisible(!S.Visible());
            break;
        default:
            S.SetDigitCount(Random.Integer(1, 10));
            S.SetCellSize(Random.Uniform(1, 12));
            S.SetCellSpace(Random.Uniform(0, 3));
            S.SetDigitSpace(Random.Uniform(0, 15));
            S.SetSize(Random.Uniform(20, 300), Random.Uniform(10, 100));
            break;
        }
        const qreal Ratio = Ratios[Random.Integer(0, 3)];
        const bool Opaque = Random.Chance(0.7);
        const QImage Shown = HostRender(Host, Ratio, Opaque);
        auto Ordinary = [](float V) { return std::isfinite(V) && std::abs(V) < 1e4f; };
        if (Step % 3 != 0 || !Ordinary(S.CellSize()) || !Ordinary(S.CellSpace()) ||
            !Ordinary(S.DigitSpace()) || !Ordinary(S.Width()) || !Ordinary(S.Height()) ||
            !Ordinary(S.Position().X()) || S.DigitCount() > 64)
            continue;
        const QPointF Fraction(S.Position().X() - Host.x(), S.Position().Y() - Host.y());
        EXPECT_EQ(Judge(HostExpected(Host, S, Ratio, Opaque), Shown, S, Ratio, Fraction, Opaque),
                  "")
            << "step " << Step << " at ratio " << Ratio;
        ++Compared;
        if (HasFailure()) break;
    }
    EXPECT_GE(Compared, 150);
}

// A display larger than a quarter of a 4k screen keeps one picture, painted
// whole by Qt rather than composed of cell looks that would hardly come
// back: on every step it looks like the plain fill, and it keeps that
// picture alone, until released.
TEST(FarFills, ADisplayLargerThanAQuarterOf4kKeepsOnePicture) {
    TSevSeg S(nullptr);
    S.SetDigitCount(6);
    S.SetSize(1500, 800);
    S.SetCellSize(60);
    S.SetOpacity(0.3f);
    S.SetValue(123456);
    const QSize Size(1502, 802);
    const qreal Ratio = 1.5;
    const QPointF Shift(0.25, 0.5);
    fw::qt::TScreenPainter Screen;
    auto Check = [&](const char* Step) {
        for (const bool Opaque : {true, false})
            EXPECT_EQ(Judge(PlainPaint(S, Size, Ratio, Shift, Opaque),
                            ScreenPaint(Screen, S, Size, Ratio, Shift, Opaque), S, Ratio, Shift,
                            Opaque),
                      "")
                << Step << (Opaque ? ", opaque" : ", translucent") << " background";
    };
    Check("first paint");
    // The picture of what the fills reach, and nothing else.
    const std::size_t Device = std::size_t(4) * 2253 * 1203;
    EXPECT_GT(Screen.OwnBytes(), Device / 2);
    EXPECT_LE(Screen.OwnBytes(), Device);
    S.SetValue(-98765);
    Screen.Invalidate();
    Check("new value");
    S.SetColorOn(0xFF20C040);
    Screen.Invalidate();
    Check("new colour");
    S.SetOpacity(0.8f);
    Screen.Invalidate();
    Check("new opacity");
    Screen.Release();
    EXPECT_EQ(Screen.OwnBytes(), 0u);

    // Fills that each cover the whole picture (bars of lengths far out):
    // every pixel is alike, and one is all that is kept.
    Polygons Over(nullptr);
    Over.SetSize(1500, 800);
    const std::vector<fw::TPointF> Everywhere = {{-1e6f, -1e6f}, {1e6f, -1e6f}, {0, 1e6f}};
    Over.Shapes = {Everywhere, Everywhere, Everywhere};
    Over.Colour = 0x80FF2000;
    fw::qt::TScreenPainter Uniform;
    for (const fw::TAlphaColor Colour : {0x80FF2000u, 0xFF102030u, 0x20FFFFFFu}) {
        Over.Colour = Colour;
        Uniform.Invalidate();
        for (const bool Opaque : {true, false})
            EXPECT_EQ(Judge(PlainPaint(Over, Size, Ratio, Shift, Opaque),
                            ScreenPaint(Uniform, Over, Size, Ratio, Shift, Opaque), Over, Ratio,
                            Shift, Opaque),
                      "")
                << "colour " << std::hex << Colour;
        EXPECT_LT(Uniform.OwnBytes(), 1024u);
    }
}

// Thousands of translucent bars a fraction of a pixel apart, each reaching
// across the device: no tile holds any of their edges wholly, and filling
// them all would take seconds. The paint leaves out fills deep in the pile
// rather than stall, says so once, and shows what the full paint shows but
// along the edges where the pile thins out.
TEST(FarFills, APileTooDeepForAFrameIsThinnedAndSaysSo) {
    PaintLog Log;
    Polygons P(nullptr);
    P.SetSize(1000, 600);
    for (int I = 0; I < 4000; ++I) {
        const float Y = 50 + float(I) * 0.123f;
        P.Shapes.push_back({{-10, Y}, {1010, Y + 0.5f}, {1010, Y + 40}, {-10, Y + 40}});
    }
    const QSize Size(1000, 600);
    fw::qt::TScreenPainter Screen;
    const QImage Plain = PlainPaint(P, Size, 1, {0, 0}, true);
    for (int Paint = 0; Paint < 2; ++Paint) {
        const QImage Thinned = ScreenPaint(Screen, P, Size, 1, {0, 0}, true);
        EXPECT_LT(PixelsBeyond(Plain, Thinned, Tolerance), Plain.width() * Plain.height() / 50)
            << "paint " << Paint;
        Screen.Invalidate();
    }
    const auto Thinning = std::count_if(
        PaintLog::Heard().begin(), PaintLog::Heard().end(),
        [](const std::string& Line) { return Line.find("is thinned") != std::string::npos; });
    EXPECT_EQ(Thinning, 1);
}
