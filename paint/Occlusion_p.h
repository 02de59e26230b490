#pragma once

// Culling by occlusion: the fills of a recording that cannot show because
// later fills cover them, opaquely or under so many translucent layers that
// they would not move a pixel by half a level. A paint then costs what lands
// on the device whatever the lengths: a row whose bars each reach across the
// whole screen draws the few on top.

#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <QTransform>

#include <cstdint>
#include <vector>

namespace SevenSegment::fw::qt {

// The device's pixels in tiles, and what of each tile later fills leave to
// show through. Fills are given from the last painted to the first.
class TOcclusion {
public:
    // Device: the pixels that can show, in device pixels. Partial (0 to 1):
    // how much of a tile an edge passing through it is taken to cover, for
    // thinning; 0 for the exact culling, where only tiles covered wholly
    // count.
    explicit TOcclusion(const TRectF64& Device, double Partial = 0);

    // Whether a fill with these corners (device pixels, even-odd) can show
    // under what was given before; if it can, the tiles it covers wholly let
    // Alpha (its source's alpha, 0 to 1) less through from then on.
    bool Shows(const TPointF64* Points, int Count, double Alpha);

private:
    void Cover(const TPointF64* Points, int Count, double Alpha, int C0, int C1, int R0, int R1);
    // The x-ranges where an edge passes through the band [Y0, Y1], into FDirty.
    void Unsure(const TPointF64* Points, int Count, double Y0, double Y1);
    static bool Inside(const TPointF64* Points, int Count, double X, double Y);

    TRectF64 FDevice;
    double FPartial = 0;
    double FTileWidth = 1, FTileHeight = 1;
    int FColumns = 0, FRows = 0;
    std::vector<std::uint64_t> FHidden; // a bit a tile, a word a row
    std::vector<float> FThrough;        // what each tile still lets through
    std::vector<std::pair<double, double>> FDirty;
};

// Whether a recording is worth culling: its fills' bounds, within the
// visible area, add up (Covered, as the recorder counts them) to several
// times that area; of Count fills, where the area is not finite.
bool WorthCulling(double Covered, std::size_t Count, const TRectF& Visible);

// Leaves out of Fills, in place and in paint order, every fill that cannot
// show. ToDevice maps the fills' space to device pixels; Device is what can
// show there; Opacity the painter's, which every fill's is multiplied by.
//
// Where what is left would still stall a paint (more than StallPixels of
// fills' bounds on the device: fills piled up with edges that no tile holds
// wholly, such as thousands of bars a pixel apart), the pile is thinned: a
// tile an edge passes through counts as half covered, then as covered, until
// the rest fits. A fill thinned out lay under many others along its edges;
// what it leaves out is a sliver along theirs, on settings no ordinary
// display has. A pile still DeepestPile times over that is cut: the fills
// beneath its top DeepestPile * StallPixels pixels go.
// Returns how many fills were thinned out.
std::size_t CullHidden(std::vector<TRecordedFill>& Fills, const QTransform& ToDevice,
                       const TRectF64& Device, double Opacity);

// Pixels of fills a paint can afford, about a frame's worth of blending.
inline constexpr double StallPixels = 16e6;
inline constexpr double DeepestPile = 4;

} // namespace SevenSegment::fw::qt
