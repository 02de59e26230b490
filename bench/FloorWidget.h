#pragma once

#include "framework/core/Control.h"

#include <QBrush>
#include <QPointF>
#include <QWidget>

#include <array>
#include <vector>

namespace bench {

// The least a plain QWidget can do to show the same picture as a control: the
// polygons of one paint of that control, recorded once when the widget is
// made, filled in its paintEvent with an antialiased QPainter, no pen, the
// same colours and opacities, one drawPolygon each, and nothing else. What a
// host widget spends beyond this is the cost of our framework layer.
class FloorWidget final : public QWidget {
public:
    explicit FloorWidget(fw::TControl& Control, QWidget* Parent = nullptr);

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
};

} // namespace bench
