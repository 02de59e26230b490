// The rebuild of a display's kept look after its geometry changed: a picture
// too large for cells painted whole by Qt (KeepWhole), else in its phases:
// each fill placed on the device and its mask found or made
// (PlaceFills), the new masks rasterised by Qt (RasteriseMasks), fills that
// share pixels grouped (GroupFills) into cells (MakeCells), each cell's shape
// found or made (ShapeCells), and the picture (KeepPicture); then each cell
// is shown.

#include "PaintCache_p.h"

#include "Digest_p.h"
#include "OneThread_p.h"
#include "QtCanvas_p.h"

#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace SevenSegment::fw::qt {

namespace {

// Device coordinates beyond this are never kept: whole-pixel positions must
// stay exact ints. A visible rectangle keeps every kept fill well inside.
constexpr double MaxCoordinate = 1 << 24;

// Groups of fills closer than this (in the control's own units) are one cell.
constexpr double NearPixels = 4;

constexpr std::uint32_t None = ~std::uint32_t(0);

// A picture of more device pixels than this is painted whole by Qt: a
// quarter of a 4k screen.
constexpr double WholePixels = 3840.0 * 2160 / 4;

std::uint64_t HashOf(const std::vector<std::int64_t>& Key) {
    std::uint64_t Hash = MixSeed;
    for (const std::int64_t V : Key)
        Hash = Mix(Hash, std::uint64_t(V));
    return Hash;
}

// A fill's mask key, and the fill's corners as the mask is drawn from: a
// rectangle's corners in device pixels to the bit (whole pixels apart), a
// polygon's as Qt rounds them, 26.6 fixed point. Sets the mask's origin.
void KeyOf(bool AsPolygon, double Scale, TDeviceFill& D, double& OriginX, double& OriginY,
           std::vector<std::int64_t>& Key) {
    OriginX = std::floor(D.MinX), OriginY = std::floor(D.MinY);
    Key.clear();
    Key.push_back(D.Count * 2 + (AsPolygon ? 0 : 1));
    if (!AsPolygon) {
        // Qt rasterises a rectangle at a finer grid of its own: shared only
        // where the corners in device pixels are equal to the bit (whole
        // pixels apart), and drawn from the control's own coordinates under a
        // transform that differs from the screen's by whole pixels only, as a
        // plain paint draws it.
        Key.push_back(std::bit_cast<std::int64_t>(Scale));
        for (int K = 0; K < D.Count; ++K) {
            Key.push_back(std::bit_cast<std::int64_t>(D.Points[K].X - OriginX));
            Key.push_back(std::bit_cast<std::int64_t>(D.Points[K].Y - OriginY));
        }
        return;
    }
    // Qt fills a polygon from its corners rounded to 1/64 of a device pixel
    // (26.6 fixed point), half up. Those fixed-point corners, from the whole
    // pixel at or above and left of them, are the mask's key, and the mask is
    // drawn from them: polygons that Qt would cover alike, and only those,
    // share one.
    std::int64_t MinX = INT64_MAX, MinY = INT64_MAX;
    for (int K = 0; K < D.Count; ++K) {
        TPointF64& Pt = D.Points[std::size_t(K)];
        Pt.X = std::floor(Pt.X * 64 + 0.5) / 64;
        Pt.Y = std::floor(Pt.Y * 64 + 0.5) / 64;
        MinX = std::min(MinX, std::int64_t(Pt.X * 64));
        MinY = std::min(MinY, std::int64_t(Pt.Y * 64));
    }
    OriginX = std::floor(double(MinX) / 64);
    OriginY = std::floor(double(MinY) / 64);
    D.MaxX = D.MaxY = -INFINITY;
    for (int K = 0; K < D.Count; ++K) {
        const TPointF64& Pt = D.Points[std::size_t(K)];
        D.MaxX = std::max(D.MaxX, Pt.X), D.MaxY = std::max(D.MaxY, Pt.Y);
        Key.push_back(std::int64_t((Pt.X - OriginX) * 64));
        Key.push_back(std::int64_t((Pt.Y - OriginY) * 64));
    }
}

// The mask's rows: where coverage begins and ends, and the run of full
// coverage, so that composing skips what is empty and fills what is full.
void ReadRows(TMask& Mask, const QImage& Atlas, int AtlasX, int AtlasY) {
    Mask.Coverage.resize(std::size_t(Mask.Width) * std::size_t(Mask.Height));
    Mask.Rows.resize(std::size_t(Mask.Height));
    Mask.Covered = TRect{};
    for (int Row = 0; Row < Mask.Height; ++Row) {
        const std::uint8_t* C = Atlas.constScanLine(AtlasY + Row) + AtlasX;
        std::memcpy(Mask.Coverage.data() + std::size_t(Row) * std::size_t(Mask.Width), C,
                    std::size_t(Mask.Width));
        int Begin = 0;
        while (Begin < Mask.Width && C[Begin] == 0)
            ++Begin;
        int End = Mask.Width;
        while (End > Begin && C[End - 1] == 0)
            --End;
        int FullBegin = Begin;
        while (FullBegin < End && C[FullBegin] != 255)
            ++FullBegin;
        int FullEnd = FullBegin;
        while (FullEnd < End && C[FullEnd] == 255)
            ++FullEnd;
        if (FullBegin == End) FullBegin = FullEnd = End;
        Mask.Rows[std::size_t(Row)] = TRowSpan{Begin, End, FullBegin, FullEnd};
        if (Begin == End) continue;
        TRect& R = Mask.Covered;
        if (R.Empty()) {
            R = TRect{Begin, Row, End, Row + 1};
        } else {
            R.Left = std::min(R.Left, Begin), R.Right = std::max(R.Right, End);
            R.Bottom = Row + 1;
        }
    }
}

// Whether the fill (even-odd) covers every point of the rectangle: no edge
// touches it, and its centre is inside.
bool CoversWholly(const TDeviceFill& D, const TRectF64& R) {
    if (D.Count < 3 || D.MinX > R.Left || D.MaxX < R.Right || D.MinY > R.Top || D.MaxY < R.Bottom)
        return false;
    bool Inside = false;
    const double CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    for (int I = 0, J = D.Count - 1; I < D.Count; J = I++) {
        const TPointF64 A = D.Points[std::size_t(J)], B = D.Points[std::size_t(I)];
        // The edge cut to the rectangle (Liang-Barsky): anything left of it
        // touches.
        double T0 = 0, T1 = 1;
        const double DX = B.X - A.X, DY = B.Y - A.Y;
        auto Clip = [&](double P, double Q) {
            if (P == 0) return Q >= 0;
            const double T = Q / P;
            if (P < 0) T0 = std::max(T0, T);
            else T1 = std::min(T1, T);
            return T0 <= T1;
        };
        if (Clip(-DX, A.X - R.Left) && Clip(DX, R.Right - A.X) && Clip(-DY, A.Y - R.Top) &&
            Clip(DY, R.Bottom - A.Y))
            return false;
        if ((B.Y > CY) != (A.Y > CY) && CX < A.X + (B.X - A.X) * ((CY - A.Y) / (B.Y - A.Y)))
            Inside = !Inside;
    }
    return Inside;
}

// The columns of each row that a shape's fills reach, cut to the shape.
void OwnSpans(TShape& S) {
    S.Spans.assign(std::size_t(S.Height), TSpan{S.Width, 0});
    for (const TShapeFill& F : S.Fills) {
        const TMask& M = *F.Mask;
        for (int Row = std::max(M.Covered.Top, -F.Y);
             Row < std::min(M.Covered.Bottom, S.Height - F.Y); ++Row) {
            const TRowSpan& R = M.Rows[std::size_t(Row)];
            if (R.Begin >= R.End) continue;
            TSpan& Own = S.Spans[std::size_t(F.Y + Row)];
            Own.Lo = std::min(Own.Lo, std::max(0, F.X + R.Begin));
            Own.Hi = std::max(Own.Hi, std::min(S.Width, F.X + R.End));
        }
    }
}

// An image of millions of pixels, not cleared. On Linux its memory asks the
// kernel for huge pages: a fresh 4k picture otherwise faults in 4 KiB at a
// time, 85 ms for a 4k screen's picture on a virtual machine against 3 ms
// in huge pages.
QImage LargeImage(int Width, int Height) {
    QImage Image;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Huge = std::size_t(2) << 20;
    const std::size_t Bytes = std::size_t(Width) * std::size_t(Height) * 4;
    const std::size_t Rounded = (Bytes + Huge - 1) / Huge * Huge;
    if (void* Memory = std::aligned_alloc(Huge, Rounded)) {
        madvise(Memory, Rounded, MADV_HUGEPAGE);
        Image = QImage(static_cast<uchar*>(Memory), Width, Height, qsizetype(Width) * 4,
                       QImage::Format_ARGB32_Premultiplied, [](void* M) { std::free(M); },
                       Memory);
    }
#endif
    if (Image.isNull()) Image = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
    return Image;
}

} // namespace

