// A fill's polygon as the coverage shader takes it: pieces of at most twelve
// corners whose outlines do not cross themselves, that together cover what
// QPainter fills even-odd and overlap nowhere; and the recording that clips
// the control's fills to the item.

#include "quick/scenegraph/FillPieces.h"
#include "quick/scenegraph/ItemFills.h"

#include "SevenSegment/components/SevenSegment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace fw = SevenSegment::fw;
using SevenSegment::quick::AppendFillPieces;
using SevenSegment::quick::FillPiece;
using SevenSegment::quick::ItemFills;

namespace {

double Cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

std::string Describe(const std::vector<fw::TPointF>& polygon) {
    std::ostringstream out;
    for (const fw::TPointF& p : polygon)
        out << "(" << p.X << ", " << p.Y << ") ";
    return out.str();
}

// Pixels of a 400x400 picture of the plane from -10 to 30 (a tenth a pixel),
// without antialiasing: 1 where the polygon is filled even-odd.
QImage Filled(const std::vector<fw::TPointF>& polygon) {
    QImage image(400, 400, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setTransform(QTransform::fromScale(10, 10).translate(10, 10));
    QPolygonF outline;
    for (const fw::TPointF& p : polygon)
        outline.append(QPointF(p.X, p.Y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(1, 1, 1));
    painter.drawPolygon(outline, Qt::OddEvenFill);
    return image;
}

// The pieces on the same picture, each adding 1 where it covers.
QImage Stacked(const std::vector<FillPiece>& pieces) {
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(QTransform::fromScale(10, 10).translate(10, 10));
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(1, 1, 1, 1));
    for (const FillPiece& p : pieces)
        painter.drawPolygon(p.Corners.data(), p.Count);
    return image;
}

// Shapes far from the ordinary: self-crossing hexagons like a segment's at
// gaps wider than its bar, spikes, straight runs, corners repeated, polygons
// that wind twice.
std::vector<fw::TPointF> RandomPolygon(std::mt19937& random, int round) {
    std::uniform_real_distribution<float> at(0, 20);
    std::uniform_int_distribution<int> count(3, 8);
    std::vector<fw::TPointF> polygon;
    switch (round % 4) {
    case 0: { // a segment's hexagon with random lengths
        const float x0 = at(random), x1 = at(random), y = at(random), t = at(random) - 10;
        const float g = at(random) - 5;
        polygon = {{x0 + g, y}, {x0 + g + t / 2, y - t / 2}, {x1 - g - t / 2, y - t / 2},
                   {x1 - g, y}, {x1 - g - t / 2, y + t / 2}, {x0 + g + t / 2, y + t / 2}};
        break;
    }
    case 1: { // on a coarse grid: straight runs, repeats and spikes
        std::uniform_int_distribution<int> grid(0, 4);
        const int n = count(random);
        for (int i = 0; i < n; ++i)
            polygon.push_back({float(grid(random) * 5), float(grid(random) * 5)});
        break;
    }
    default: {
        const int n = count(random);
        for (int i = 0; i < n; ++i)
            polygon.push_back({at(random), at(random)});
        break;
    }
    }
    return polygon;
}

} // namespace

// Whether segments ab and cd cross at a point inside both.
bool CrossProperly(QPointF a, QPointF b, QPointF c, QPointF d) {
    const double o1 = Cross(b - a, c - a), o2 = Cross(b - a, d - a);
    const double o3 = Cross(d - c, a - c), o4 = Cross(d - c, b - c);
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

TEST(FillPieces, CoverWhatQPainterFillsEvenOddAndOverlapNowhere) {
    std::mt19937 random(20260616);
    for (int round = 0; round < 400; ++round) {
        const std::vector<fw::TPointF> polygon = RandomPolygon(random, round);
        std::vector<FillPiece> pieces;
        AppendFillPieces(polygon, pieces);
        for (const FillPiece& p : pieces) {
            ASSERT_GE(p.Count, 3) << Describe(polygon);
            ASSERT_LE(p.Count, FillPiece::MaxCorners) << Describe(polygon);
            for (int i = 0; i < p.Count; ++i)
                for (int k = i + 2; k < p.Count; ++k) {
                    if (i == 0 && k == p.Count - 1) continue;
                    EXPECT_FALSE(CrossProperly(
                        p.Corners[std::size_t(i)], p.Corners[std::size_t(i + 1)],
                        p.Corners[std::size_t(k)], p.Corners[std::size_t((k + 1) % p.Count)]))
                        << "a piece crosses itself in " << Describe(polygon);
                }
        }
        const QImage filled = Filled(polygon);
        const QImage stacked = Stacked(pieces);
        // Pixels on an edge may go either way; only a run of them is a fault.
        int differ = 0, overlap = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                const int want = qGray(filled.pixel(x, y)) > 0;
                const int got = qAlpha(stacked.pixel(x, y));
                differ += (got > 0) != (want > 0);
                overlap += got > 1;
            }
        EXPECT_LE(differ, 60) << "round " << round << ": " << Describe(polygon);
        EXPECT_LE(overlap, 60) << "round " << round << ": " << Describe(polygon);
    }
}

TEST(FillPieces, TakeAnOutlineThatDoesNotCrossItselfWhole) {
    // A segment's hexagon, one bent inwards, and a convex 12-gon (a hexagon
    // cut at the item's corner): one piece each, as they are.
    std::vector<fw::TPointF> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(
            {float(10 + 8 * std::cos(i * M_PI / 6)), float(10 + 8 * std::sin(i * M_PI / 6))});
    const std::vector<std::vector<fw::TPointF>> outlines = {
        {{0, 5}, {5, 0}, {20, 0}, {25, 5}, {20, 10}, {5, 10}},
        {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}},
        twelve};
    for (const auto& outline : outlines) {
        std::vector<FillPiece> pieces;
        AppendFillPieces(outline, pieces);
        ASSERT_EQ(pieces.size(), 1u) << Describe(outline);
        EXPECT_EQ(pieces[0].Count, int(outline.size())) << Describe(outline);
    }
    // A bowtie: the two triangles that touch where it crosses.
    std::vector<FillPiece> pieces;
    AppendFillPieces(std::vector<fw::TPointF>{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].Count, 3);
    EXPECT_EQ(pieces[1].Count, 3);
}

