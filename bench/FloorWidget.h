#pragma once

#include "SevenSegment/framework/core/Control.h"

#include <QBrush>
#include <QPointF>
#include <QWidget>

#include <array>
#include <vector>

namespace fw = SevenSegment::fw;

namespace bench {

// The least a plain QWidget can do to show the same picture as a control: the
// polygons of one paint of that control, recorded when the widget is made and
// again by Take, filled in its paintEvent with an antialiased QPainter, no
// pen, the same colours and opacities, one drawPolygon each, and nothing
// else. It is the plain per-polygon paint without our framework around it:
// a reference for what caching in our host buys, not a bound.
class FloorWidget final : public QWidget {
public:
    explicit FloorWidget(fw::TControl& Control, QWidget* Parent = nullptr);

    // Shows the control's current polygons from the next paint on. Storage is
    // reused, so taking a new value of the same size allocates nothing.
    void Take(fw::TControl& Control);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    struct Polygon {
        std::array<QPointF, 6> Points;
        int Count = 0;
        std::size_t Brush = 0;
        qreal Opacity = 1;
    };
    std::vector<Polygon> FPolygons;
    std::vector<QBrush> FBrushes;
    std::vector<fw::TAlphaColor> FColors;
};

} // namespace bench