// What the phases of a rebuild hand on to each other.
struct TPaintCache::TRebuild {
    // Each fill's mask and its place.
    struct TPlacedFill {
        TMask* Mask = nullptr; // used by the rebuild until the shapes use it
        int X = 0, Y = 0;      // the mask's top-left, device pixels from the origin
        bool Drawn = false;
    };
    // A mask to rasterise.
    struct TNewMask {
        std::size_t Fill = 0;
        int AtlasX = 0, AtlasY = 0;
        bool Polygon = false;
        std::size_t First = 0, Count = 0; // a polygon's corners in PolygonPoints
        QRectF Local;                     // a rectangle
    };
    std::vector<TPlacedFill> Placed;
    std::vector<TNewMask> New;
    std::vector<QPointF> PolygonPoints;
    std::vector<std::int64_t> Key; // a mask's, while it is looked for
    std::int64_t MaskBytes = 0;
    // What the fills reach on the device.
    TRectF64 Reach{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // Each fill's group (a union-find forest; roots are their own) and the
    // area of the group it roots.
    std::vector<std::uint32_t> Group;
    std::vector<TRect> Area;
    // Whether a group's rectangle is shared with others, each owning its
    // spans of the rows (by its root).
    std::vector<std::uint8_t> Spanned;
    // Each cell's area on the device, and whether it owns spans only.
    std::vector<TRect> CellArea;
    std::vector<std::uint8_t> CellSpanned;
    // Bytes asked of the budget, for a display that got no room.
    std::int64_t Needed = 0;

    bool Covers(std::size_t I) const { return Placed[I].Drawn && !Placed[I].Mask->Covered.Empty(); }
    std::uint32_t Root(std::uint32_t I) {
        while (Group[I] != I)
            I = Group[I] = Group[Group[I]];
        return I;
    }
};

bool TPaintCache::Rebuild(const std::vector<TRecordedFill>& Fills) {
    Release();
    const TRectF64 Place = PlaceOf(Fills);
    const bool Shows = Place.Left < Place.Right && Place.Top < Place.Bottom;
    if (Shows && (Place.Right - Place.Left) * (Place.Bottom - Place.Top) > WholePixels)
        return KeepWhole(Fills, Place);
    if (RebuildCells(Fills)) return true;
    // The cells' masks and looks have no room where the picture alone may:
    // painted whole, the display still repaints with one blit.
    return Shows && KeepWhole(Fills, Place);
}

bool TPaintCache::RebuildCells(const std::vector<TRecordedFill>& Fills) {
    TRebuild R;
    bool Kept = PlaceFills(Fills, R) && RasteriseMasks(R);
    if (Kept) {
        GroupFills(R);
        MakeCells(R);
    }
    {
        TStore& St = Store();
        const std::lock_guard Guard(St.Lock);
        if (Kept) ShapeCells(R);
        // The shapes use the masks now; the rebuild lets go of them.
        for (const TRebuild::TPlacedFill& P : R.Placed)
            if (P.Mask) St.Drop(P.Mask);
        Kept = Kept && KeepPicture(R);
        if (!Kept) ReleaseLocked();
    }
    for (std::size_t I = 0; Kept && I < FCells.size(); ++I) {
        SourcesOf(FCells[I], Fills);
        TStore& St = Store();
        const std::lock_guard Guard(St.Lock);
        Kept = ShowCell(FCells[I], false);
    }
    if (!Kept) {
        Release();
        FNeeded = R.Needed;
        return false;
    }
    FValid = true;
    return true;
}

TRectF64 TPaintCache::PlaceOf(const std::vector<TRecordedFill>& Fills) const {
    // What the fills reach on the device, a pixel more on every side (where
    // an edge's coverage reaches), in whole pixels cut to what shows.
    TRectF64 Reach{INFINITY, INFINITY, -INFINITY, -INFINITY};
    TDeviceFill D;
    for (const TRecordedFill& F : Fills) {
        if (!ToDevice(F, FPlacement, D)) continue;
        Reach.Left = std::min(Reach.Left, D.MinX), Reach.Right = std::max(Reach.Right, D.MaxX);
        Reach.Top = std::min(Reach.Top, D.MinY), Reach.Bottom = std::max(Reach.Bottom, D.MaxY);
    }
    return {std::max(std::floor(Reach.Left) - 1, FPlacement.VisibleLeft),
            std::max(std::floor(Reach.Top) - 1, FPlacement.VisibleTop),
            std::min(std::ceil(Reach.Right) + 1, FPlacement.VisibleRight),
            std::min(std::ceil(Reach.Bottom) + 1, FPlacement.VisibleBottom)};
}

bool TPaintCache::KeepWhole(const std::vector<TRecordedFill>& Fills, const TRectF64& Place) {
    const double Area = (Place.Right - Place.Left) * (Place.Bottom - Place.Top);
    if (!(Area * 4 < 9e18 && Place.Left > -MaxCoordinate && Place.Right < MaxCoordinate &&
          Place.Top > -MaxCoordinate && Place.Bottom < MaxCoordinate)) {
        FNeeded = std::int64_t(std::min(Area * 4, 9e18));
        return false;
    }
    const int Width = int(Place.Right - Place.Left), Height = int(Place.Bottom - Place.Top);
    // The fills at the bottom that cover the whole picture (bars of lengths
    // far out reach across the screen) leave every pixel alike; where every
    // fill does, one pixel is kept, drawn over the picture's place.
    FUnder = 0;
    TDeviceFill D;
    while (FUnder < Fills.size() && ToDevice(Fills[FUnder], FPlacement, D) &&
           CoversWholly(D, Place))
        ++FUnder;
    FUniform = FUnder > 0 && FUnder == Fills.size() ? QSize(Width, Height) : QSize();
    const std::int64_t Bytes = FUniform.isValid() ? 4 : std::int64_t(Width) * Height * 4;
    TStore& St = Store();
    if (Bytes > St.Budget()) {
        FNeeded = Bytes;
        return false;
    }
    {
        const std::lock_guard Guard(St.Lock);
        if (!St.Reserve(Bytes, this)) {
            FNeeded = Bytes;
            return false;
        }
        FCharged = Bytes;
        St.Hold(this);
        FHeld = true;
    }
    FPicture = FUniform.isValid() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied)
                                  : LargeImage(Width, Height);
    if (FPicture.isNull()) {
        Release();
        FNeeded = Bytes;
        return false;
    }
    FPictureX = int(Place.Left);
    FPictureY = int(Place.Top);
    FWhole = true;
    PaintWhole(Fills);
    FValid = true;
    return true;
}

