// The canvas over QPainter: fills straight onto a painter, cut to what
// lands on a raster device; and the clipping of polygons far past it.

#include "SevenSegment/paint/QtCanvas.h"

#include "QtCanvas_p.h"

#include <QPaintEngine>
#include <QPointF>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace SevenSegment::fw::qt {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Fails Bounded, which is how callers learn that nothing may be left out or cut.
constexpr TRectF64 NoLimit{-Infinity, -Infinity, Infinity, Infinity};

bool Bounded(const TRectF64& R) {
    return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) &&
           std::isfinite(R.Bottom);
}

// The float rectangle holding R, or no limit where R has none.
TRectF Outward(const TRectF64& R) {
    if (!Bounded(R)) return TCanvas::Unlimited();
    // The cast rounds to the nearest float, which may lie inside the rectangle. 0.1 becomes about
    // 0.1000000015, so Down steps to the next float below, while Up keeps it.
    auto Down = [](double V) {
        const float F = static_cast<float>(V);
        return double(F) > V ? std::nextafter(F, -INFINITY) : F;
    };
    auto Up = [](double V) {
        const float F = static_cast<float>(V);
        return double(F) < V ? std::nextafter(F, INFINITY) : F;
    };
    return {Down(R.Left), Down(R.Top), Up(R.Right), Up(R.Bottom)};
}

} // namespace

// Cuts the polygon against the left, right, top and bottom lines in turn, each stage reading the
// corners the last one wrote. The result may have fewer than 3 corners, or none when the polygon
// lies wholly outside.
int ClipPolygon(std::span<const TPointF64> In, const TRectF64& R,
                std::array<TPointF64, MaxClippedCorners>& Out) {
    // Each edge of the rectangle at most doubles the corners: 8, 16, 32, 64, 128.
    std::array<TPointF64, MaxClippedCorners> A, B;
    // Corners past the eighth are ignored, so callers must send at most 8; more could also overrun
    // the arrays in the stages below.
    int N = static_cast<int>(std::min<std::size_t>(In.size(), 8));
    std::copy(In.begin(), In.begin() + N, A.begin());
    // Where the edge from P to C crosses the line, measured from the end
    // nearer to it, so that a far corner costs the least precision.
    auto Stage = [&N](const std::array<TPointF64, MaxClippedCorners>& From,
                      std::array<TPointF64, MaxClippedCorners>& To, auto Inside, auto Cross) {
        int M = 0;
        for (int I = 0; I < N; ++I) {
            const TPointF64& C = From[std::size_t(I)];
            // The corner before the first is the last one; adding N keeps the index from going
            // negative.
            const TPointF64& P = From[std::size_t((I + N - 1) % N)];
            const bool CIn = Inside(C), PIn = Inside(P);
            // The crossing is written before the corner to keep the outline's order. With the left
            // line at 0, the edge from (-10, 0) to (10, 20) writes (0, 10) and then (10, 20).
            if (CIn != PIn) To[std::size_t(M++)] = Cross(P, C);
            if (CIn) To[std::size_t(M++)] = C;
        }
        N = M;
    };
    auto AtX = [](double X) {
        return [X](const TPointF64& P, const TPointF64& C) {
            const bool FromP = std::abs(X - P.X) <= std::abs(X - C.X);
            const TPointF64& S = FromP ? P : C;
            const TPointF64& E = FromP ? C : P;
            // X is passed through exactly rather than computed, so the new corner lies on the
            // line. The divisor is not zero, because Cross is called only when the two ends lie on
            // different sides.
            return TPointF64{X, S.Y + (E.Y - S.Y) * ((X - S.X) / (E.X - S.X))};
        };
    };
    auto AtY = [](double Y) {
        return [Y](const TPointF64& P, const TPointF64& C) {
            const bool FromP = std::abs(Y - P.Y) <= std::abs(Y - C.Y);
            const TPointF64& S = FromP ? P : C;
            const TPointF64& E = FromP ? C : P;
            return TPointF64{S.X + (E.X - S.X) * ((Y - S.Y) / (E.Y - S.Y)), Y};
        };
    };
    Stage(
        A, B, [&](const TPointF64& P) { return P.X >= R.Left; }, AtX(R.Left));
    Stage(
        B, A, [&](const TPointF64& P) { return P.X <= R.Right; }, AtX(R.Right));
    Stage(
        A, B, [&](const TPointF64& P) { return P.Y >= R.Top; }, AtY(R.Top));
    Stage(
        B, A, [&](const TPointF64& P) { return P.Y <= R.Bottom; }, AtY(R.Bottom));
    // Four stages, an even number, so the last result is in A again.
    std::copy(A.begin(), A.begin() + N, Out.begin());
    return N;
}

TRectF64 VisibleRect(const QPainter& APainter, double Margin) {
    return DeviceRect(APainter, Margin, true);
}

