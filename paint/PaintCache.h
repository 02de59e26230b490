#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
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
/// area when one is set; a fill the cache cannot take (a rounded rectangle, a
/// polygon of many corners) or more fills than a picture is worth keeping for
/// mark the whole paint unsupported.
class SEVSEG_PAINT_EXPORT TFillRecorder final : public TCanvas {
public:
    /// Records into AInto, which is cleared first; its capacity is reused.
    explicit TFillRecorder(std::vector<TRecordedFill>& AInto) : FInto(AInto) { FInto.clear(); }

    /// False when the paint held a fill the cache cannot take.
    bool Supported() const { return FSupported; }

    /// The part of the control that can show; fills wholly outside it are
    /// left out of the recording. Unlimited unless set.
    void SetVisibleArea(const TRectF& AArea) { FVisible = AArea; }
    /// The area set with SetVisibleArea.
    TRectF VisibleArea() const override { return FVisible; }

    /// Records a polygon fill.
    void FillPolygon(TPolygonView Points, float AOpacity) override;
    /// Records a rectangle fill; a rounded one makes the paint unsupported.
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;

private:
    bool Accepts(float AOpacity);
    bool Visible(float Left, float Top, float Right, float Bottom) const;

    std::vector<TRecordedFill>& FInto;
    TRectF FVisible = Unlimited();
    bool FSupported = true;
};

/// The finished look of one control in device pixels, kept between paints,
/// so that a paint with nothing changed is a few image blits, and a new value
/// changes only which finished cell images are drawn.
///
/// Qt's raster engine is slow for translucent antialiased polygons with
/// fractional edges: the spans of such a fill go to Qt's GUI thread pool and
/// the painting thread waits for them. Here Qt rasterises each distinct shape
/// once into an 8-bit coverage mask (Qt's own coverage, so the edges stay
/// Qt's). Fills that share pixels form a cell (for a row of digits, a digit);
/// a cell's look is composed from the masks with each fill's colour as Qt
/// rounds it, and the finished looks are drawn onto the device one image per
/// cell: cells own their rectangles alone, so this is the same as drawing one
/// picture of the whole control, without keeping one.
///
/// Masks, cell shapes and their looks are shared by every cache in the process
/// (under a lock, so that a render thread may paint too): a dashboard of
/// displays with the same settings keeps one set of looks between them. A
/// polygon's mask is keyed by its corners as Qt rounds them (1/64 of a device
/// pixel) and drawn from those, so fills that share a mask are covered as Qt
/// covers each of them; a rectangle's only by corners equal to the bit.
///
/// Memory, one cap for all of it: a cache keeps a few bytes a fill and its
/// cells (and, for a display of more than 16 cells, whose many draws would
/// cost more than one, a picture of its visible pixels); everything larger (masks, looks, the
/// scratch a look is composed in, a band of rows at a time) lives in the shared store. No display
/// may need more than MaxKeptBytes there (its masks and one look per cell, cut to the device's
/// visible rectangle): past that, Update refuses and the caller paints plainly. Looks that no
/// display shows right now are kept for reuse up to the same figure in all, the least recently used
/// going first; a look, a shape and a mask go as soon as nothing uses them, so a display that
/// shrinks or is released (Release, which the hosts call when a display is
/// hidden) gives its memory back. A new recording is told from the one shown
/// by a 128-bit digest of every corner: the chance that two different
/// geometries agree in it is far below that of a fault in the memory.
///
/// Stacked translucent fills: a cell is composed in floating point from each
/// fill's share of a pixel as Qt rounds it, and rounded once, which is the
/// exact blend of those shares to half a level. Qt's plain paint rounds after
/// every blend too, and where many translucent fills cover one pixel those
/// roundings pile up (hundreds of fills at alpha 1/255 stall near half
/// coverage instead of approaching full). The two agree within 2/255 wherever
/// at most two translucent fills stack on a pixel, as on every ordinary
/// setting; beyond that the kept look is the right one and the plain paint
/// Qt's approximation.
class SEVSEG_PAINT_EXPORT TPaintCache {
public:
    /// The most bytes of the shared store one display may need (its masks and
    /// one look of each of its cells): 48 MiB, a 4k screen's worth at ratio 1.5.
    static constexpr std::int64_t MaxKeptBytes = std::int64_t(48) << 20;