void TPaintCache::PaintWhole(const std::vector<TRecordedFill>& Fills) {
    // Each fill as the plain paint hands it to Qt, under a transform that
    // differs from the device's by whole pixels only. The fills under all
    // the rest that cover the whole picture Qt paints onto one pixel, and the
    // picture starts as that pixel, which saves blending each of them over
    // millions. The geometry is what KeepWhole saw: a new recording of
    // another goes to Rebuild.
    auto Paint = [&](QImage& Target, std::span<const TRecordedFill> Which) {
        QPainter Painter(&Target);
        Painter.setTransform(QTransform(FPlacement.Scale, 0, 0, FPlacement.Scale,
                                        FPlacement.FractionX - FPictureX,
                                        FPlacement.FractionY - FPictureY));
        Painter.setOpacity(FPlacement.Opacity);
        TQtCanvas Canvas(Painter);
        Replay(Canvas, Which);
    };
    const std::span<const TRecordedFill> All(Fills);
    if (FUnder > 0) {
        QImage Pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        Pixel.fill(0);
        Paint(Pixel, All.first(FUnder));
        FPicture.fill(Pixel.pixel(0, 0));
    } else {
        FPicture.fill(0);
    }
    if (FUnder < All.size())
        PaintInOneThread(All.size() - FUnder, [&] { Paint(FPicture, All.subspan(FUnder)); });
}

