#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace SevenSegment::fw::qt {

/// One solid fill of a paint, as a control handed it to its canvas: a polygon
/// or an axis-parallel rectangle (kept as its four corners), the brush colour
/// and the opacity already clamped to (0, 1].
struct SEVSEG_PAINT_EXPORT TRecordedFill {
    /// The most corners a recorded polygon may have.
    static constexpr std::size_t MaxCorners = 8;
    /// The corners, in the control's local space; the first Count are used.
    std::array<TPointF, MaxCorners> Points{};
    /// How many corners are used.
    std::uint8_t Count = 0;
    /// Whether the fill came from FillRect (Points[0] and Points[2] are opposite).
    bool IsRect = false;
    /// The brush colour.
    TAlphaColor Color = 0;
    /// The fill's opacity, in (0, 1].
    float Opacity = 1;

    /// Same corners, same kind: the fills cover the same pixels.
    bool SameShape(const TRecordedFill& Other) const;
};

/// Takes a paint's fills without drawing them. Fills that draw nothing on a
/// TQtCanvas are dropped here too, and so are fills wholly outside the visible
/// area when one is set; a fill the screen painter cannot keep (a rounded
/// rectangle, a polygon of many corners) or more fills than a picture is
/// worth keeping for mark the whole paint unsupported.
class SEVSEG_PAINT_EXPORT TFillRecorder final : public TCanvas {
public:
    /// The most fills a supported paint may hold.
    static constexpr std::size_t MaxFills = 65535;

    /// Records into AInto, which is cleared first; its capacity is reused.
    explicit TFillRecorder(std::vector<TRecordedFill>& AInto) : FInto(AInto) { FInto.clear(); }

    /// False when the paint held a fill the screen painter cannot keep.
    bool Supported() const { return FSupported; }

    /// The part of the control that can show; fills wholly outside it are
    /// left out of the recording. Unlimited unless set.
    void SetVisibleArea(const TRectF& AArea) { FVisible = AArea; }
    /// The area set with SetVisibleArea.
    TRectF VisibleArea() const override { return FVisible; }
    /// The recorded fills' bounds, each cut to the visible area, added up:
    /// how deep the fills pile on it, known without a pass over them.
    double CoveredArea() const { return FCovered; }

    /// Records a polygon fill.
    void FillPolygon(TPolygonView Points, float AOpacity) override;
    /// Records a rectangle fill; a rounded one makes the paint unsupported.
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;

private:
    bool Accepts(float AOpacity);
    bool Visible(float Left, float Top, float Right, float Bottom) const;
    void Cover(float Left, float Top, float Right, float Bottom);

    std::vector<TRecordedFill>& FInto;
    TRectF FVisible = Unlimited();
    double FCovered = 0;
    bool FSupported = true;
};

} // namespace SevenSegment::fw::qt
