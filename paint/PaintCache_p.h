#pragma once

// One display's kept look: what a paint recorded, found again in the store
// or composed, and drawn with few blits.

#include "DeviceFill_p.h"
#include "PaintStore_p.h"

#include "SevenSegment/paint/FillRecorder.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace SevenSegment::fw::qt {

// The finished look of one control in device pixels, kept between paints,
// so that a paint with nothing changed is a few image blits, and a new value
// changes only which finished cell images are drawn.
//
// Qt's raster engine is slow for translucent antialiased polygons with
// fractional edges: the spans of such a fill go to Qt's GUI thread pool and
// the painting thread waits for them. Here Qt rasterises each distinct shape
// once into an 8-bit coverage mask (Qt's own coverage, so the edges stay
// Qt's). Fills that share pixels form a cell (for a row of digits, a digit);
// a cell's look is composed from the masks with each fill's colour as Qt
// rounds it, and the finished looks are drawn onto the device one image per
// cell: cells own their rectangles alone, so this is the same as drawing one
// picture of the whole control, without keeping one.
//
// Masks, cell shapes and their looks live in the store (PaintStore_p.h). A
// polygon's mask is keyed by its corners as Qt rounds them (1/64 of a device
// pixel) and drawn from those, so fills that share a mask are covered as Qt
// covers each of them; a rectangle's only by corners equal to the bit.
//
// Memory: a cache keeps a few bytes a fill and its cells (and, for a display
// of more than 16 cells, whose many draws would cost more than one, a picture
// of its visible pixels); everything larger lives in the store. No display may
// need more than TStore::MaxKeptBytes there (its masks and one look per cell,
// cut to the device's visible rectangle): past that, Update refuses and the
// caller paints plainly. A new recording is told from the one shown by a
// 128-bit digest of every corner: the chance that two different geometries
// agree in it is far below that of a fault in the memory.
//
// Stacked translucent fills: a cell is composed in floating point from each
// fill's share of a pixel as Qt rounds it, and rounded once, which is the
// exact blend of those shares to half a level. Qt's plain paint rounds after
// every blend too, and where many translucent fills cover one pixel those
// roundings pile up (hundreds of fills at alpha 1/255 stall near half
// coverage instead of approaching full). The two agree within 2/255 wherever
// at most two translucent fills stack on a pixel, as on every ordinary
// setting; beyond that the kept look is the right one and the plain paint
// Qt's approximation.
class TPaintCache {
public:
    TPaintCache();
    ~TPaintCache();
    TPaintCache(const TPaintCache&) = delete;
    TPaintCache& operator=(const TPaintCache&) = delete;

    // Brings the look up to date with Fills, a paint's recording placed at
    // APlacement (Fills is left as it was). False when the look would need
    // more than the store allows a display; then nothing is kept and the
    // caller paints plainly.
    bool Update(std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    // Draws the look with the control's whole-pixel origin at device pixel
    // (DeviceX, DeviceY).
    void Draw(QPainter& APainter, double DeviceX, double DeviceY) const;

    // Whether a look is kept for that placement.
    bool Holds(const TPlacement& APlacement) const { return FValid && APlacement == FPlacement; }

    // Forgets the look and gives back all memory held for it.
    void Release();

    // Bytes this cache holds on its own (its cells, and the picture of a
    // display of many), not counting the shared looks it shows.
    std::size_t OwnBytes() const;

    // Bytes the store holds now, for every cache in the process.
    static std::size_t SharedBytes();

private:
    struct TCell {
        int X = 0, Y = 0;                   // top-left, device pixels from the origin
        std::uint32_t First = 0, Count = 0; // in FCellFills
        std::uint64_t State = 0;            // a digest of the fills' colours it shows
        std::shared_ptr<TShape> Shape;
        QImage Look;
    };

    // A digest of a recording's corners and kinds and of the placement.
    struct TDigest {
        std::uint64_t A = 0, B = 0;
        friend bool operator==(const TDigest&, const TDigest&) = default;
    };
    static TDigest DigestOf(const std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    // The rebuild after the geometry changed, in its phases (Rebuild.cpp).
    struct TRebuild;
    void Rebuild(const std::vector<TRecordedFill>& Fills);
    bool PlaceFills(const std::vector<TRecordedFill>& Fills, TRebuild& R);
    bool RasteriseMasks(TRebuild& R);
    void GroupFills(TRebuild& R);
    void MakeCells(TRebuild& R);
    std::int64_t ShapeCells(TRebuild& R);
    bool KeepPicture(std::int64_t Bytes);

    std::uint64_t StateOf(const TCell& Cell, const std::vector<TRecordedFill>& Fills);
    void ShowCell(TCell& Cell, const std::vector<TRecordedFill>& Fills);
    // Copies the cell's look into the picture, when one is kept.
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