bool TPaintCache::PlaceFills(const std::vector<TRecordedFill>& Fills, TRebuild& R) {
    // Each fill's mask: found in the store when some display has made it,
    // else to be rasterised. Shapes equal up to a whole-pixel shift share one.
    R.Placed.assign(Fills.size(), {});
    TStore& St = Store();
    const std::lock_guard Guard(St.Lock);
    TDeviceFill D;
    for (std::size_t I = 0; I < Fills.size(); ++I) {
        if (!ToDevice(Fills[I], FPlacement, D)) continue;
        // Whole-pixel positions must stay exact ints, and no mask may dwarf
        // what the budget holds.
        const double Area = (D.MaxX - D.MinX + 2) * (D.MaxY - D.MinY + 2);
        if (!(D.MinX > -MaxCoordinate && D.MaxX < MaxCoordinate && D.MinY > -MaxCoordinate &&
              D.MaxY < MaxCoordinate && Area < double(St.Budget()))) {
            R.Needed = std::int64_t(std::min(Area, 9e18));
            return false;
        }
        R.Reach.Left = std::min(R.Reach.Left, D.MinX),
        R.Reach.Right = std::max(R.Reach.Right, D.MaxX);
        R.Reach.Top = std::min(R.Reach.Top, D.MinY),
        R.Reach.Bottom = std::max(R.Reach.Bottom, D.MaxY);
        if (!PlaceFill(Fills[I], I, D, R)) {
            PictureFits(R);
            R.Needed += R.MaskBytes;
            return false;
        }
    }
    if (!PictureFits(R)) return false;
    R.Needed += R.MaskBytes;
    return true;
}

bool TPaintCache::PlaceFill(const TRecordedFill& F, std::size_t I, TDeviceFill& D, TRebuild& R) {
    // The store's lock is held.
    TStore& St = Store();
    double OriginX = 0, OriginY = 0;
    KeyOf(!F.IsRect, FPlacement.Scale, D, OriginX, OriginY, R.Key);
    const std::uint64_t Hash = HashOf(R.Key);
    TRebuild::TPlacedFill& P = R.Placed[I];
    P.X = int(OriginX);
    P.Y = int(OriginY);
    P.Drawn = true;
    if ((P.Mask = St.FindMask(Hash, R.Key, this))) {
        St.Use(P.Mask);
        return true;
    }
    auto Mask = std::make_unique<TMask>();
    Mask->Width = int(std::ceil(D.MaxX) - OriginX) + 1;
    Mask->Height = int(std::ceil(D.MaxY) - OriginY) + 1;
    Mask->Key = R.Key;
    Mask->Hash = Hash;
    const std::int64_t Bytes = Mask->Bytes();
    if (!(P.Mask = St.AddMask(std::move(Mask), this))) {
        R.MaskBytes += Bytes; // for Needed
        return false;
    }
    R.MaskBytes += P.Mask->Charged;
    TRebuild::TNewMask& M = R.New.emplace_back();
    M.Fill = I;
    M.Polygon = !F.IsRect;
    M.Local = D.Local;
    if (M.Polygon) {
        // The fixed-point corners, from the mask's own corner.
        M.First = R.PolygonPoints.size();
        M.Count = std::size_t(D.Count);
        for (int K = 0; K < D.Count; ++K)
            R.PolygonPoints.emplace_back(D.Points[std::size_t(K)].X - OriginX,
                                         D.Points[std::size_t(K)].Y - OriginY);
    }
    return true;
}