TRectF64 DeviceRect(const QPainter& APainter, double Margin, bool WithinClip) {
    const QPaintEngine* Engine = APainter.paintEngine();
    const QPaintDevice* Device = APainter.device();
    // Other engines, such as those for printing or vector output, have no pixel grid to cut to, so
    // everything is drawn there.
    if (!Engine || !Device || Engine->type() != QPaintEngine::Raster) return NoLimit;
    const QTransform ToDevice = APainter.deviceTransform();
    const QTransform World = APainter.worldTransform();
    // The mapping is inverted below, and a rectangle's bounds carry over simply only without
    // perspective.
    if (!ToDevice.isAffine() || !World.isAffine() || !ToDevice.isInvertible() ||
        !World.isInvertible())
        return NoLimit;
    // The device in its logical coordinates: images and pixmaps count their
    // pixels, widgets their logical size.
    qreal W = Device->width(), H = Device->height();
    const int Type = Device->devType();
    if (Type == QInternal::Image || Type == QInternal::Pixmap) {
        const qreal Ratio = Device->devicePixelRatioF();
        if (Ratio > 0) W /= Ratio, H /= Ratio;
    }
    // From logical device coordinates to device pixels, then a pixel more on
    // every side and the margin, then into the painter's local space.
    const QTransform LogicalToPixels = World.inverted() * ToDevice;
    const double Grow = 1 + Margin;
    const QRectF Pixels =
        LogicalToPixels.mapRect(QRectF(0, 0, W, H)).adjusted(-Grow, -Grow, Grow, Grow);
    // mapRect gives the bounding rectangle, so under a rotation the result is larger than the
    // device, which errs towards drawing.
    QRectF Local = ToDevice.inverted().mapRect(Pixels);
    if (WithinClip && APainter.hasClipping()) {
        // Turns the pixel margin into local units through the mean scale: at a scale of 3, a Grow
        // of 1 is a third of a unit.
        const qreal Extra = Grow / std::max(1e-9, std::sqrt(std::abs(ToDevice.determinant())));
        Local &= APainter.clipBoundingRect().adjusted(-Extra, -Extra, Extra, Extra);
    }
    const TRectF64 R{Local.left(), Local.top(), Local.right(), Local.bottom()};
    return Bounded(R) ? R : NoLimit;
}

TQtCanvas::TQtCanvas(QPainter& APainter, TQtBrushCache* ABrushes)
    : FPainter(APainter), FBrushes(ABrushes), FSavedHints(APainter.renderHints()),
      FSavedOpacity(APainter.opacity()), FSavedBrush(APainter.brush()), FSavedPen(APainter.pen()) {
    if (!FBrushes) FBrushes = &FOwnBrushes.emplace();
    // The painter's state was saved in the initialiser list, so changes may start here.
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(Qt::NoPen);
    // Measured once, so the painter's transform and clip must stay as they are while the canvas
    // lives. FLands decides whether a fill is drawn at all, FUnclipped where a drawn one is cut.
    FLands = VisibleRect(FPainter);
    FUnclipped = VisibleRect(FPainter, CutMargin);
    FBounded = Bounded(FLands) && Bounded(FUnclipped);
    FVisible = Outward(FLands);
}

// Touching an edge counts as landing, so fills of no width or height are not dropped for that.
bool TQtCanvas::Lands(double Left, double Top, double Right, double Bottom) const {
    return !FBounded || (Right >= FLands.Left && Left <= FLands.Right && Bottom >= FLands.Top &&
                         Top <= FLands.Bottom);
}

TQtCanvas::~TQtCanvas() {
    // Hand the painter back as we found it.
    FPainter.setRenderHints(FSavedHints, true);
    // The call before this one can only switch hints on; this one switches off those that were not
    // set, such as the antialiasing the constructor turned on.
    FPainter.setRenderHints(~FSavedHints, false);
    FPainter.setOpacity(FSavedOpacity);
    FPainter.setBrush(FSavedBrush);
    FPainter.setPen(FSavedPen);
}

const QBrush& TQtBrushCache::For(TAlphaColor Color) {
    for (std::size_t I = 0; I < FCount; ++I)
        if (FColors[I] == Color) return FBrushes[I];
    // Free slots are filled first, then the slots are overwritten in turn, however recently they
    // were used. The reference returned is good until its slot is taken for another colour.
    const std::size_t Slot = FCount < FBrushes.size() ? FCount++ : FNextSlot++ % FBrushes.size();
    FColors[Slot] = Color;
    FBrushes[Slot] = QBrush(QColor::fromRgba(Color));
    return FBrushes[Slot];
}

// Brings the painter's opacity and brush up to date for the next fill; false means there is
// nothing to draw. What was last set is remembered, so code changing the painter's brush or
// opacity during the canvas's life would go unnoticed.
bool TQtCanvas::Prepare(float AOpacity) {
    if (Fill.Kind != TBrushKind::Solid) return false;
    if (!(AOpacity > 0)) return false; // NaN and non-positive draw nothing
    // The painter's own opacity (a faded item, a translucent layer) holds
    // for every fill, as for any other drawing on that painter.
    const qreal Opacity = qreal(std::min(AOpacity, 1.0f)) * FSavedOpacity;
    // Built on the saved opacity, not the painter's current one, or successive fills would fade
    // each other: 0.5 on a painter at 0.5 gives 0.25 each time.
    if (Opacity != FOpacity) {
        FPainter.setOpacity(Opacity);
        FOpacity = Opacity;
    }
    if (!FBrushSet || Fill.Color != FBrushColor) {
        FPainter.setBrush(FBrushes->For(Fill.Color));
        FBrushColor = Fill.Color;
        FBrushSet = true;
    }
    return true;
}