namespace {

// Records one polygon or rectangle given to it by a test.
class OneFill : public fw::TControl {
public:
    OneFill() : fw::TControl(nullptr) {}
    std::vector<fw::TPointF> Polygon;

protected:
    void Paint() override {
        Canvas().Fill.Color = 0xFF00FF00;
        Canvas().FillPolygon(Polygon, 0.5f);
    }
};

} // namespace

// A fill is kept inside the item, however far its corners lie, and what is
// left of it is the even-odd fill clipped there.
TEST(ItemFills, ClipEveryFillToTheItemInDoublePrecision) {
    struct Case {
        const char* What;
        std::vector<fw::TPointF> Polygon;
    };
    const float far = 1e30f, huge = 3e38f;
    const Case cases[] = {
        {"inside", {{1, 1}, {9, 1}, {9, 9}}},
        {"across the edge", {{-5, 2}, {5, 2}, {5, 8}, {-5, 8}}},
        {"corners 1e30 away", {{-far, -far}, {far, -far}, {0, far}}},
        {"a bar 3e38 long", {{-huge, 4}, {huge, 4}, {huge, 6}, {-huge, 6}}},
        {"crossing itself far out", {{-far, 0}, {far, 10}, {far, 0}, {-far, 10}}},
    };
    for (const Case& c : cases) {
        OneFill control;
        control.SetSize(10, 10);
        control.Polygon = c.Polygon;
        ItemFills fills;
        fills.Record(control, QRectF(0, 0, 10, 10));
        ASSERT_EQ(fills.Fills().size(), 1u) << c.What;
        const ItemFills::Polygon& f = fills.Fills()[0];
        EXPECT_EQ(f.Opacity, 0.5f);
        for (std::uint32_t i = 0; i < f.Count; ++i) {
            const fw::TPointF p = fills.Points()[f.First + i];
            EXPECT_TRUE(p.X >= 0 && p.X <= 10 && p.Y >= 0 && p.Y <= 10)
                << c.What << ": corner at " << p.X << ", " << p.Y;
        }
        // The clipped polygon covers what QPainter covers of the original
        // inside the item (at a tenth of a pixel, in double precision).
        QImage want(100, 100, QImage::Format_Grayscale8), got(100, 100, QImage::Format_Grayscale8);
        want.fill(0), got.fill(0);
        {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            QPolygonF outline;
            for (const fw::TPointF& p : c.Polygon)
                outline.append(QPointF(std::clamp<double>(p.X, -1e7, 1e7),
                                       std::clamp<double>(p.Y, -1e7, 1e7)));
            path.addPolygon(outline);
            QPainter painter(&want);
            painter.scale(10, 10);
            painter.setClipRect(QRectF(0, 0, 10, 10));
            painter.fillPath(path, QColor(1, 1, 1));
        }
        {
            QPolygonF outline;
            for (std::uint32_t i = 0; i < f.Count; ++i)
                outline.append(
                    QPointF(fills.Points()[f.First + i].X, fills.Points()[f.First + i].Y));
            QPainter painter(&got);
            painter.scale(10, 10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(1, 1, 1));
            painter.drawPolygon(outline, Qt::OddEvenFill);
        }
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                differ += (qGray(want.pixel(x, y)) > 0) != (qGray(got.pixel(x, y)) > 0);
        EXPECT_LE(differ, 20) << c.What;
    }
}