bool TPaintCache::PictureFits(TRebuild& R) const {
    // What the picture will cover at most: a display whose picture alone
    // cannot fit rasterises nothing.
    const TRectF64& A = R.Reach;
    if (A.Left > A.Right) return true;
    const double L = std::max(A.Left, FPlacement.VisibleLeft);
    const double Rt = std::min(A.Right, FPlacement.VisibleRight);
    const double T = std::max(A.Top, FPlacement.VisibleTop);
    const double B = std::min(A.Bottom, FPlacement.VisibleBottom);
    const double Bytes = L < Rt && T < B ? (Rt - L + 2) * (B - T + 2) * 4 : 0;
    R.Needed = std::int64_t(std::min(Bytes, 9e18));
    return Bytes <= double(Store().Budget());
}

bool TPaintCache::RasteriseMasks(TRebuild& R) {
    if (R.New.empty()) return true;
    // The new masks, on shelves in one atlas, so that a single painter
    // rasterises them all.
    const QSize Size = LayOutAtlas(R);
    // The atlas lives for the rebuild alone, and is counted while it does.
    const std::int64_t AtlasBytes = std::int64_t(Size.width()) * Size.height();
    TStore& St = Store();
    {
        const std::lock_guard Guard(St.Lock);
        if (!St.Reserve(AtlasBytes, this)) return false;
    }
    QImage Atlas(Size, QImage::Format_Alpha8);
    Atlas.fill(0);
    PaintInOneThread(R.New.size(), [&] { PaintAtlas(R, Atlas); });
    for (const TRebuild::TNewMask& M : R.New)
        ReadRows(*R.Placed[M.Fill].Mask, Atlas, M.AtlasX, M.AtlasY);
    Atlas = QImage();
    const std::lock_guard Guard(St.Lock);
    St.Give(AtlasBytes);
    for (const TRebuild::TNewMask& M : R.New)
        St.Ready(R.Placed[M.Fill].Mask);
    return true;
}

QSize TPaintCache::LayOutAtlas(TRebuild& R) {
    int Width = 512;
    for (const TRebuild::TNewMask& M : R.New)
        Width = std::max(Width, R.Placed[M.Fill].Mask->Width);
    int X = 0, Y = 0, Shelf = 0;
    for (TRebuild::TNewMask& M : R.New) {
        const TMask& Mask = *R.Placed[M.Fill].Mask;
        if (X + Mask.Width > Width) Y += Shelf, X = 0, Shelf = 0;
        M.AtlasX = X;
        M.AtlasY = Y;
        X += Mask.Width;
        Shelf = std::max(Shelf, Mask.Height);
    }
    return {Width, std::max(1, Y + Shelf)};
}

void TPaintCache::PaintAtlas(const TRebuild& R, QImage& Atlas) const {
    QPainter Painter(&Atlas);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Qt::white);
    const double Scale = FPlacement.Scale;
    for (const TRebuild::TNewMask& M : R.New) {
        const TRebuild::TPlacedFill& P = R.Placed[M.Fill];
        if (M.Polygon) {
            // Multiples of 1/64 a whole number of pixels from where Qt would
            // put them: Qt covers the same pixels the same way.
            Painter.setTransform(QTransform::fromTranslate(M.AtlasX, M.AtlasY));
            Painter.drawPolygon(R.PolygonPoints.data() + M.First, int(M.Count), Qt::OddEvenFill);
            continue;
        }
        // The same local coordinates a plain paint hands to Qt, under a
        // transform that differs from the screen's by whole pixels only.
        Painter.setTransform(QTransform(Scale, 0, 0, Scale, FPlacement.FractionX - P.X + M.AtlasX,
                                        FPlacement.FractionY - P.Y + M.AtlasY));
        Painter.drawRect(M.Local);
    }
}

void TPaintCache::GroupFills(TRebuild& R) {
    // Fills whose covered areas overlap belong together, and so do groups
    // whose rectangles overlap, until every group owns its rectangle alone:
    // then a group's pixels depend on its own fills only, and its finished
    // look can be shown on its own. Groups a few pixels apart join too, so
    // that the segments of a digit, a segment gap apart, make one cell;
    // digits a digit gap apart stay cells of their own. A sweep from left to
    // right finds the overlaps; it repeats until a pass joins nothing, as a
    // joined group may reach one passed before.
    const std::size_t N = R.Placed.size();
    R.Group.resize(N);
    R.Area.assign(N, {});
    std::vector<std::uint32_t> Order;
    Order.reserve(N);
    for (std::size_t I = 0; I < N; ++I) {
        R.Group[I] = std::uint32_t(I);
        if (!R.Covers(I)) continue;
        const TRebuild::TPlacedFill& P = R.Placed[I];
        const TRect& C = P.Mask->Covered;
        R.Area[I] = TRect{P.X + C.Left, P.Y + C.Top, P.X + C.Right, P.Y + C.Bottom};
        Order.push_back(std::uint32_t(I));
    }
    const int Near = int(std::ceil(NearPixels * FPlacement.Scale));
    while (JoinOverlaps(R, Order, Near)) {
    }
    SplitByRows(R, Near);
}

