#include <components/SevenSegment.h>
#include <framework/qt/QtCanvas.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

// Remembers the polygons it is asked to fill.
class ListCanvas : public fw::TCanvas {
public:
    std::vector<std::vector<fw::TPointF>> Polygons;
    void FillPolygon(fw::TPolygonView Points, float) override {
        Polygons.emplace_back(Points.begin(), Points.end());
    }
    void FillRect(const fw::TRectF&, float, float, fw::TCorners, float, fw::TCornerType) override {}
};

int main() {
    SevenSegment::TSevSeg Indicator(nullptr);
    Indicator.SetWidth(100);
    ListCanvas Canvas;
    Indicator.PaintTo(Canvas);

    const fw::TPointF Top[6] = {{3.2071068f, 1.7928925f}, {5, 0},           {39, 0},
                                {40.792892f, 1.7928925f}, {32.585785f, 10}, {11.414213f, 10}};
    if (Canvas.Polygons.size() != 14) return std::puts("consumer: wrong number of fills"), 1;
    for (int I = 0; I < 6; ++I)
        if (!(Canvas.Polygons[0][I] == Top[I])) return std::puts("consumer: vertex differs"), 1;

    // The Qt backend links too.
    QImage Image(100, 80, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    fw::qt::TQtCanvas QtCanvas(Painter);
    Indicator.PaintTo(QtCanvas);

    std::puts("consumer: exact vertices received");
    return 0;
}
