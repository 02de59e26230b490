// The screen painter: chooses between the kept look and a plain paint, and
// records a control's fills for the kept look.

#include "SevenSegment/paint/ScreenPainter.h"

#include "Occlusion_p.h"
#include "PaintCache_p.h"
#include "PaintLog_p.h"
#include "QtCanvas_p.h"

#include "SevenSegment/framework/core/Events.h"
#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <QPaintEngine>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SevenSegment::fw::qt {

namespace {

// Why a control is painted plainly, for the log.
enum class TPlain : std::uint8_t { No, Handler, Engine, Transform, Composition, Fills, Memory };

const char* Why(TPlain Reason) {
    switch (Reason) {
    case TPlain::No:
        return "";
    case TPlain::Handler:
        return "an OnPaint handler may draw what no recording keeps";
    case TPlain::Engine:
        return "the paint engine is not Qt's raster engine";
    case TPlain::Transform:
        return "the painter does more than translate and scale uniformly";
    case TPlain::Composition:
        return "the painter's composition mode is not SourceOver";
    case TPlain::Fills:
        return "a fill the kept look cannot take, or too many fills";
    case TPlain::Memory:
        return "the paint engine's memory budget has no room for its look";
    }
    return "";
}

// The control as the log names it.
const char* Label(const TControl& AControl) {
    return AControl.Name().empty() ? "A control" : AControl.Name().c_str();
}

// The placement of the control's origin on the device when the painter maps
// it by a uniform scale and a shift alone; Scale stays 0 otherwise.
TPlacement PlacementOf(const QTransform& T) {
    const bool Simple = T.m12() == 0 && T.m21() == 0 && T.m13() == 0 && T.m23() == 0 &&
                        T.m33() == 1 && T.m11() == T.m22() && T.m11() > 0 &&
                        std::isfinite(T.m11()) && std::isfinite(T.dx()) && std::isfinite(T.dy());
    if (!Simple) return {};
    TPlacement P;
    P.Scale = T.m11();
    P.FractionX = T.dx() - std::floor(T.dx());
    P.FractionY = T.dy() - std::floor(T.dy());
    return P;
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

// The device: in the painter's local space (Visible), and in device pixels
// from the origin's whole pixel (P). Its clip is left out: the look is kept
// for the whole device, and a blit holds to any clip.
void Bound(QPainter& APainter, const QTransform& Device, TPlacement& P, TRectF64& Visible) {
    // What can show; the recording leaves out what lies wholly outside.
    Visible = DeviceRect(APainter, 0, false);
    const bool Bounded = std::isfinite(Visible.Left) && std::isfinite(Visible.Right) &&
                         std::isfinite(Visible.Top) && std::isfinite(Visible.Bottom);
    if (!Bounded) return;
    // The device's own pixels, not a pixel more: the looks keep nothing that
    // cannot show. The way there and back through the control's space may
    // miss a whole pixel by a rounding error; that is forgiven.
    const TRectF64 Exact = DeviceRect(APainter, -1, false);
    const double S = P.Scale, X = std::floor(Device.dx()), Y = std::floor(Device.dy());
    constexpr double Slack = 1e-6;
    P.VisibleLeft = std::floor(S * Exact.Left + Device.dx() + Slack) - X;
    P.VisibleTop = std::floor(S * Exact.Top + Device.dy() + Slack) - Y;
    P.VisibleRight = std::ceil(S * Exact.Right + Device.dx() - Slack) - X;
    P.VisibleBottom = std::ceil(S * Exact.Bottom + Device.dy() - Slack) - Y;
}

} // namespace

// Hidden, though its class is exported: nothing of it is API.
struct Q_DECL_HIDDEN TScreenPainter::Private {
    // Outlives each paint's canvas, so that repainting makes no brushes.
    TQtBrushCache Brushes;
    TPaintCache Cache;
    bool Invalid = true;
    TPlain Plain = TPlain::No; // why the last paint was plain, for the log
    bool Thinned = false;      // whether the last paint thinned a pile of fills, for the log
    std::uint64_t TriedAt = 0; // the paint count when a look was last asked for
    // The device as the last paint found it: a repaint onto the same device
    // under the same transforms measures nothing again.
    struct TDeviceSeen {
        const QPaintDevice* Device = nullptr;
        int Width = 0, Height = 0;
        qreal Ratio = 0;
        QTransform ToDevice, World;
        TPlacement Placement;
        TRectF64 Visible;
    } Seen;