// A group's runs of its rows (a run: the columns [Lo, Hi) of one fill, or
// group, in row Y), each row's together: [Begin[Y], End[Y]) of Runs for the
// Y-th row from the top one.
struct TPaintCache::TRows {
    struct TRun {
        int Y, Lo, Hi;
        std::uint32_t Fill;
    };
    std::vector<TRun> Taken, Runs;
    std::vector<std::uint32_t> Begin, End;

    std::size_t Height() const { return End.size(); }

    // Taken bucketed by row (a counting sort), so that each row is sorted
    // on its own.
    void Bucket() {
        int Top = INT_MAX, Bottom = INT_MIN;
        for (const TRun& Run : Taken)
            Top = std::min(Top, Run.Y), Bottom = std::max(Bottom, Run.Y + 1);
        const std::size_t H = std::size_t(Bottom - Top);
        Begin.assign(H + 1, 0);
        for (const TRun& Run : Taken)
            ++Begin[std::size_t(Run.Y - Top) + 1];
        for (std::size_t Y = 0; Y < H; ++Y)
            Begin[Y + 1] += Begin[Y];
        End.assign(Begin.begin(), Begin.end() - 1);
        Runs.resize(Taken.size());
        for (const TRun& Run : Taken)
            Runs[End[std::size_t(Run.Y - Top)]++] = Run;
    }
};

void TPaintCache::TakeRuns(const TRebuild& R, const std::vector<std::uint32_t>& Members, int Near,
                           TRows& Rows) {
    // Each member fill's runs, and its first and last rows again Near rows
    // beyond it, so that the bars of a digit a segment gap above or below
    // each other stay one group, as they did by their rectangles; beside
    // each other they meet through the bars across. A point a gap to the
    // side of its digit is not joined to it.
    Rows.Taken.clear();
    for (const std::uint32_t I : Members) {
        const TRebuild::TPlacedFill& P = R.Placed[I];
        const TMask& M = *P.Mask;
        for (int Row = M.Covered.Top; Row < M.Covered.Bottom; ++Row) {
            const TRowSpan& S = M.Rows[std::size_t(Row)];
            if (S.Begin < S.End) Rows.Taken.push_back({P.Y + Row, P.X + S.Begin, P.X + S.End, I});
        }
        const TRowSpan& First = M.Rows[std::size_t(M.Covered.Top)];
        const TRowSpan& Last = M.Rows[std::size_t(M.Covered.Bottom - 1)];
        for (int D = 1; D <= Near; ++D) {
            Rows.Taken.push_back({P.Y + M.Covered.Top - D, P.X + First.Begin, P.X + First.End, I});
            Rows.Taken.push_back(
                {P.Y + M.Covered.Bottom - 1 + D, P.X + Last.Begin, P.X + Last.End, I});
        }
    }
    Rows.Bucket();
}

bool TPaintCache::JoinRuns(TRebuild& R, TRows& Rows) {
    // Runs of one row that overlap join their fills' groups.
    bool Joined = false;
    for (std::size_t Y = 0; Y < Rows.Height(); ++Y) {
        const auto Begin = Rows.Runs.begin() + Rows.Begin[Y];
        const auto End = Rows.Runs.begin() + Rows.End[Y];
        std::sort(Begin, End,
                  [](const TRows::TRun& A, const TRows::TRun& B) { return A.Lo < B.Lo; });
        std::uint32_t Into = 0;
        int Hi = INT_MIN;
        for (auto Run = Begin; Run != End; ++Run) {
            const std::uint32_t G = R.Root(Run->Fill);
            if (Run == Begin || Run->Lo >= Hi) {
                Into = G;
                Hi = Run->Hi;
                continue;
            }
            if (G != Into) {
                // The lower index is the root, as in JoinOverlaps.
                R.Group[std::max(Into, G)] = std::min(Into, G);
                Into = std::min(Into, G);
                Joined = true;
            }
            Hi = std::max(Hi, Run->Hi);
        }
    }
    return Joined;
}

void TPaintCache::Extents(TRebuild& R, TRows& Rows) {
    // Each group's runs of a row become one, from its first column to its
    // last: a group may reach over another's run between two of its own.
    for (std::size_t Y = 0; Y < Rows.Height(); ++Y) {
        const auto Begin = Rows.Runs.begin() + Rows.Begin[Y];
        const auto End = Rows.Runs.begin() + Rows.End[Y];
        for (auto Run = Begin; Run != End; ++Run)
            Run->Fill = R.Root(Run->Fill);
        std::sort(Begin, End,
                  [](const TRows::TRun& A, const TRows::TRun& B) { return A.Fill < B.Fill; });
        auto Out = Begin;
        for (auto Run = Begin; Run != End; ++Run) {
            if (Run != Begin && Out[-1].Fill == Run->Fill) {
                Out[-1].Lo = std::min(Out[-1].Lo, Run->Lo);
                Out[-1].Hi = std::max(Out[-1].Hi, Run->Hi);
            } else {
                *Out++ = *Run;
            }
        }
        Rows.End[Y] = std::uint32_t(Out - Rows.Runs.begin());
    }
}

