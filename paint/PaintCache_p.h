#pragma once

// One display's kept look: its finished picture, brought up to date with
// what a paint recorded from the store's looks (or composed anew), and drawn
// with one blit.

#include "DeviceFill_p.h"
#include "PaintStore_p.h"

#include "SevenSegment/paint/FillRecorder.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace SevenSegment::fw::qt {

// More fills than two cells of 16 segments with their points: a cell that
// holds more joins several digits.
inline constexpr std::size_t RareCellFills = 2 * 18;

// The finished look of one control in device pixels, kept between paints:
// a paint with nothing changed is one blit of the display's picture, and a
// new value copies into the picture only the cells whose look changed.
//
// Qt's raster engine is slow for translucent antialiased polygons with
// fractional edges: the spans of such a fill go to Qt's GUI thread pool and
// the painting thread waits for them. Here Qt rasterises each distinct shape
// once into an 8-bit coverage mask (Qt's own coverage, so the edges stay
// Qt's). Fills that share pixels form a cell (for a row of digits, a digit);
// cells own their rectangles alone, or where rectangles overlap (a slanted
// row) their columns of each row. A cell's look is composed from the masks
// with each fill's colour as Qt rounds it, straight into the picture, and a
// copy is kept in the store, where every display with a cell of the same
// shape finds it (a dashboard of displays of one look composes each look
// once).
//
// A polygon's mask is keyed by its corners as Qt rounds them (1/64 of a
// device pixel) and drawn from those, so fills that share a mask are covered
// as Qt covers each of them; a rectangle's only by corners equal to the bit.
// A new recording is told from the one shown by a 128-bit digest of every
// corner: the chance that two different geometries agree in it is far below
// that of a fault in the memory.
//
// Memory: the picture, the masks, the looks and the scratch a look is
// composed in all count against the store's one budget. A display whose
// picture and masks do not fit (after spare looks and the pictures of
// displays not shown for a while have gone) keeps nothing and is painted
// plainly; Release, a smaller size or the display's end gives everything
// back.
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
//
// A picture of more than a quarter of a 4k screen is painted by Qt whole
// instead, from the recording, as a plain paint onto the device would: its
// cells would hardly come back, and composing looks of millions of pixels
// costs several frames. So is a picture whose cells' masks and
// looks the budget has no room for, where the picture alone fits. A repaint
// is still one blit; a new value paints the picture anew.
//
// Threads: whoever paints holds Mutex() across a paint (a render thread may
// paint a display of its own); the store takes a display's kept look only
// when it can take that lock at once.
class TPaintCache {
public:
    TPaintCache();
    ~TPaintCache();
    TPaintCache(const TPaintCache&) = delete;
    TPaintCache& operator=(const TPaintCache&) = delete;

    // Held by the painting thread across Update and Draw.
    std::mutex& Mutex() { return FMutex; }

