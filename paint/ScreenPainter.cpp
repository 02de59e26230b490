#include "SevenSegment/paint/ScreenPainter.h"

#include "SevenSegment/framework/core/Events.h"

#include <QPaintEngine>
#include <QTransform>

#include <cmath>

namespace fw::qt {

namespace {

// The placement of the control's origin on the device when the painter maps
// it by a uniform scale and a shift alone; Scale stays 0 otherwise.
TPaintCache::TPlacement PlacementOf(const QTransform& T) {
    const bool Simple = T.m12() == 0 && T.m21() == 0 && T.m13() == 0 && T.m23() == 0 &&
                        T.m33() == 1 && T.m11() == T.m22() && T.m11() > 0 &&
                        std::isfinite(T.m11()) && std::isfinite(T.dx()) && std::isfinite(T.dy());
    if (!Simple) return {};
    return {T.m11(), T.dx() - std::floor(T.dx()), T.dy() - std::floor(T.dy())};
}

} // namespace

void TScreenPainter::Paint(QPainter& APainter, TControl& AControl) {
    const QPaintEngine* Engine = APainter.paintEngine();
    const QTransform Device = APainter.deviceTransform();
    const TPaintCache::TPlacement Placement = PlacementOf(Device);
    const bool Cacheable = Placement.Scale > 0 && !AControl.OnPaint && Engine &&
                           Engine->type() == QPaintEngine::Raster &&
                           APainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!Cacheable) {
        PaintPlain(APainter, AControl);
        return;
    }
    if (FInvalid || !FCache.Holds(Placement)) {
        TFillRecorder Recorder(FFills);
        bool Completed = false;
        Dispatch([&] {
            AControl.PaintTo(Recorder);
            Completed = true;
        });
        if (!Recorder.Supported() || !FCache.Update(FFills, Placement)) {
            PaintPlain(APainter, AControl);
            return;
        }
        // A paint cut short by an error is shown as far as it went, and tried
        // again next time, as a plain paint would be.
        FInvalid = !Completed;
    }
    FCache.Draw(APainter, std::floor(Device.dx()), std::floor(Device.dy()));
}

void TScreenPainter::PaintPlain(QPainter& APainter, TControl& AControl) {
    // The picture no longer shows what is on screen.
    FCache.Clear();
    FInvalid = true;
    TQtCanvas Canvas(APainter, &FBrushes);
    Dispatch([&] { AControl.PaintTo(Canvas); });
}

void TScreenPainter::Invalidate() {
    FInvalid = true;
}

} // namespace fw::qt