void TPaintCache::SplitByRows(TRebuild& R, int Near) {
    // A group of many fills whose rectangles overlap (a slanted row, where
    // each digit's lean reaches over its neighbour's rectangle) may still
    // fall apart row by row: fills whose columns in every row lie apart from
    // each other's are split into groups that each own their spans of the
    // rows, as the rectangles did above. Then each digit of a slanted row is
    // a cell whose looks come back, where the row as one cell showed a
    // reading its looks had never held; so is each digit of a row its
    // decimal points joined, and each point.
    const std::size_t N = R.Placed.size();
    R.Spanned.assign(N, 0);
    std::vector<std::uint32_t> Count(N, 0);
    for (std::size_t I = 0; I < N; ++I)
        if (R.Covers(I)) ++Count[R.Root(std::uint32_t(I))];
    TRows Rows;
    std::vector<std::uint32_t> Members;
    // Runs a split may take, at most (a slanted row of 8 digits 500 pixels
    // tall has about 32,000): a first paint should not wait for more.
    constexpr std::size_t MostRuns = std::size_t(1) << 15;
    for (std::size_t Root = 0; Root < N; ++Root) {
        if (R.Group[Root] != Root || Count[Root] <= RareCellFills) continue;
        Members.clear();
        std::size_t Runs = 0;
        for (std::size_t I = Root; I < N; ++I)
            if (R.Covers(I) && R.Root(std::uint32_t(I)) == Root) {
                Members.push_back(std::uint32_t(I));
                const TRect& C = R.Placed[I].Mask->Covered;
                Runs += std::size_t(C.Bottom - C.Top + 2 * Near);
            }
        if (Runs > MostRuns) continue;
        TakeRuns(R, Members, Near, Rows);
        for (const std::uint32_t I : Members)
            R.Group[I] = I;
        // Until no two groups' extents in any row overlap.
        while (JoinRuns(R, Rows))
            Extents(R, Rows);
        // The groups' rectangles; a group that stayed whole keeps its own.
        const std::uint32_t First = Members.front();
        if (std::all_of(Members.begin(), Members.end(),
                        [&](std::uint32_t I) { return R.Root(I) == First; }))
            continue;
        for (const std::uint32_t I : Members) {
            const std::uint32_t G = R.Root(I);
            const TRebuild::TPlacedFill& P = R.Placed[I];
            const TRect& C = P.Mask->Covered;
            const TRect A{P.X + C.Left, P.Y + C.Top, P.X + C.Right, P.Y + C.Bottom};
            R.Area[G] = R.Spanned[G] ? R.Area[G].United(A) : A;
            R.Spanned[G] = 1;
        }
    }
}

bool TPaintCache::JoinOverlaps(TRebuild& R, std::vector<std::uint32_t>& Order, int Near) {
    std::vector<TRect>& Area = R.Area;
    auto Overlap = [Near](const TRect& A, const TRect& B) {
        return A.Left < B.Right + Near && B.Left < A.Right + Near && A.Top < B.Bottom + Near &&
               B.Top < A.Bottom + Near;
    };
    bool Joined = false;
    std::erase_if(Order, [&](std::uint32_t I) { return R.Root(I) != I; });
    std::sort(Order.begin(), Order.end(), [&](std::uint32_t A, std::uint32_t B) {
        return Area[A].Left < Area[B].Left || (Area[A].Left == Area[B].Left && A < B);
    });
    std::vector<std::uint32_t> Active;
    for (const std::uint32_t I : Order) {
        // One pass over the groups still open: those joined or passed leave,
        // the others are tested for an overlap.
        std::uint32_t Into = I;
        std::size_t Kept = 0;
        for (std::size_t K = 0; K < Active.size(); ++K) {
            const std::uint32_t J = Active[K];
            if (R.Root(J) != J || Area[J].Right + Near <= Area[I].Left) continue;
            if (J != Into && Overlap(Area[J], Area[Into])) {
                // The lower index is the root, so a cell keeps its first fill's.
                const std::uint32_t A = std::min(Into, J), B = std::max(Into, J);
                R.Group[B] = A;
                Area[A] = Area[A].United(Area[B]);
                Into = A;
                Joined = true;
                if (B == J) continue;
            }
            Active[Kept++] = J;
        }
        Active.resize(Kept);
        if (R.Root(Into) == Into && std::find(Active.begin(), Active.end(), Into) == Active.end())
            Active.push_back(Into);
    }
    return Joined;
}