    void Measure(QPainter& APainter, const QTransform& Device, TPlacement& P, TRectF64& Visible) {
        const QPaintDevice* Target = APainter.device();
        const QTransform& World = APainter.worldTransform();
        if (Target && Target == Seen.Device && Target->width() == Seen.Width &&
            Target->height() == Seen.Height && Target->devicePixelRatioF() == Seen.Ratio &&
            Device == Seen.ToDevice && World == Seen.World) {
            const double Opacity = P.Opacity;
            P = Seen.Placement;
            P.Opacity = Opacity;
            Visible = Seen.Visible;
            return;
        }
        Bound(APainter, Device, P, Visible);
        Seen = {Target,
                Target ? Target->width() : 0,
                Target ? Target->height() : 0,
                Target ? Target->devicePixelRatioF() : 0,
                Device,
                World,
                P,
                Visible};
    }

    // Told once a change: a display stays plain paint after paint.
    void Log(TControl& AControl, TPlain Reason) {
        if (Reason != Plain && Reason == TPlain::Memory)
            qCInfo(
                lcPaint, "%s is painted plainly: %s (it needs %lld bytes; %lld of %lld are kept)",
                Label(AControl), Why(Reason), static_cast<long long>(Cache.Needed()),
                static_cast<long long>(Store().Kept()), static_cast<long long>(Store().Budget()));
        else if (Reason != Plain)
            qCDebug(lcPaint, "%s is painted plainly: %s", Label(AControl), Why(Reason));
        Plain = Reason;
    }

    // Told once a change, like the above.
    void LogThinning(TControl& AControl, std::size_t Recorded, std::size_t Out) {
        if (Out > 0 && !Thinned)
            qCInfo(lcPaint,
                   "%s is thinned: %zu of its %zu fills left out, under a pile of fills too deep "
                   "to paint within a frame",
                   Label(AControl), Out, Recorded);
        Thinned = Out > 0;
    }

    // Every fill straight onto the painter, as the control hands them out.
    void PaintPlain(QPainter& APainter, TControl& AControl, TPlain Reason) {
        Log(AControl, Reason);
        // The kept look no longer shows what is on screen, and holds memory
        // for nothing.
        Cache.Release();
        Invalid = true;
        TQtCanvas Canvas(APainter, &Brushes);
        Dispatch([&] { AControl.PaintTo(Canvas); });
    }

    // Recorded fills straight onto the painter, as the control handed them
    // out.
    void Replay(QPainter& APainter, TControl& AControl, TPlain Reason,
                const std::vector<TRecordedFill>& Fills) {
        Log(AControl, Reason);
        Cache.Release();
        Invalid = true;
        TQtCanvas Canvas(APainter, &Brushes);
        qt::Replay(Canvas, Fills);
    }

    // Records the control and brings the kept look up to date; when the look
    // cannot be kept, paints plainly and says so (false).
    bool Keep(QPainter& APainter, TControl& AControl, const TPlacement& Placement,
              const TRectF64& Visible) {
        std::vector<TRecordedFill>& Fills = RecordingBuffer();
        TFillRecorder Recorder(Fills);
        const TRectF Area{float(Visible.Left), float(Visible.Top), float(Visible.Right),
                          float(Visible.Bottom)};
        if (Placement.Bounded()) Recorder.SetVisibleArea(Area);
        bool Completed = false;
        Dispatch([&] {
            AControl.PaintTo(Recorder);
            Completed = true;
        });
        const bool Supported = Recorder.Supported();
        // Where fills pile up, those hidden under later ones are left out
        // before anything is rasterised.
        const std::size_t Recorded = Fills.size();
        const std::size_t Thinned =
            Supported && Placement.Bounded() &&
                    WorthCulling(Recorder.CoveredArea(), Fills.size(), Area)
                ? CullHidden(Fills,
                             QTransform(Placement.Scale, 0, 0, Placement.Scale, Placement.FractionX,
                                        Placement.FractionY),
                             {Placement.VisibleLeft, Placement.VisibleTop, Placement.VisibleRight,
                              Placement.VisibleBottom},
                             Placement.Opacity)
                : 0;
        LogThinning(AControl, Recorded, Thinned);
        TriedAt = Cache.LastPaint();
        const bool Kept = Supported && Cache.Update(Fills, Placement);
        if (!Kept && Supported) Replay(APainter, AControl, TPlain::Memory, Fills);
        if (!Kept && !Supported) PaintPlain(APainter, AControl, TPlain::Fills);
        TrimRecordingBuffer();
        // A paint cut short by an error is shown as far as it went, and tried
        // again next time, as a plain paint would be.
        if (Kept) Invalid = !Completed;
        return Kept;
    }

