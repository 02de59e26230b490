#include "FloorWidget.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace fw = SevenSegment::fw;

namespace bench {

namespace {

// Keeps each polygon fill of a paint with the brush colour and opacity it got.
class Recorder final : public fw::TCanvas {
public:
    struct Fill {
        std::array<fw::TPointF, 6> Points{};
        std::size_t Count = 0;
        fw::TAlphaColor Color = 0;
        float Opacity = 0;
    };
    explicit Recorder(std::vector<Fill>& Into) : Fills(Into) { Fills.clear(); }
    std::vector<Fill>& Fills;

    void FillPolygon(fw::TPolygonView Points, float AOpacity) override {
        if (Points.size() > 6) throw std::invalid_argument("floor: more than six corners");
        Fill F;
        std::copy(Points.begin(), Points.end(), F.Points.begin());
        F.Count = Points.size();
        F.Color = TCanvas::Fill.Color;
        F.Opacity = AOpacity;
        Fills.push_back(F);
    }
    void FillRect(const fw::TRectF&, float, float, fw::TCorners, float, fw::TCornerType) override {
        throw std::invalid_argument("floor: only polygons are recorded");
    }
};

} // namespace

FloorWidget::FloorWidget(fw::TControl& Control, QWidget* Parent) : QWidget(Parent) {
    setGeometry(0, 0, static_cast<int>(Control.Width()), static_cast<int>(Control.Height()));
    Take(Control);
}

void FloorWidget::Take(fw::TControl& Control) {
    static thread_local std::vector<Recorder::Fill> Fills;
    Recorder R(Fills);
    Control.PaintTo(R);
    FPolygons.clear();
    for (const Recorder::Fill& F : R.Fills) {
        Polygon P;
        for (std::size_t I = 0; I < F.Count; ++I)
            P.Points[I] = QPointF(F.Points[I].X, F.Points[I].Y);
        P.Count = static_cast<int>(F.Count);
        auto It = std::find(FColors.begin(), FColors.end(), F.Color);
        if (It == FColors.end()) {
            FColors.push_back(F.Color);
            FBrushes.emplace_back(QColor::fromRgba(F.Color));
            It = FColors.end() - 1;
        }
        P.Brush = static_cast<std::size_t>(It - FColors.begin());
        // The same opacity as our canvas gives the painter.
        P.Opacity = std::min(F.Opacity, 1.0f);
        FPolygons.push_back(P);
    }
    update();
}

void FloorWidget::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(Qt::NoPen);
    // Opacity and brush change only when a polygon needs other ones, as our
    // canvas does: the floor is the leanest use of QPainter, not a strawman.
    qreal Opacity = -1;
    std::size_t Brush = FBrushes.size();
    for (const Polygon& P : FPolygons) {
        if (P.Opacity != Opacity) Painter.setOpacity(Opacity = P.Opacity);
        if (P.Brush != Brush) Painter.setBrush(FBrushes[Brush = P.Brush]);
        Painter.drawPolygon(P.Points.data(), P.Count, Qt::OddEvenFill);
    }
}

} // namespace bench
