#include "SevenSegment/paint/ScreenPainter.h"

#include "SevenSegment/framework/core/Events.h"

#include <QPaintEngine>
#include <QTransform>

#include <cmath>

namespace SevenSegment::fw::qt {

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

// One recording buffer for every painter of a thread: displays keep no
// recording of their own between paints, and steady painting reuses it.
std::vector<TRecordedFill>& RecordingBuffer() {
    thread_local std::vector<TRecordedFill> Fills;
    return Fills;
}

// A recording far larger than usual is not kept for the next one.
void TrimRecordingBuffer() {
    std::vector<TRecordedFill>& Fills = RecordingBuffer();
    if (Fills.capacity() > 4096) std::vector<TRecordedFill>().swap(Fills);
}

} // namespace

void TScreenPainter::Paint(QPainter& APainter, TControl& AControl) {
    const QPaintEngine* Engine = APainter.paintEngine();
    const QTransform Device = APainter.deviceTransform();
    TPaintCache::TPlacement Placement = PlacementOf(Device);
    const bool Cacheable = Placement.Scale > 0 && !AControl.OnPaint && Engine &&
                           Engine->type() == QPaintEngine::Raster &&
                           APainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!Cacheable) {
        PaintPlain(APainter, AControl);
        return;
    }
    // What can show, in device pixels from the origin's whole pixel; the
    // recording leaves out what lies wholly outside.
    const TRectF64 Visible = VisibleRect(APainter);
    const bool Bounded = std::isfinite(Visible.Left) && std::isfinite(Visible.Right) &&
                         std::isfinite(Visible.Top) && std::isfinite(Visible.Bottom);
    if (Bounded) {
        // The device's own pixels, not a pixel more: the looks keep nothing
        // that cannot show. The way there and back through the control's
        // space may miss a whole pixel by a rounding error; that is forgiven.
        const TRectF64 Exact = VisibleRect(APainter, -1);
        const double S = Placement.Scale, X = std::floor(Device.dx()), Y = std::floor(Device.dy());
        constexpr double Slack = 1e-6;
        Placement.VisibleLeft = std::floor(S * Exact.Left + Device.dx() + Slack) - X;
        Placement.VisibleTop = std::floor(S * Exact.Top + Device.dy() + Slack) - Y;
        Placement.VisibleRight = std::ceil(S * Exact.Right + Device.dx() - Slack) - X;
        Placement.VisibleBottom = std::ceil(S * Exact.Bottom + Device.dy() - Slack) - Y;
    }
    if (FInvalid || !FCache.Holds(Placement)) {
        std::vector<TRecordedFill>& Fills = RecordingBuffer();
        TFillRecorder Recorder(Fills);
        if (Bounded)
            Recorder.SetVisibleArea(
                {static_cast<float>(Visible.Left), static_cast<float>(Visible.Top),
                 static_cast<float>(Visible.Right), static_cast<float>(Visible.Bottom)});
        bool Completed = false;
        Dispatch([&] {
            AControl.PaintTo(Recorder);
            Completed = true;
        });
        const bool Kept = Recorder.Supported() && FCache.Update(Fills, Placement);
        TrimRecordingBuffer();
        if (!Kept) {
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
    // The kept look no longer shows what is on screen, and holds memory for
    // nothing.
    FCache.Release();
    FInvalid = true;
    TQtCanvas Canvas(APainter, &FBrushes);
    Dispatch([&] { AControl.PaintTo(Canvas); });
}

void TScreenPainter::Invalidate() {
    FInvalid = true;
}

void TScreenPainter::Release() {
    FCache.Release();
    FInvalid = true;
}

} // namespace SevenSegment::fw::qt