    // A plain paint of what can show: the control's fills are recorded and,
    // where they pile up, those hidden under later ones left out; the rest
    // are filled as the control would have filled them.
    void PaintCulled(QPainter& APainter, TControl& AControl, TPlain Reason) {
        const TRectF64 Visible = VisibleRect(APainter);
        const bool Bounded = std::isfinite(Visible.Left) && std::isfinite(Visible.Right) &&
                             std::isfinite(Visible.Top) && std::isfinite(Visible.Bottom);
        if (!Bounded) {
            PaintPlain(APainter, AControl, Reason);
            return;
        }
        std::vector<TRecordedFill>& Fills = RecordingBuffer();
        TFillRecorder Recorder(Fills);
        const TRectF Area{float(Visible.Left), float(Visible.Top), float(Visible.Right),
                          float(Visible.Bottom)};
        Recorder.SetVisibleArea(Area);
        Dispatch([&] { AControl.PaintTo(Recorder); });
        if (!Recorder.Supported()) {
            PaintPlain(APainter, AControl, Reason);
        } else {
            const std::size_t Recorded = Fills.size();
            std::size_t Thinned = 0;
            if (WorthCulling(Recorder.CoveredArea(), Fills.size(), Area)) {
                const QTransform ToDevice = APainter.deviceTransform();
                const QRectF Pixels = ToDevice.mapRect(QRectF(
                    QPointF(Visible.Left, Visible.Top), QPointF(Visible.Right, Visible.Bottom)));
                Thinned = CullHidden(Fills, ToDevice,
                                     {Pixels.left(), Pixels.top(), Pixels.right(), Pixels.bottom()},
                                     APainter.opacity());
            }
            LogThinning(AControl, Recorded, Thinned);
            Replay(APainter, AControl, Reason, Fills);
        }
        TrimRecordingBuffer();
    }
};

TScreenPainter::TScreenPainter() : d(std::make_unique<Private>()) {}
TScreenPainter::~TScreenPainter() = default;

void TScreenPainter::Paint(QPainter& APainter, TControl& AControl) {
    // The store may take the look of a display that is not painting; this
    // one is.
    const std::lock_guard Painting(d->Cache.Mutex());
    d->Cache.Painted();
    const QPaintEngine* Engine = APainter.paintEngine();
    const QTransform Device = APainter.deviceTransform();
    const TPlain Reason = AControl.OnPaint                                    ? TPlain::Handler
                          : !Engine || Engine->type() != QPaintEngine::Raster ? TPlain::Engine
                          : APainter.compositionMode() != QPainter::CompositionMode_SourceOver
                              ? TPlain::Composition
                              : TPlain::No;
    if (Reason != TPlain::No) {
        d->PaintPlain(APainter, AControl, Reason);
        return;
    }
    TPlacement Placement = PlacementOf(Device);
    if (!(Placement.Scale > 0)) {
        d->PaintCulled(APainter, AControl, TPlain::Transform);
        return;
    }
    Placement.Opacity = APainter.opacity();
    // A display the budget had no room for stays plain until there may be
    // room: memory given back, or displays left unpainted long enough to
    // give up their pictures.
    if (d->Plain == TPlain::Memory && Store().Kept() + d->Cache.Needed() > Store().Budget() &&
        (d->Cache.Needed() > Store().Budget() ||
         d->Cache.LastPaint() - d->TriedAt <= Store().IdlePaints())) {
        d->PaintCulled(APainter, AControl, TPlain::Memory);
        return;
    }
    TRectF64 Visible;
    d->Measure(APainter, Device, Placement, Visible);
    if ((d->Invalid || !d->Cache.Holds(Placement)) &&
        !d->Keep(APainter, AControl, Placement, Visible))
        return;
    if (d->Plain != TPlain::No) {
        qCDebug(lcPaint, "%s is painted from its kept look again", Label(AControl));
        d->Plain = TPlain::No;
    }
    d->Cache.Draw(APainter, std::floor(Device.dx()), std::floor(Device.dy()));
}

void TScreenPainter::Invalidate() {
    d->Invalid = true;
}

void TScreenPainter::Release() {
    const std::lock_guard Guard(d->Cache.Mutex());
    d->Cache.Release();
    d->Invalid = true;
}

std::size_t TScreenPainter::OwnBytes() const {
    return d->Cache.OwnBytes();
}

std::size_t TScreenPainter::ProcessBytes() {
    return std::size_t(std::max<std::int64_t>(Store().Kept(), 0));
}

std::size_t TScreenPainter::MemoryBudget() {
    return std::size_t(Store().Budget());
}

void TScreenPainter::SetMemoryBudget(std::size_t Bytes) {
    Store().SetBudget(std::int64_t(std::min<std::size_t>(Bytes, std::size_t(INT64_MAX))));
}

} // namespace SevenSegment::fw::qt