    // Brings the look up to date with Fills, a paint's recording placed at
    // APlacement. False when the budget has no room for it; then nothing is
    // kept and the caller paints plainly.
    bool Update(const std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    // Draws the picture with the control's whole-pixel origin at device
    // pixel (DeviceX, DeviceY).
    void Draw(QPainter& APainter, double DeviceX, double DeviceY);

    // Whether a look is kept for that placement.
    bool Holds(const TPlacement& APlacement) const { return FValid && APlacement == FPlacement; }

    // Forgets the look and gives back all memory held for it.
    void Release();

    // Bytes this display keeps on its own: its picture and its cells.
    std::size_t OwnBytes() const;
    // What the last Update that failed for want of room tried to keep.
    std::int64_t Needed() const { return FNeeded; }

    // The paint count when the display was last painted, kept or not.
    void Painted();
    std::uint64_t LastPaint() const { return FLastPaint.load(std::memory_order_relaxed); }
    // For the store, with its lock held: gives everything back unless the
    // display is painting; false then.
    bool Evict();

private:
    struct TCell {
        int X = 0, Y = 0;                   // top-left, device pixels from the origin
        std::uint32_t First = 0, Count = 0; // in FCellFills and FCellSources
        TShape* Shape = nullptr;
    };

    // A digest of a recording's corners and kinds and of the placement.
    struct TDigest {
        std::uint64_t A = 0, B = 0;
        friend bool operator==(const TDigest&, const TDigest&) = default;
    };
    static TDigest DigestOf(const std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    // The rebuild after the geometry changed, in its phases (Rebuild.cpp).
    struct TRebuild;
    bool Rebuild(const std::vector<TRecordedFill>& Fills);
    bool RebuildCells(const std::vector<TRecordedFill>& Fills);
    bool PlaceFills(const std::vector<TRecordedFill>& Fills, TRebuild& R);
    bool PlaceFill(const TRecordedFill& F, std::size_t I, TDeviceFill& D, TRebuild& R);
    bool PictureFits(TRebuild& R) const;
    bool RasteriseMasks(TRebuild& R);
    static QSize LayOutAtlas(TRebuild& R);
    void PaintAtlas(const TRebuild& R, QImage& Atlas) const;
    void GroupFills(TRebuild& R);
    static bool JoinOverlaps(TRebuild& R, std::vector<std::uint32_t>& Order, int Near);
    // Splitting a group by the columns each part reaches in every row.
    struct TRows;
    static void SplitByRows(TRebuild& R, int Near);
    static void TakeRuns(const TRebuild& R, const std::vector<std::uint32_t>& Members, int Near,
                         TRows& Rows);
    static bool JoinRuns(TRebuild& R, TRows& Rows);
    static void Extents(TRebuild& R, TRows& Rows);
    void MakeCells(TRebuild& R);
    void ShapeCells(TRebuild& R);
    bool KeepPicture(TRebuild& R);
    // Where the fills land on the device: the picture's place.
    TRectF64 PlaceOf(const std::vector<TRecordedFill>& Fills) const;
    // The picture of Place painted whole by Qt; false when the budget has
    // no room for it.
    bool KeepWhole(const std::vector<TRecordedFill>& Fills, const TRectF64& Place);
    void PaintWhole(const std::vector<TRecordedFill>& Fills);

    // The sources of the cell's fills into FState; whether they differ from
    // what the cell shows.
    bool SourcesOf(const TCell& Cell, const std::vector<TRecordedFill>& Fills);
    // The cell's look for FState into the picture, from the store or
    // composed (and then offered to the store); where the cell showed a
    // look before (Shown), only the pixels of fills whose source changed.
    // False when there is no room to compose. The store's lock is held.
    bool ShowCell(const TCell& Cell, bool Shown);
    std::uint32_t Source(TAlphaColor Color, double Opacity);
    // Gives everything back, with the store's lock held.
    void ReleaseLocked();

    std::mutex FMutex;
    bool FValid = false;
    TPlacement FPlacement;
    // The geometry shown is known by its digest alone: a display keeps no
    // copy of its recording.
    TDigest FDigest;
    std::vector<std::uint16_t> FCellFills;   // the cells' fills, cell after cell
    std::vector<std::uint32_t> FCellSources; // and the sources they show
    std::vector<TCell> FCells;
    QImage FPicture; // every cell, in device pixels
    bool FWhole = false;     // painted whole by Qt, without cells
    std::size_t FUnder = 0;  // of a whole picture, the fills at the bottom that cover it all
    QSize FUniform;          // valid when the picture is one pixel, of every pixel of that size
    int FPictureX = 0, FPictureY = 0;
    std::int64_t FCharged = 0; // the picture and the cells, counted against the budget
    std::int64_t FNeeded = 0;  // see Needed
    bool FHeld = false;        // on the store's list of displays with a picture
    std::atomic<std::uint64_t> FLastPaint{0};
    std::vector<std::uint32_t> FState; // a cell's sources, while it is shown
    // How often this display found the looks of cells that join many digits
    // in the store: a row of random readings never does, and keeping each
    // look would only churn the store; a status text that comes back does.
    struct TRareLooks {
        std::uint32_t Found = 0, Missed = 0;
        void Count(bool AFound) {
            (AFound ? Found : Missed) += 1;
            if (Missed > 1024) Found /= 2, Missed /= 2;
        }
        bool WorthKeeping() const { return Missed <= 8 || Found * 4 >= Missed; }
    } FRare;
    struct TSourceMemo {
        TAlphaColor Color = 0;
        double Opacity = -1;
        std::uint32_t Pixel = 0;
    };
    std::array<TSourceMemo, 4> FSources; // recent colours, so a new value asks Qt nothing
    std::size_t FNextSource = 0;
};

} // namespace SevenSegment::fw::qt