void TPaintCache::MakeCells(TRebuild& R) {
    // Cells in order of their first fill, each with its fills in paint order,
    // and with only what lands on the device: the looks keep no pixel that
    // cannot show.
    const bool Bounded = FPlacement.Bounded();
    auto Shown = [&](TRect A) {
        if (!Bounded) return A;
        A.Left = std::max(A.Left, int(FPlacement.VisibleLeft));
        A.Top = std::max(A.Top, int(FPlacement.VisibleTop));
        A.Right = std::min(A.Right, int(FPlacement.VisibleRight));
        A.Bottom = std::min(A.Bottom, int(FPlacement.VisibleBottom));
        return A;
    };
    const std::size_t N = R.Placed.size();
    std::vector<std::uint32_t> CellIndex(N, None), CellOf(N, None), Counts;
    R.CellArea.clear();
    R.CellSpanned.clear();
    for (std::size_t I = 0; I < N; ++I) {
        if (!R.Covers(I)) continue; // covers no pixel
        const std::uint32_t Root = R.Root(std::uint32_t(I));
        if (CellIndex[Root] == None) {
            const TRect A = Shown(R.Area[Root]);
            if (A.Empty()) continue; // wholly off the device
            CellIndex[Root] = std::uint32_t(FCells.size());
            TCell& C = FCells.emplace_back();
            C.X = A.Left;
            C.Y = A.Top;
            R.CellArea.push_back(A);
            R.CellSpanned.push_back(R.Spanned[Root]);
            Counts.push_back(0);
        }
        CellOf[I] = CellIndex[Root];
        ++Counts[CellIndex[Root]];
    }
    std::uint32_t Next = 0;
    for (std::size_t C = 0; C < FCells.size(); ++C) {
        FCells[C].First = Next;
        FCells[C].Count = Counts[C];
        Counts[C] = Next;
        Next += FCells[C].Count;
    }
    FCellFills.assign(Next, 0);
    FCellSources.assign(Next, 0);
    for (std::size_t I = 0; I < N; ++I)
        if (CellOf[I] != None) FCellFills[Counts[CellOf[I]]++] = std::uint16_t(I);
}

void TPaintCache::ShapeCells(TRebuild& R) {
    // Each cell's shape: its size and its masks' places in it. Cells alike up
    // to a whole-pixel shift, in this display or another, share one. The
    // store's lock is held.
    TStore& St = Store();
    std::vector<std::int64_t> Key;
    for (std::size_t Index = 0; Index < FCells.size(); ++Index) {
        TCell& C = FCells[Index];
        const TRect& A = R.CellArea[Index];
        Key.clear();
        Key.push_back(C.Count | std::int64_t(R.CellSpanned[Index]) << 32);
        Key.push_back(A.Right - A.Left);
        Key.push_back(A.Bottom - A.Top);
        for (std::uint32_t K = C.First; K < C.First + C.Count; ++K) {
            const TRebuild::TPlacedFill& P = R.Placed[FCellFills[K]];
            Key.push_back(std::int64_t(reinterpret_cast<std::uintptr_t>(P.Mask)));
            Key.push_back(P.X - A.Left);
            Key.push_back(P.Y - A.Top);
        }
        const std::uint64_t Hash = HashOf(Key);
        if ((C.Shape = St.FindShape(Hash, Key))) {
            St.Use(C.Shape);
            continue;
        }
        auto S = std::make_unique<TShape>();
        S->Width = A.Right - A.Left;
        S->Height = A.Bottom - A.Top;
        S->Key = Key;
        S->Hash = Hash;
        for (std::uint32_t K = C.First; K < C.First + C.Count; ++K) {
            const TRebuild::TPlacedFill& P = R.Placed[FCellFills[K]];
            S->Fills.push_back({P.Mask, P.X - A.Left, P.Y - A.Top});
        }
        if (R.CellSpanned[Index]) OwnSpans(*S);
        C.Shape = St.AddShape(std::move(S));
    }
}

bool TPaintCache::KeepPicture(TRebuild& Rebuilt) {
    // The picture holds every cell, and the cells' own rectangles are all it
    // draws; with the cells, it is what the display keeps of its own. The
    // store's lock is held.
    if (FCells.empty()) return true;
    int L = INT_MAX, T = INT_MAX, R = INT_MIN, B = INT_MIN;
    for (const TCell& C : FCells) {
        L = std::min(L, C.X), T = std::min(T, C.Y);
        R = std::max(R, C.X + C.Shape->Width), B = std::max(B, C.Y + C.Shape->Height);
    }
    const std::int64_t Bytes = std::int64_t(R - L) * (B - T) * 4 +
                               std::int64_t(FCells.capacity() * sizeof(TCell)) +
                               std::int64_t(FCellFills.capacity() * sizeof(std::uint16_t)) +
                               std::int64_t(FCellSources.capacity() * sizeof(std::uint32_t));
    TStore& St = Store();
    Rebuilt.Needed = Rebuilt.MaskBytes + Bytes;
    if (!St.Reserve(Bytes, this)) return false;
    FCharged = Bytes;
    FPicture = QImage(R - L, B - T, QImage::Format_ARGB32_Premultiplied);
    if (FPicture.isNull()) return false;
    FPicture.fill(0);
    FPictureX = L;
    FPictureY = T;
    St.Hold(this);
    FHeld = true;
    return true;
}

} // namespace SevenSegment::fw::qt