void TQtCanvas::FillPolygon(TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    double Left = Infinity, Top = Infinity, Right = -Infinity, Bottom = -Infinity;
    for (const TPointF& P : Points) {
        // One corner that is not finite drops the whole polygon, before it can spoil the bounds.
        if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return;
        Left = std::min(Left, double(P.X)), Right = std::max(Right, double(P.X));
        Top = std::min(Top, double(P.Y)), Bottom = std::max(Bottom, double(P.Y));
    }
    // Lands is asked first, so a fill out of sight leaves the painter's state untouched.
    if (!Lands(Left, Top, Right, Bottom) || !Prepare(AOpacity)) return;
    const bool Reaches = FBounded && (Left < FUnclipped.Left || Right > FUnclipped.Right ||
                                      Top < FUnclipped.Top || Bottom > FUnclipped.Bottom);
    // ClipPolygon takes 8 corners at most; a polygon with more goes to Qt uncut below.
    if (Reaches && Points.size() <= 8) {
        std::array<TPointF64, 8> In;
        for (std::size_t I = 0; I < Points.size(); ++I)
            In[I] = {Points[I].X, Points[I].Y};
        std::array<TPointF64, MaxClippedCorners> Out;
        const int N = ClipPolygon({In.data(), Points.size()}, FUnclipped, Out);
        if (N < 3) return;
        QVarLengthArray<QPointF, 32> Clipped(N);
        for (int I = 0; I < N; ++I)
            Clipped[I] = QPointF(Out[std::size_t(I)].X, Out[std::size_t(I)].Y);
        FPainter.drawPolygon(Clipped.constData(), N, Qt::OddEvenFill);
        return;
    }
    QVarLengthArray<QPointF, 16> QtPoints(static_cast<qsizetype>(Points.size()));
    for (std::size_t I = 0; I < Points.size(); ++I)
        QtPoints[static_cast<qsizetype>(I)] = QPointF(Points[I].X, Points[I].Y);
    FPainter.drawPolygon(QtPoints.constData(), static_cast<int>(QtPoints.size()), Qt::OddEvenFill);
}

void TQtCanvas::FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                         float AOpacity, TCornerType ACornerType) {
    (void)ACornerType; // only rounded corners are drawn; bevels are not needed yet
    const bool Finite = std::isfinite(ARect.Left) && std::isfinite(ARect.Top) &&
                        std::isfinite(ARect.Right) && std::isfinite(ARect.Bottom);
    if (!Finite) return;
    // Swapped edges are put in order, as Lands and the cut expect: Left 10 and Right 2 become 2 to
    // 10.
    QRectF R =
        QRectF(QPointF(ARect.Left, ARect.Top), QPointF(ARect.Right, ARect.Bottom)).normalized();
    if (!Lands(R.left(), R.top(), R.right(), R.bottom()) || !Prepare(AOpacity)) return;
    if (FBounded) {
        // Cut where it cannot show: past the margin, and past a rounded
        // corner's reach of it, so the corners that are drawn stay unseen.
        const double Reach = std::max(0.0f, std::max(XRadius, YRadius));
        // With the limit at 500 and a radius of 20, a rectangle reaching to 10000 is cut at 520,
        // so its new rounded corners curve between 500 and 520, past the limit.
        const QRectF Keep(QPointF(FUnclipped.Left - Reach, FUnclipped.Top - Reach),
                          QPointF(FUnclipped.Right + Reach, FUnclipped.Bottom + Reach));
        if (!Keep.contains(R)) R &= Keep;
    }
    if (XRadius > 0 && YRadius > 0 && ACorners != 0)
        FPainter.drawRoundedRect(R, XRadius, YRadius);
    else
        FPainter.drawRect(R);
}

// Draws recorded fills in their order, later ones over earlier. The canvas's own Fill is
// overwritten and keeps the last colour.
void Replay(TQtCanvas& Canvas, std::span<const TRecordedFill> Fills) {
    Canvas.Fill.Kind = TBrushKind::Solid;
    for (const TRecordedFill& F : Fills) {
        Canvas.Fill.Color = F.Color;
        // A recorded rectangle is rebuilt from two opposite corners, points 0 and 2, and so takes
        // FillRect's path instead of the polygon's.
        if (F.IsRect)
            Canvas.FillRect({F.Points[0].X, F.Points[0].Y, F.Points[2].X, F.Points[2].Y}, 0, 0,
                            AllCorners, F.Opacity);
        else
            Canvas.FillPolygon({F.Points.data(), F.Count}, F.Opacity);
    }
}

} // namespace SevenSegment::fw::qt
