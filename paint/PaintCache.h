#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <vector>

namespace fw::qt {

/// One solid fill of a paint, as a control handed it to its canvas: a polygon
/// or an axis-parallel rectangle (kept as its four corners), the brush colour
/// and the opacity already clamped to (0, 1].
struct SEVSEG_PAINT_EXPORT TRecordedFill {
    static constexpr std::size_t MaxCorners = 8;
    std::array<TPointF, MaxCorners> Points{};
    std::uint8_t Count = 0;
    bool IsRect = false;
    TAlphaColor Color = 0;
    float Opacity = 1;

    bool SameShape(const TRecordedFill& Other) const;
};

/// Takes a paint's fills without drawing them. Fills that draw nothing on a
/// TQtCanvas are dropped here too; a fill the cache cannot take (a rounded
/// rectangle, a polygon of many corners) or more fills than a picture is worth
/// keeping for mark the whole paint unsupported.
class SEVSEG_PAINT_EXPORT TFillRecorder final : public TCanvas {
public:
    explicit TFillRecorder(std::vector<TRecordedFill>& AInto) : FInto(AInto) { FInto.clear(); }

    bool Supported() const { return FSupported; }

    void FillPolygon(TPolygonView Points, float AOpacity) override;
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;

private:
    bool Accepts(float AOpacity);

    std::vector<TRecordedFill>& FInto;
    bool FSupported = true;
};

/// The finished picture of one control in device pixels, kept between paints,
/// so that a paint with nothing changed is one image blit, and a new value
/// redraws only the groups of fills (the digit cells) whose colours changed.
///
/// Qt's raster engine is slow for translucent antialiased polygons with
/// fractional edges: the spans of such a fill go to Qt's GUI thread pool and
/// the painting thread waits for them, so most of the time goes to waking
/// threads and switching to them. Here Qt rasterises each
/// distinct shape once into an 8-bit coverage mask (Qt's own coverage, so the
/// edges stay Qt's); a group's look is composed from the masks by a plain loop
/// with Qt's rounding of each fill, kept for reuse (a cell's few looks), and
/// copied into the picture. The picture is transparent where nothing is drawn
/// and is drawn with SourceOver, so it composes over whatever lies beneath.
class SEVSEG_PAINT_EXPORT TPaintCache {
public:
    /// Where the picture sits on the device: a uniform scale (world scale times
    /// device pixel ratio) and the fractional part of the control's origin.
    /// The whole-pixel part may change freely between paints.
    struct TPlacement {
        double Scale = 0;
        double FractionX = 0;
        double FractionY = 0;
        friend bool operator==(const TPlacement&, const TPlacement&) = default;
    };

    /// Brings the picture up to date with Fills, a paint's recording placed at
    /// APlacement. False when the picture would be too large to keep; then
    /// nothing is kept and the caller paints plainly.
    bool Update(std::vector<TRecordedFill>& Fills, const TPlacement& APlacement);

    /// Draws the picture with its origin at device pixel (DeviceX, DeviceY).
    void Draw(QPainter& APainter, double DeviceX, double DeviceY) const;

    /// Whether a picture is kept for that placement.
    bool Holds(const TPlacement& APlacement) const { return FValid && APlacement == FPlacement; }

    /// Forgets the picture; the next Update starts afresh.
    void Clear() { FValid = false; }

private:
    struct TRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    struct TRowSpan {
        /// Covered pixels [Begin, End), fully covered [FullBegin, FullEnd).
        std::int32_t Begin = 0, End = 0, FullBegin = 0, FullEnd = 0;
    };
    /// One shape's coverage, rasterised once by Qt.
    struct TMask {
        int AtlasX = 0, AtlasY = 0, Width = 0, Height = 0;
        TRect Covered;        // the pixels with any coverage
        std::size_t Rows = 0; // index of the first row's span
        std::uint64_t Hash = 0;
        std::size_t Key = 0; // index of the first quantised coordinate
        std::size_t KeyLength = 0;
        std::size_t Fill = 0; // the fill that is drawn to make the mask
    };
    /// One fill of the picture.
    struct TPlaced {
        std::size_t Mask = 0;
        int X = 0, Y = 0;         // the mask's top-left in the picture
        std::uint32_t Source = 0; // premultiplied colour times opacity
        std::size_t Cluster = 0;
    };
    /// Fills that share pixels, alone in their rectangle (a digit cell).
    struct TCluster {
        TRect Area;
        std::size_t Fills = 0, Count = 0; // in FClusterFills
        std::size_t Shape = 0;
    };
    /// Clusters alike up to a whole-pixel shift, with finished images of the
    /// looks they showed last.
    struct TShape {
        int Width = 0, Height = 0;
        std::size_t Count = 0, Uses = 1;
        std::uint64_t Hash = 0;
        std::size_t Key = 0, KeyLength = 0;
        std::size_t FirstSlot = 0, Slots = 0, NextEvict = 0;
    };
    struct TSlot {
        bool Used = false;
        std::size_t State = 0;  // the fills' sources, in FSlotStates
        std::size_t Pixels = 0; // in FSpritePixels
    };

    /// Qt's premultiplied fill colour for a brush colour at an opacity.
    std::uint32_t Source(TAlphaColor Color, float Opacity);
    void Rebuild(const std::vector<TRecordedFill>& Fills);
    /// False when the masks would be too large to keep.
    bool BuildMasks(const std::vector<TRecordedFill>& Fills);
    void BuildClusters();
    /// Puts the cluster's current look into the picture.
    void ShowCluster(std::size_t Index);
    /// Blends fills onto a transparent image of Width x Height (no padding);
    /// a fill's picture position minus the shift is its position there.
    void Compose(std::uint32_t* Pixels, int Width, int Height, int ShiftX, int ShiftY,
                 const std::size_t* Fills, std::size_t Count);

    bool FValid = false;
    TPlacement FPlacement;
    std::vector<TRecordedFill> FFills; // what the picture shows
    std::vector<TPlaced> FPlaced;
    std::vector<TMask> FMasks;
    std::vector<TRowSpan> FRows;
    std::vector<std::int32_t> FKeys;
    std::vector<TCluster> FClusters;
    std::vector<std::size_t> FClusterFills;
    std::vector<TShape> FShapes;
    std::vector<std::int32_t> FShapeKeys;
    std::vector<TSlot> FSlots;
    std::vector<std::uint32_t> FSlotStates;
    std::vector<std::uint32_t> FSpritePixels;
    std::vector<std::size_t> FGroup; // while clustering
    std::vector<TRect> FGroupArea;
    std::vector<char> FDirty;
    std::vector<float> FScratch; // a group's image while it is composed
    struct TSource {
        bool Known = false;
        TAlphaColor Color = 0;
        float Opacity = 0;
        std::uint32_t Pixel = 0;
    };
    std::array<TSource, 8> FSources; // recent colours, so a new value asks Qt nothing
    std::size_t FNextSource = 0;
    QImage FProbe;
    QImage FAtlas;                  // Alpha8 coverage of every mask
    QImage FPicture;                // ARGB32 premultiplied, transparent where nothing is
    int FOriginX = 0, FOriginY = 0; // the picture's top-left, device pixels
};

} // namespace fw::qt
