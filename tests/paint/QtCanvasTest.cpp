/*
 * Checks the canvas that paints through a QPainter by drawing on small white images and reading
 * pixels back. Blank and Draw supply the image and canvas, and OverWhite works out the expected
 * blend for a translucent fill. The tests cover colours, opacity, shapes that are not finite, the
 * painter's state afterwards and a brush cache shared between canvases. The last test paints an
 * indicator with extreme lengths twice, once on a recording canvas to learn its fills and once on
 * an image.
 */
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/paint/QtCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace fw = SevenSegment::fw;

using fw::qt::TQtCanvas;

namespace {

QImage Blank(int W, int H) {
    QImage Image(W, H, QImage::Format_ARGB32_Premultiplied);
    // The white is opaque, so a pixel nothing was drawn on reads 0xFFFFFFFF.
    Image.fill(Qt::white);
    return Image;
}

template <class F> QImage Draw(int W, int H, F&& Body) {
    QImage Image = Blank(W, H);
    QPainter Painter(&Image);
    TQtCanvas Canvas(Painter);
    Body(Canvas);
    return Image;
}

// Expected channel of `Color` at `Opacity` over white.
int OverWhite(int Channel, float Opacity) {
    // For example, 0x80 at 0.1 gives 128 * 0.1 + 255 * 0.9 = 242.3, so 242.
    return int(std::lround(Channel * Opacity + 255 * (1 - Opacity)));
}

} // namespace

TEST(QtCanvas, IndicatorPixelsShowLitAndFaintUnlitSegments) {
    SevenSegment::TSevSeg S(nullptr);
    S.SetWidth(100);
    S.SetColorOn(0xFF244024);
    S.SetValue(1); // cells "0" and "1"
    const QImage Image = Draw(100, 80, [&](TQtCanvas& C) { S.PaintTo(C); });

    // Second cell (x from 56): the right bars are lit, the middle bar is not.
    EXPECT_EQ(Image.pixel(56 + 39, 20), 0xFF244024u);
    const QColor Middle = Image.pixelColor(56 + 22, 40);
    // One step either way is allowed, since Qt's blending may round differently from OverWhite.
    EXPECT_NEAR(Middle.red(), OverWhite(0x00, 0.1f), 1);
    EXPECT_NEAR(Middle.green(), OverWhite(0x80, 0.1f), 1);
    EXPECT_NEAR(Middle.blue(), OverWhite(0x00, 0.1f), 1);
    // A gap between two segments stays background.
    EXPECT_EQ(Image.pixel(5, 40), 0xFFFFFFFFu);
}

TEST(QtCanvas, RectangleCoversTheSameAreaWhicheverWayRound) {
    auto Fill = [](fw::TRectF R) {
        return Draw(20, 20, [&](TQtCanvas& C) {
            C.Fill.Color = 0xFF00FF00;
            C.FillRect(R, 0, 0, fw::AllCorners, 1.0f);
        });
    };
    const QImage Down = Fill({2, 3, 12, 15});
    // Top and bottom are swapped here, so the height is negative; the fill must still cover rows 3
    // to 15.
    const QImage Up = Fill({2, 15, 12, 3});
    EXPECT_EQ(Down, Up);
    EXPECT_EQ(Down.pixel(7, 9), 0xFF00FF00u);
    EXPECT_EQ(Down.pixel(7, 17), 0xFFFFFFFFu);
}

TEST(QtCanvas, OpacityAndBrushKindAreHonoured) {
    const QImage Image = Draw(10, 30, [](TQtCanvas& C) {
        C.Fill.Color = 0xFF000000;
        C.FillRect({0, 0, 10, 10}, 0, 0, fw::AllCorners, 0.5f);
        C.FillRect({0, 10, 10, 20}, 0, 0, fw::AllCorners, 7.0f); // taken as 1
        // The brush kind stays set for later fills, so this case comes last.
        C.Fill.Kind = fw::TBrushKind::None;
        C.FillRect({0, 20, 10, 30}, 0, 0, fw::AllCorners, 1.0f);
    });
    EXPECT_NEAR(qRed(Image.pixel(5, 5)), 128, 1);
    EXPECT_EQ(Image.pixel(5, 15), 0xFF000000u);
    EXPECT_EQ(Image.pixel(5, 25), 0xFFFFFFFFu);
}

TEST(QtCanvas, DegenerateInputDrawsNothingOrWhatFitsAndNeverFails) {
    const float NaN = std::nanf("");
    const fw::TPointF Bad[] = {{0, 0}, {NaN, 5}, {5, 5}};
    const fw::TPointF Huge[] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}};
    const fw::TPointF Line[] = {{0, 0}, {5, 5}};
    // The calls in red have a NaN vertex, only two corners, an infinite side or a NaN opacity, and
    // each must simply return. The blue polygon is huge but finite, so it must still cover the
    // image.
    const QImage Image = Draw(10, 10, [&](TQtCanvas& C) {
        C.Fill.Color = 0xFFFF0000;
        C.FillPolygon(Bad, 1);
        C.FillPolygon(Line, 1);
        C.FillRect({0, 0, INFINITY, 5}, 0, 0, fw::AllCorners, 1);
        C.FillPolygon(Bad, NaN);
        C.Fill.Color = 0xFF0000FF;
        C.FillPolygon(Huge, 1);
    });
    EXPECT_EQ(Image.pixel(5, 5), 0xFF0000FFu);
}

