#include "SevenSegment/paint/ScreenPainter.h"
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace fw = SevenSegment::fw;

using SevenSegment::TSeparator;
using SevenSegment::TSevSeg;

namespace {

// The screen painter may differ from filling each polygon straight onto the
// target by antialiasing rounding only.
constexpr int Tolerance = 2;

// Something to composite over: every pixel a different colour, so that a
// paint that replaces what lies beneath instead of blending shows.
QImage Background(QSize DeviceSize, qreal Dpr, bool Opaque = true) {
    QImage Image(DeviceSize, QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QColor C((X * 7) % 256, (Y * 13) % 256, ((X + Y) * 5) % 256,
                           Opaque ? 255 : (X * 3 + Y) % 256);
            Image.setPixel(X, Y, qPremultiply(C.rgba()));
        }
    Image.setDevicePixelRatio(Dpr);
    return Image;
}

using PaintFn = std::function<void(QPainter&)>;

// Paints onto a fresh background of Size logical pixels, origin shifted.
QImage PaintOn(QSize Size, qreal Dpr, QPointF Shift, const PaintFn& Paint, bool Opaque = true) {
    QImage Image =
        Background(QSize(int(std::ceil(Size.width() * Dpr)), int(std::ceil(Size.height() * Dpr))),
                   Dpr, Opaque);
    QPainter Painter(&Image);
    Painter.translate(Shift);
    Paint(Painter);
    return Image;
}

// Today's plain paint: each polygon filled with QPainter, one by one.
PaintFn Plain(fw::TControl& Control) {
    return [&Control](QPainter& P) {
        fw::qt::TQtCanvas Canvas(P);
        Control.PaintTo(Canvas);
    };
}

PaintFn Screen(fw::qt::TScreenPainter& Screen, fw::TControl& Control) {
    return [&](QPainter& P) { Screen.Paint(P, Control); };
}

// The largest difference in any channel of any pixel, and where it is.
std::string Compare(const QImage& Expected, const QImage& Actual, int& Worst) {
    Worst = 0;
    if (Expected.size() != Actual.size()) {
        Worst = INT_MAX;
        return "sizes differ";
    }
    int WX = 0, WY = 0;
    for (int Y = 0; Y < Expected.height(); ++Y)
        for (int X = 0; X < Expected.width(); ++X) {
            const QRgb E = Expected.pixel(X, Y), A = Actual.pixel(X, Y);
            const int D =
                std::max({std::abs(qRed(E) - qRed(A)), std::abs(qGreen(E) - qGreen(A)),
                          std::abs(qBlue(E) - qBlue(A)), std::abs(qAlpha(E) - qAlpha(A))});
            if (D > Worst) Worst = D, WX = X, WY = Y;
        }
    std::ostringstream S;
    S << "worst pixel (" << WX << ", " << WY << "): expected " << std::hex << Expected.pixel(WX, WY)
      << ", got " << Actual.pixel(WX, WY);
    return S.str();
}

::testing::AssertionResult LooksLike(const QImage& Expected, const QImage& Actual) {
    int Worst = 0;
    const std::string Where = Compare(Expected, Actual, Worst);
    if (Worst <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs by " << Worst << ", " << Where;
}

#define EXPECT_LOOKS_LIKE(Expected, Actual) EXPECT_TRUE(LooksLike(Expected, Actual))

struct IndicatorCase {
    const char* Name;
    int Digits;
    float Width, Height;
    float CellSize, CellSpace, DigitSpace;
    std::int32_t Value;
    float Opacity;
    qreal Dpr;
    QPointF Shift;
    fw::TAlphaColor On = 0xFF00FF00, Off = 0xFF008000;
    bool HideZeros = false;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const IndicatorCase& C, std::ostream* Out) {
    *Out << C.Name;
}

void SetUpIndicator(TSevSeg& S, const IndicatorCase& C) {
    S.SetDigitCount(C.Digits);
    S.SetSize(C.Width, C.Height);
    S.SetCellSize(C.CellSize);
    S.SetCellSpace(C.CellSpace);
    S.SetDigitSpace(C.DigitSpace);
    S.SetValue(C.Value);
    S.SetOpacity(C.Opacity);
    S.SetColorOn(C.On);
    S.SetColorOff(C.Off);
    S.SetHideNonsign(C.HideZeros);
}

QSize Canvas(const IndicatorCase& C) {
    return QSize(int(std::ceil(C.Width)) + 2, int(std::ceil(C.Height)) + 2);
}

const IndicatorCase IndicatorCases[] = {
    {"two digits, whole cells", 2, 100, 80, 10, 2, 12, 12, 0.1f, 1, {0, 0}},
    {"half-pixel cells", 8, 400, 80, 10, 2, 12, 12345678, 0.1f, 1, {0, 0}},
    {"half-pixel cells at 2x", 8, 400, 80, 10, 2, 12, 11111111, 0.1f, 2, {0, 0}},
    {"whole cells at 2x, half opaque", 8, 404, 80, 10, 2, 12, -1234567, 0.5f, 2, {0, 0}},
    {"all lit, unlit opaque", 8, 400, 80, 10, 2, 12, 88888888, 1, 1, {0, 0}},
    {"unlit invisible", 4, 190, 60, 8, 2, 10, 17, 0, 1, {0, 0}},
    {"zero gap", 3, 150, 80, 10, 0, 12, 480, 0.1f, 2, {0, 0}},
    {"negative gap, segments overlap", 3, 150, 80, 12, -3, 12, -47, 0.5f, 1, {0, 0}},
    {"cells overlap", 4, 170, 70, 10, 2, -6, 2019, 0.5f, 1, {0, 0}},
    {"fractional shift", 3, 130.3f, 77.7f, 9, 1.5f, 7, -5, 0.1f, 1, {0.5, 0.25}},
    {"fractional shift at 2x", 3, 130.3f, 77.7f, 9, 1.5f, 7, 906, 0.1f, 2, {16.5, 3.75}},
    {"device pixel ratio 1.5", 6, 317, 64, 7, 2, 9, 314159, 0.1f, 1.5, {0.5, 0}},
    {"many digits, blanks", 20, 905, 50, 6, 1, 5, INT_MIN, 0.1f, 1, {0, 0}},
    {"translucent colours",
     5,
     260,
     80,
     10,
     2,
     12,
     90210,
     0.5f,
     1,
     {0, 0},
     0x80FF2000,
     0x400000FF,
     true},
};

class ScreenPainterIndicator : public ::testing::TestWithParam<IndicatorCase> {};

} // namespace

TEST_P(ScreenPainterIndicator, LooksLikeEachPolygonFilledStraightOntoTheTarget) {
    const IndicatorCase& C = GetParam();
    TSevSeg S(nullptr);
    SetUpIndicator(S, C);
    fw::qt::TScreenPainter P;
    const QImage Expected = PaintOn(Canvas(C), C.Dpr, C.Shift, Plain(S));
    EXPECT_LOOKS_LIKE(Expected, PaintOn(Canvas(C), C.Dpr, C.Shift, Screen(P, S)));
    // Again from the kept picture, and over a translucent background.
    EXPECT_LOOKS_LIKE(Expected, PaintOn(Canvas(C), C.Dpr, C.Shift, Screen(P, S)));
    EXPECT_LOOKS_LIKE(PaintOn(Canvas(C), C.Dpr, C.Shift, Plain(S), false),
                      PaintOn(Canvas(C), C.Dpr, C.Shift, Screen(P, S), false));
    // Every other value in turn, each from the picture the last one left.
    // The most negative value has no opposite: it turns to the largest.
    const std::int32_t Opposite = C.Value == INT_MIN ? INT_MAX : -C.Value;
    for (const std::int32_t V : {C.Value / 10, Opposite, 0, C.Value}) {
        S.SetValue(V);
        P.Invalidate();
        EXPECT_LOOKS_LIKE(PaintOn(Canvas(C), C.Dpr, C.Shift, Plain(S)),
                          PaintOn(Canvas(C), C.Dpr, C.Shift, Screen(P, S)))
            << "value " << V;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPainterIndicator, ::testing::ValuesIn(IndicatorCases),
                         [](const ::testing::TestParamInfo<IndicatorCase>& I) {
                             std::string N = I.param.Name;
                             for (char& Ch : N)
                                 if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
                             return N;
                         });

TEST(ScreenPainter, SeparatorLooksLikeItsRectanglesFilledStraightOntoTheTarget) {
    struct Case {
        int Dots;
        bool On;
        float Opacity;
        float Width, Height;
        qreal Dpr;
        QPointF Shift;
    };
    const Case Cases[] = {
        {2, true, 0.1f, 10, 50, 1, {0, 0}},     {2, false, 0.1f, 10, 50, 1, {0, 0}},
        {1, false, 0.5f, 10.5f, 40, 2, {0, 0}}, {2, false, 1, 7.25f, 31, 1, {0.5, 0.5}},
        {2, false, 0.1f, 12, 60, 1.5, {0, 0}},  {2, false, 0, 12, 60, 1, {0, 0}},
    };
    for (const Case& C : Cases) {
        TSeparator S(nullptr);
        S.SetCountDot(C.Dots);
        S.SetIndOn(C.On);
        S.SetOpacity(C.Opacity);
        S.SetSize(C.Width, C.Height);
        fw::qt::TScreenPainter P;
        const QSize Size(int(C.Width) + 2, int(C.Height) + 2);
        EXPECT_LOOKS_LIKE(PaintOn(Size, C.Dpr, C.Shift, Plain(S)),
                          PaintOn(Size, C.Dpr, C.Shift, Screen(P, S)))
            << C.Dots << " dots, on " << C.On << ", dpr " << C.Dpr;
        S.SetIndOn(!C.On);
        P.Invalidate();
        EXPECT_LOOKS_LIKE(PaintOn(Size, C.Dpr, C.Shift, Plain(S)),
                          PaintOn(Size, C.Dpr, C.Shift, Screen(P, S)))
            << C.Dots << " dots, toggled, dpr " << C.Dpr;
    }
}

// The host's own paints, through QWidget::render as Qt paints it: after every
// kind of change, and then again with nothing changed, the widget shows the
// control as it is now, never the picture kept from before.
TEST(ScreenPainter, HostShowsEveryChangeAndKeepsShowingIt) {
    struct Change {
        const char* What;
        std::function<void(TSevSeg&)> Apply;
    };
    const Change Changes[] = {
        {"value", [](TSevSeg& S) { S.SetValue(-42); }},
        {"lit colour", [](TSevSeg& S) { S.SetColorOn(0xFFFF0000); }},
        {"unlit colour", [](TSevSeg& S) { S.SetColorOff(0xFF0000FF); }},
        {"opacity", [](TSevSeg& S) { S.SetOpacity(0.6f); }},
        {"size", [](TSevSeg& S) { S.SetSize(161, 71); }},
        {"fractional shift",
         [](TSevSeg& S) {
             S.Position().SetPoint({16.25f, 8.75f});
         }},
        {"whole-pixel shift",
         [](TSevSeg& S) {
             S.Position().SetPoint({19.5f, 6});
         }},
        {"segment gap", [](TSevSeg& S) { S.SetCellSpace(-2); }},
        {"leading zeros", [](TSevSeg& S) { S.SetHideNonsign(true); }},
    };
    for (const Change& C : Changes) {
        TSevSeg S(nullptr);
        S.SetDigitCount(4);
        S.SetSize(201, 80);
        S.SetValue(1907);
        S.Position().SetPoint({16.5f, 8});
        fw::qt::TControlWidget Host(S);
        auto Rendered = [&] {
            QImage Image = Background(Host.size(), 1);
            Host.render(&Image, QPoint(), QRegion(), QWidget::RenderFlags());
            return Image;
        };
        auto Expected = [&] {
            const QPointF Fraction(S.Position().X() - Host.x(), S.Position().Y() - Host.y());
            return PaintOn(Host.size(), 1, Fraction, Plain(S));
        };
        (void)Rendered();
        C.Apply(S);
        EXPECT_LOOKS_LIKE(Expected(), Rendered()) << C.What;
        EXPECT_LOOKS_LIKE(Expected(), Rendered()) << C.What << ", repainted";
    }
}

// One painter kept across paints onto the same target, moved by fractions of
// a pixel and back: each paint shows the control where it is now, never the
// look kept for the fraction before.
TEST(ScreenPainter, FollowsTheFractionOfItsOrigin) {
    TSevSeg Digits(nullptr);
    Digits.SetSize(150, 60);
    Digits.SetValue(-47);
    Digits.SetOpacity(0.5f);
    TSeparator Colon(nullptr);
    Colon.SetSize(9, 40);
    Colon.SetOpacity(0.5f);
    for (const qreal Dpr : {1.0, 1.5}) {
        fw::qt::TScreenPainter P, Q;
        for (const QPointF Shift : {QPointF(3, 4), QPointF(3.25, 4.5), QPointF(10.75, 4.5),
                                    QPointF(11.75, 5.5), QPointF(3, 4), QPointF(0.1, 0.9)}) {
            const QSize Size(200, 70);
            EXPECT_LOOKS_LIKE(PaintOn(Size, Dpr, Shift, Plain(Digits)),
                              PaintOn(Size, Dpr, Shift, Screen(P, Digits)))
                << "digits at " << Shift.x() << ", " << Shift.y() << ", ratio " << Dpr;
            EXPECT_LOOKS_LIKE(PaintOn(Size, Dpr, Shift, Plain(Colon)),
                              PaintOn(Size, Dpr, Shift, Screen(Q, Colon)))
                << "colon at " << Shift.x() << ", " << Shift.y() << ", ratio " << Dpr;
        }
    }
}

TEST(ScreenPainter, PaintsPlainlyWhatItCannotKeep) {
    TSevSeg S(nullptr);
    S.SetValue(36);
    S.SetSize(100.5f, 80);
    const QSize Size(104, 84);
    // A handler draws what no recording of the control's own fills keeps.
    S.OnPaint = [](fw::TObject*, fw::TCanvas& Canvas, const fw::TRectF&) {
        Canvas.Fill.Color = 0xFFFF00FF;
        Canvas.FillRect({20.5f, 30, 60, 50}, 4, 4, fw::AllCorners, 0.5f);
    };
    fw::qt::TScreenPainter P;
    for (int Round = 0; Round < 2; ++Round)
        EXPECT_EQ(PaintOn(Size, 1, {}, Plain(S)), PaintOn(Size, 1, {}, Screen(P, S)));
    S.OnPaint = nullptr;
    P.Invalidate();
    EXPECT_LOOKS_LIKE(PaintOn(Size, 1, {}, Plain(S)), PaintOn(Size, 1, {}, Screen(P, S)));

    // A control far larger than any picture worth keeping.
    S.SetSize(3e7f, 80);
    P.Invalidate();
    EXPECT_EQ(PaintOn(Size, 1, {}, Plain(S)), PaintOn(Size, 1, {}, Screen(P, S)));
    S.SetSize(100.5f, 80);
    P.Invalidate();

    // More fills in view than a recording is worth: 70,000 of them. (A row
    // of cells no longer gets there: the control draws one cell per unit of
    // x where they crowd.)
    {
        class Crowd final : public fw::TControl {
        public:
            using TControl::TControl;

        protected:
            void Paint() override {
                Canvas().Fill.Color = 0xFF20A040;
                for (int I = 0; I < 70000; ++I) {
                    const float X = float(I % 100), Y = float(I / 100 % 80);
                    Canvas().FillRect({X, Y, X + 0.75f, Y + 0.5f}, 0, 0, fw::AllCorners, 0.25f);
                }
            }
        } Many(nullptr);
        Many.SetSize(100, 80);
        fw::qt::TScreenPainter Q;
        EXPECT_EQ(PaintOn(Size, 1, {}, Plain(Many)), PaintOn(Size, 1, {}, Screen(Q, Many)));
    }

    // A rotated painter.
    auto Rotated = [](const PaintFn& Paint) {
        return [Paint](QPainter& Painter) {
            Painter.rotate(7);
            Paint(Painter);
        };
    };
    EXPECT_EQ(PaintOn(Size, 1, {10, 0}, Rotated(Plain(S))),
              PaintOn(Size, 1, {10, 0}, Rotated(Screen(P, S))));
    // And back to the kept picture.
    EXPECT_LOOKS_LIKE(PaintOn(Size, 2, {}, Plain(S)), PaintOn(Size, 2, {}, Screen(P, S)));
}

TEST(ScreenPainter, LeavesThePainterAsItFoundIt) {
    TSevSeg S(nullptr);
    S.SetValue(59);
    S.SetSize(100.5f, 80);
    const QSize Size(104, 84);
    fw::qt::TScreenPainter P;
    // The painter's opacity holds for every fill, on the plain paint and
    // from the kept picture alike, and the painter is handed back as it was.
    auto Faded = [](const PaintFn& Paint) {
        return [Paint](QPainter& Painter) {
            Painter.setOpacity(0.5);
            Painter.scale(1.5, 1.5);
            const QTransform Before = Painter.worldTransform();
            Paint(Painter);
            EXPECT_EQ(Painter.opacity(), 0.5);
            EXPECT_EQ(Painter.worldTransform(), Before);
        };
    };
    EXPECT_LOOKS_LIKE(PaintOn(Size * 2, 1, {3, 2}, Faded(Plain(S))),
                      PaintOn(Size * 2, 1, {3, 2}, Faded(Screen(P, S))));
}

// The software scene graph paints an item through the screen painter with
// the item's whole transform, its inherited opacity and a clip: the picture
// is kept where the painter only translates and scales uniformly, the rest
// is painted plainly, and either way the result is the plain paint's, the
// painter's opacity and clip included.
TEST(ScreenPainter, HoldsToThePaintersOpacityClipAndTransform) {
    struct Case {
        const char* Name;
        qreal Dpr, Opacity;
        QTransform World;
        QRectF Clip; // in the painter's space after World; empty: none
        bool Kept;
    };
    const Case Cases[] = {
        {"translated", 1, 1, QTransform::fromTranslate(7.25, 3.5), {}, true},
        {"scaled uniformly", 1, 1, QTransform(1.75, 0, 0, 1.75, 4, 2), {}, true},
        {"scaled at ratio 2", 2, 1, QTransform(0.8, 0, 0, 0.8, 0.5, 0), {}, true},
        {"faded", 1, 0.37, QTransform::fromTranslate(2, 2), {}, true},
        {"faded and scaled at ratio 1.5", 1.5, 0.6, QTransform(1.2, 0, 0, 1.2, 1, 0), {}, true},
        {"clipped", 1, 1, QTransform::fromTranslate(3, 1), QRectF(20, 10, 45.5, 30), true},
        {"clipped and faded", 2, 0.5, QTransform(), QRectF(-5, 30, 70, 100), true},
        {"rotated", 1, 1, QTransform().translate(30, 0).rotate(12), {}, false},
        {"rotated, faded, clipped", 1, 0.7, QTransform().translate(30, 0).rotate(-20),
         QRectF(10, 10, 60, 60), false},
        {"scaled unevenly", 1, 1, QTransform::fromScale(1.5, 0.75), {}, false},
        {"mirrored", 1, 1, QTransform(-1, 0, 0, 1, 120, 0), {}, false},
    };
    TSevSeg S(nullptr);
    S.SetDigitCount(3);
    S.SetSize(100.5f, 60);
    S.SetValue(-47);
    S.SetOpacity(0.3f);
    const QSize Size(180, 110);
    for (const Case& C : Cases) {
        fw::qt::TScreenPainter P;
        std::size_t Kept = 0;
        auto Set = [&C](QPainter& Painter) {
            Painter.setOpacity(C.Opacity);
            Painter.setWorldTransform(C.World, true);
            if (!C.Clip.isEmpty()) Painter.setClipRect(C.Clip);
        };
        auto Under = [&](const PaintFn& Paint, bool Measure) {
            return [&, Paint, Measure](QPainter& Painter) {
                Set(Painter);
                Paint(Painter);
                if (Measure) Kept = P.OwnBytes();
            };
        };
        const QImage Expected = PaintOn(Size, C.Dpr, {}, Under(Plain(S), false));
        EXPECT_LOOKS_LIKE(Expected, PaintOn(Size, C.Dpr, {}, Under(Screen(P, S), true))) << C.Name;
        EXPECT_EQ(Kept > 0, C.Kept) << C.Name << ": " << Kept << " bytes kept";
        // Again, from the picture where one is kept.
        EXPECT_LOOKS_LIKE(Expected, PaintOn(Size, C.Dpr, {}, Under(Screen(P, S), false)))
            << C.Name << ", repainted";
        if (C.Opacity != 1) {
            // The opacity is no rounding matter: the paint at full opacity
            // differs.
            const Case Full{C.Name, C.Dpr, 1, C.World, C.Clip, C.Kept};
            auto AtFull = [&](QPainter& Painter) {
                Painter.setWorldTransform(Full.World, true);
                if (!Full.Clip.isEmpty()) Painter.setClipRect(Full.Clip);
                P.Paint(Painter, S);
            };
            EXPECT_FALSE(LooksLike(Expected, PaintOn(Size, C.Dpr, {}, AtFull))) << C.Name;
        }
        if (!C.Clip.isEmpty()) {
            // Outside the clip the background is untouched, to the bit.
            const QImage Shown = PaintOn(Size, C.Dpr, {}, Under(Screen(P, S), false));
            const QImage Under = Background(Shown.size(), C.Dpr);
            const QRect Inside =
                (C.World * QTransform::fromScale(C.Dpr, C.Dpr)).mapRect(C.Clip).toAlignedRect();
            for (int Y = 0; Y < Shown.height(); ++Y)
                for (int X = 0; X < Shown.width(); ++X)
                    if (!Inside.contains(X, Y) && Shown.pixel(X, Y) != Under.pixel(X, Y)) {
                        ADD_FAILURE() << C.Name << ": (" << X << ", " << Y << ") outside the clip";
                        Y = Shown.height();
                        break;
                    }
        }
    }
}