    /// Where the look sits on the device: a uniform scale (world scale times
    /// device pixel ratio) and the fractional part of the control's origin.
    /// The whole-pixel part may change freely between paints. The visible
    /// rectangle, in device pixels from the whole pixel at or left of and
    /// above the control's origin, bounds what is kept: a fill reaching far
    /// past it is kept clipped (unlimited by default).
    struct TPlacement {
        /// Device pixels per local unit.
        double Scale = 0;
        /// The fractional part of the control's origin on the device, 0 <= F < 1.
        double FractionX = 0;
        /// See FractionX.
        double FractionY = 0;
        /// The device's visible rectangle (see above).
        double VisibleLeft = -std::numeric_limits<double>::infinity();
        /// See VisibleLeft.
        double VisibleTop = -std::numeric_limits<double>::infinity();
        /// See VisibleLeft.
        double VisibleRight = std::numeric_limits<double>::infinity();
        /// See VisibleLeft.
        double VisibleBottom = std::numeric_limits<double>::infinity();
        /// Equal placements keep the same look.
        friend bool operator==(const TPlacement&, const TPlacement&) = default;
    };

    /// An empty cache: the first Update builds the look.
    TPaintCache();
    /// Lets go of the shared looks it shows.
    ~TPaintCache();
    TPaintCache(const TPaintCache&) = delete;
    TPaintCache& operator=(const TPaintCache&) = delete;

    /// Brings the look up to date with Fills, a paint's recording placed at
    /// APlacement (Fills is left as it was). False when the look would need
    /// more than MaxKeptBytes; then nothing is kept and the caller paints
    /// plainly.
    bool Update(std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    /// Draws the look with the control's whole-pixel origin at device pixel
    /// (DeviceX, DeviceY).
    void Draw(QPainter& APainter, double DeviceX, double DeviceY) const;

    /// Whether a look is kept for that placement.
    bool Holds(const TPlacement& APlacement) const { return FValid && APlacement == FPlacement; }

    /// Forgets the look; the next Update starts afresh. Memory is kept for it.
    void Clear() { FValid = false; }

    /// Forgets the look and gives back all memory held for it.
    void Release();

    /// Bytes this cache holds on its own (its cells, and the picture of a
    /// display of many), not counting the shared looks it shows.
    std::size_t OwnBytes() const;

    /// Bytes the shared store holds now, for every cache in the process.
    static std::size_t SharedBytes();

    /// One shape's coverage, shared between caches (defined privately).
    struct TMask;
    /// A cell's fills and the looks it has shown, shared (defined privately).
    struct TShape;

private:
    struct TCell {
        int X = 0, Y = 0;                   // top-left, device pixels from the origin
        std::uint32_t First = 0, Count = 0; // in FCellFills
        std::uint64_t State = 0;            // a digest of the fills' colours it shows
        std::shared_ptr<TShape> Shape;
        QImage Look;
    };

    /// A digest of a recording's corners and kinds and of the placement.
    struct TDigest {
        std::uint64_t A = 0, B = 0;
        friend bool operator==(const TDigest&, const TDigest&) = default;
    };
    static TDigest DigestOf(const std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    void Rebuild(const std::vector<TRecordedFill>& Fills);
    std::uint64_t StateOf(const TCell& Cell, const std::vector<TRecordedFill>& Fills);
    void ShowCell(TCell& Cell, const std::vector<TRecordedFill>& Fills);
    /// Copies the cell's look into the picture, when one is kept.
    void Paste(const TCell& Cell);
    std::uint32_t Source(TAlphaColor Color, float Opacity);

    bool FValid = false;
    TPlacement FPlacement;
    // The geometry shown is known by its digest alone: a display keeps no
    // copy of its recording.
    TDigest FDigest;
    std::vector<std::uint16_t> FCellFills; // the cells' fills, cell after cell
    std::vector<TCell> FCells;
    QImage FPicture; // all cells, for a display of many
    int FPictureX = 0, FPictureY = 0;
    struct TSourceMemo {
        TAlphaColor Color = 0;
        float Opacity = -1;
        std::uint32_t Pixel = 0;
    };
    std::array<TSourceMemo, 4> FSources; // recent colours, so a new value asks Qt nothing
    std::size_t FNextSource = 0;
};

} // namespace SevenSegment::fw::qt