TEST(QtCanvas, HandsThePainterBackAsItWas) {
    QImage Image = Blank(4, 4);
    QPainter Painter(&Image);
    Painter.setOpacity(0.7);
    Painter.setBrush(Qt::red);
    {
        // The inner scope ends the canvas before the checks, because its destructor puts the
        // painter's state back.
        TQtCanvas Canvas(Painter);
        Canvas.Fill.Color = 0xFF00FF00;
        Canvas.FillRect({0, 0, 2, 2}, 0, 0, fw::AllCorners, 0.2f);
    }
    EXPECT_EQ(Painter.opacity(), 0.7);
    EXPECT_EQ(Painter.brush().color(), QColor(Qt::red));
    // The hint was never set on this painter, so finding it on would mean the canvas had left its
    // own setting behind.
    EXPECT_FALSE(Painter.testRenderHint(QPainter::Antialiasing));
}

TEST(QtCanvas, ALentBrushCacheKeepsEveryColourRightBeyondItsSize) {
    // The cache lives outside the loop, so the second paint starts with what the first left in it.
    // A brush returned for the wrong colour would show there.
    fw::qt::TQtBrushCache Cache;
    for (int Paint = 0; Paint < 2; ++Paint) {
        QImage Image = Blank(12, 1);
        QPainter Painter(&Image);
        {
            TQtCanvas Canvas(Painter, &Cache);
            for (int I = 0; I < 12; ++I) {
                // Red rises by 20 as blue falls by 20, giving twelve different colours; I = 3 is
                // 0xFF3C00C3.
                Canvas.Fill.Color = 0xFF000000u | unsigned(I * 20) << 16 | unsigned(255 - I * 20);
                Canvas.FillRect({float(I), 0, float(I + 1), 1}, 0, 0, fw::AllCorners, 1);
            }
        }
        // The painter is still in scope, so it is ended by hand before the pixels are read.
        Painter.end();
        for (int I = 0; I < 12; ++I)
            EXPECT_EQ(Image.pixel(I, 0), 0xFF000000u | unsigned(I * 20) << 16 | unsigned(255 - I * 20))
                << "paint " << Paint << ", colour " << I;
    }
}

TEST(QtCanvas, AnyIndicatorSettingPaintsWithoutFailing) {
    // Whatever the geometry becomes, a paint returns; and where no fill has a
    // finite shape (the canvas contract: such a fill draws nothing), the image
    // is left exactly as it was.
    const QImage Untouched = Blank(100, 80);
    const float Odd[] = {0, -1, -1e30f, 1e30f, 3e38f, INFINITY, -INFINITY, std::nanf("")};
    int Blanks = 0;
    for (float V : Odd) {
        for (int Which = 0; Which < 4; ++Which) {
            SevenSegment::TSevSeg S(nullptr);
            // "-2147483648" has 11 characters, one for each of the 11 cells.
            S.SetValue(INT_MIN);
            S.SetDigitCount(11);
            switch (Which) {
            case 0: S.SetCellSize(V); break;
            case 1: S.SetCellSpace(V); break;
            case 2: S.SetDigitSpace(V); break;
            case 3: S.SetSize(V, V); break;
            }
            testing_support::RecordingCanvas Recorded;
            S.PaintTo(Recorded);
            // An empty list would make all_of below true without a single fill having been looked
            // at.
            ASSERT_FALSE(Recorded.Fills.empty()) << Which << " " << V;
            // A fill has no finite shape as soon as one coordinate of one vertex is infinite or
            // NaN. The image must stay blank only if that holds for all the fills; otherwise the
            // test asks just that the paint returns.
            const bool NoneFinite =
                std::all_of(Recorded.Fills.begin(), Recorded.Fills.end(), [](const auto& F) {
                    return std::any_of(F.Points.begin(), F.Points.end(), [](fw::TPointF P) {
                        return !std::isfinite(P.X) || !std::isfinite(P.Y);
                    });
                });
            const QImage Image = Draw(100, 80, [&](TQtCanvas& C) { S.PaintTo(C); });
            if (NoneFinite) {
                ++Blanks;
                EXPECT_TRUE(Image == Untouched) << "setting " << Which << " to " << V;
            }
        }
    }
    // Infinite and NaN cell sizes leave no vertex finite, so the check above
    // has run.
    EXPECT_GE(Blanks, 3);
}
