#include "SevenSegment/paint/PaintCache.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fw::qt {

namespace {

// A picture larger than this is not kept: a control many screens wide is
// painted plainly rather than with hundreds of megabytes behind it.
constexpr std::int64_t MaxPicturePixels = std::int64_t(1) << 23;

// Device coordinates beyond this are left to a plain paint.
constexpr double MaxCoordinate = 1 << 24;

// Finished images of groups of fills kept at most: 16 MB.
constexpr std::int64_t MaxSpritePixels = std::int64_t(1) << 22;
constexpr std::size_t MaxSlotsPerShape = 16;

// Mask shapes are told apart at Qt's own subpixel resolution: two fills whose
// corners differ by less than this cover every pixel alike, to a level.
constexpr double KeySteps = 256;

// X times A / 255 for each of the four channels at once, rounded exactly as
// Qt's raster engine rounds its solid-colour blends.
inline std::uint32_t ByteMul(std::uint32_t X, std::uint32_t A) {
    std::uint64_t T = ((std::uint64_t(X) | (std::uint64_t(X) << 24)) & 0x00ff00ff00ff00ffULL) * A;
    T = (T + ((T >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    T &= 0x00ff00ff00ff00ffULL;
    return std::uint32_t(T) | std::uint32_t(T >> 24);
}

// Blending into a group's image is done in floating point and rounded once
// at the end: where fills share a pixel (the edge two segments have in
// common) a rounding per fill, followed by the rounding of the finished
// image's own blend onto the screen, would stray further from filling each
// polygon straight onto the screen than the antialiasing rounding it may.
// Each fill's own contribution is still the one Qt computes.

// Partly covered pixels, one at a time.
void OverEdge(float* Dst, const std::uint8_t* Coverage, int Count, std::uint32_t Src) {
    for (int I = 0; I < Count; ++I, Dst += 4) {
        const std::uint32_t C = Coverage[I];
        if (C == 0) continue;
        const std::uint32_t S = C == 255 ? Src : ByteMul(Src, C);
        const float Keep = float(255 - (S >> 24)) / 255.0f;
        for (int K = 0; K < 4; ++K)
            Dst[K] = float((S >> (8 * K)) & 0xff) + Dst[K] * Keep;
    }
}

// Fully covered pixels, the bulk of every fill: one colour over a run, which
// the compiler turns into vector code.
void OverFull(float* Dst, int Count, std::uint32_t Src) {
    const float Keep = float(255 - (Src >> 24)) / 255.0f;
    float S[4];
    for (int K = 0; K < 4; ++K)
        S[K] = float((Src >> (8 * K)) & 0xff);
    for (int I = 0; I < Count; ++I, Dst += 4)
        for (int K = 0; K < 4; ++K)
            Dst[K] = S[K] + Dst[K] * Keep;
}

std::uint64_t Mix(std::uint64_t Hash, std::int64_t Value) {
    Hash ^= std::uint64_t(Value);
    return Hash * 0x100000001b3ULL;
}

} // namespace

// ---------------------------------------------------------------- recording

bool TRecordedFill::SameShape(const TRecordedFill& Other) const {
    return Count == Other.Count && IsRect == Other.IsRect &&
           std::equal(Points.begin(), Points.begin() + Count, Other.Points.begin());
}

// A paint of more fills than this is left to the plain path, so that a row of
// millions of cells does not first fill the memory with its recording.
constexpr std::size_t MaxRecordedFills = std::size_t(1) << 16;

bool TFillRecorder::Accepts(float AOpacity) {
    if (FInto.size() >= MaxRecordedFills) FSupported = false;
    // The same fills TQtCanvas leaves out, and none once the paint is given up.
    return FSupported && Fill.Kind == TBrushKind::Solid && AOpacity > 0;
}

void TFillRecorder::FillPolygon(TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    const bool Finite = std::all_of(Points.begin(), Points.end(), [](const TPointF& P) {
        return std::isfinite(P.X) && std::isfinite(P.Y);
    });
    if (!Finite || !Accepts(AOpacity)) return;
    if (Points.size() > TRecordedFill::MaxCorners) {
        FSupported = false;
        return;
    }
    TRecordedFill& F = FInto.emplace_back();
    std::copy(Points.begin(), Points.end(), F.Points.begin());
    F.Count = static_cast<std::uint8_t>(Points.size());
    F.Color = Fill.Color;
    F.Opacity = std::min(AOpacity, 1.0f);
}

void TFillRecorder::FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                             float AOpacity, TCornerType) {
    const bool Finite = std::isfinite(ARect.Left) && std::isfinite(ARect.Top) &&
                        std::isfinite(ARect.Right) && std::isfinite(ARect.Bottom);
    if (!Finite || !Accepts(AOpacity)) return;
    if (XRadius > 0 && YRadius > 0 && ACorners != 0) {
        FSupported = false;
        return;
    }
    TRecordedFill& F = FInto.emplace_back();
    F.Points[0] = {ARect.Left, ARect.Top};
    F.Points[1] = {ARect.Right, ARect.Top};
    F.Points[2] = {ARect.Right, ARect.Bottom};
    F.Points[3] = {ARect.Left, ARect.Bottom};
    F.Count = 4;
    F.IsRect = true;
    F.Color = Fill.Color;
    F.Opacity = std::min(AOpacity, 1.0f);
}

// ---------------------------------------------------------------- picture

std::uint32_t TPaintCache::Source(TAlphaColor Color, float Opacity) {
    for (const TSource& S : FSources)
        if (S.Known && S.Color == Color && S.Opacity == Opacity) return S.Pixel;
    // Asked of Qt itself: one fully covered pixel over nothing is exactly the
    // premultiplied colour its blends start from, rounded its way, which
    // differs from the exact product by a level here and there.
    if (FProbe.isNull()) FProbe = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    FProbe.fill(0);
    {
        QPainter Painter(&FProbe);
        Painter.setPen(Qt::NoPen);
        Painter.setOpacity(Opacity);
        Painter.setBrush(QColor::fromRgba(Color));
        Painter.drawRect(QRectF(0, 0, 1, 1));
    }
    TSource& S = FSources[FNextSource++ % FSources.size()];
    S = TSource{true, Color, Opacity, FProbe.pixel(0, 0)};
    return S.Pixel;
}

bool TPaintCache::Update(std::vector<TRecordedFill>& Fills, const TPlacement& APlacement) {
    const bool SameGeometry =
        FValid && APlacement == FPlacement && Fills.size() == FFills.size() &&
        std::equal(Fills.begin(), Fills.end(), FFills.begin(),
                   [](const TRecordedFill& A, const TRecordedFill& B) { return A.SameShape(B); });
    if (!SameGeometry) {
        FPlacement = APlacement;
        FFills.swap(Fills);
        Rebuild(FFills);
        return FValid;
    }

    // Only colours and opacities changed: show the groups they belong to anew.
    FDirty.assign(FClusters.size(), 0);
    for (std::size_t I = 0; I < Fills.size(); ++I) {
        const TRecordedFill& New = Fills[I];
        if (New.Color == FFills[I].Color && New.Opacity == FFills[I].Opacity) continue;
        TPlaced& P = FPlaced[I];
        const std::uint32_t NewSource = Source(New.Color, New.Opacity);
        if (NewSource == P.Source) continue;
        P.Source = NewSource;
        FDirty[P.Cluster] = 1;
    }
    FFills.swap(Fills);
    for (std::size_t C = 0; C < FClusters.size(); ++C)
        if (FDirty[C]) ShowCluster(C);
    return true;
}

void TPaintCache::Rebuild(const std::vector<TRecordedFill>& Fills) {
    FValid = false;
    FPlaced.resize(Fills.size());
    if (!BuildMasks(Fills)) {
        FPicture = QImage();
        FAtlas = QImage();
        return;
    }

    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (std::size_t I = 0; I < FPlaced.size(); ++I) {
        const TPlaced& P = FPlaced[I];
        const TMask& M = FMasks[P.Mask];
        if (I == 0) {
            Left = P.X, Top = P.Y, Right = P.X + M.Width, Bottom = P.Y + M.Height;
            continue;
        }
        Left = std::min(Left, P.X);
        Top = std::min(Top, P.Y);
        Right = std::max(Right, P.X + M.Width);
        Bottom = std::max(Bottom, P.Y + M.Height);
    }
    if (std::int64_t(Right - Left) * std::int64_t(Bottom - Top) > MaxPicturePixels) {
        FPicture = QImage();
        FAtlas = QImage();
        return;
    }
    FOriginX = Left;
    FOriginY = Top;
    for (std::size_t I = 0; I < FPlaced.size(); ++I) {
        TPlaced& P = FPlaced[I];
        P.X -= Left;
        P.Y -= Top;
        P.Source = Source(Fills[I].Color, Fills[I].Opacity);
    }
    const QSize Size(Right - Left, Bottom - Top);
    if (Size.isEmpty()) {
        FPicture = QImage();
        FClusters.clear();
    } else {
        if (FPicture.size() != Size) FPicture = QImage(Size, QImage::Format_ARGB32_Premultiplied);
        FPicture.fill(0);
        BuildClusters();
        for (std::size_t C = 0; C < FClusters.size(); ++C)
            ShowCluster(C);
    }
    FValid = true;
}

void TPaintCache::BuildClusters() {
    // Fills whose covered areas overlap belong together, and so do groups
    // whose bounding rectangles overlap, until every group owns its rectangle
    // alone: then a group's pixels depend on its own fills only, and a
    // finished group can be copied in, not blended. For a row of digits a
    // group is a cell.
    const std::size_t N = FPlaced.size();
    auto AreaOf = [&](std::size_t I) {
        const TPlaced& P = FPlaced[I];
        const TMask& M = FMasks[P.Mask];
        return TRect{P.X + M.Covered.Left, P.Y + M.Covered.Top, P.X + M.Covered.Right,
                     P.Y + M.Covered.Bottom};
    };
    auto Overlap = [](const TRect& A, const TRect& B) {
        return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
    };
    auto Unite = [](TRect& A, const TRect& B) {
        A.Left = std::min(A.Left, B.Left), A.Top = std::min(A.Top, B.Top);
        A.Right = std::max(A.Right, B.Right), A.Bottom = std::max(A.Bottom, B.Bottom);
    };
    FGroup.resize(N);
    FGroupArea.resize(N);
    for (std::size_t I = 0; I < N; ++I)
        FGroup[I] = I, FGroupArea[I] = AreaOf(I);
    auto Root = [&](std::size_t I) {
        while (FGroup[I] != I)
            I = FGroup[I] = FGroup[FGroup[I]];
        return I;
    };
    // Roots' areas grow as groups join; repeat until no two groups meet.
    for (bool Joined = true; Joined;) {
        Joined = false;
        for (std::size_t I = 0; I < N; ++I) {
            if (Root(I) != I) continue;
            for (std::size_t J = I + 1; J < N; ++J) {
                if (Root(J) != J || !Overlap(FGroupArea[I], FGroupArea[J])) continue;
                FGroup[J] = I;
                Unite(FGroupArea[I], FGroupArea[J]);
                Joined = true;
            }
        }
    }

    FClusters.clear();
    FClusterFills.clear();
    FShapes.clear();
    FShapeKeys.clear();
    for (std::size_t I = 0; I < N; ++I) {
        if (Root(I) != I) continue;
        TCluster C;
        C.Area = FGroupArea[I];
        C.Fills = FClusterFills.size();
        for (std::size_t J = I; J < N; ++J) // paint order
            if (Root(J) == I) {
                FPlaced[J].Cluster = FClusters.size();
                FClusterFills.push_back(J);
            }
        C.Count = FClusterFills.size() - C.Fills;

        // Groups alike up to a whole-pixel shift share their finished images.
        const std::size_t Key = FShapeKeys.size();
        FShapeKeys.push_back(std::int32_t(C.Count));
        FShapeKeys.push_back(C.Area.Right - C.Area.Left);
        FShapeKeys.push_back(C.Area.Bottom - C.Area.Top);
        for (std::size_t K = C.Fills; K < C.Fills + C.Count; ++K) {
            const TPlaced& P = FPlaced[FClusterFills[K]];
            FShapeKeys.push_back(std::int32_t(P.Mask));
            FShapeKeys.push_back(P.X - C.Area.Left);
            FShapeKeys.push_back(P.Y - C.Area.Top);
        }
        const std::size_t Length = FShapeKeys.size() - Key;
        std::uint64_t Hash = 0xcbf29ce484222325ULL;
        for (std::size_t K = Key; K < FShapeKeys.size(); ++K)
            Hash = Mix(Hash, FShapeKeys[K]);
        const auto Same = std::find_if(FShapes.begin(), FShapes.end(), [&](const TShape& S) {
            return S.Hash == Hash && S.KeyLength == Length &&
                   std::equal(FShapeKeys.begin() + std::ptrdiff_t(S.Key),
                              FShapeKeys.begin() + std::ptrdiff_t(S.Key + Length),
                              FShapeKeys.begin() + std::ptrdiff_t(Key));
        });
        if (Same != FShapes.end()) {
            FShapeKeys.resize(Key);
            C.Shape = std::size_t(Same - FShapes.begin());
            ++Same->Uses;
        } else {
            TShape S;
            S.Width = C.Area.Right - C.Area.Left;
            S.Height = C.Area.Bottom - C.Area.Top;
            S.Count = C.Count;
            S.Hash = Hash;
            S.Key = Key;
            S.KeyLength = Length;
            C.Shape = FShapes.size();
            FShapes.push_back(S);
        }
        FClusters.push_back(C);
    }

    // Room for the finished images: two looks for a group of its own shape,
    // more for shapes that many groups share (the cells of a row whose pitch
    // is a whole or half pixel show a dozen characters between them), within
    // a bound; past it a group is composed afresh when it changes.
    std::int64_t Wanted = 0;
    for (TShape& S : FShapes) {
        S.Slots = S.Uses == 1 ? 2 : std::min<std::size_t>(MaxSlotsPerShape, 4 * S.Uses);
        Wanted += std::int64_t(S.Slots) * S.Width * S.Height;
    }
    const double Cut = Wanted > MaxSpritePixels ? double(MaxSpritePixels) / double(Wanted) : 1;
    FSlots.clear();
    std::size_t Pixels = 0, States = 0;
    for (TShape& S : FShapes) {
        S.Slots = std::max<std::size_t>(1, std::size_t(double(S.Slots) * Cut));
        S.FirstSlot = FSlots.size();
        S.NextEvict = 0;
        for (std::size_t K = 0; K < S.Slots; ++K) {
            TSlot Slot;
            Slot.Pixels = Pixels;
            Slot.State = States;
            FSlots.push_back(Slot);
            Pixels += std::size_t(S.Width) * std::size_t(S.Height);
            States += S.Count;
        }
    }
    FSpritePixels.resize(Pixels);
    std::size_t Largest = 0;
    for (const TShape& S : FShapes)
        Largest = std::max(Largest, std::size_t(S.Width) * std::size_t(S.Height) * 4);
    FScratch.reserve(Largest);
    FSlotStates.resize(States);
}

void TPaintCache::ShowCluster(std::size_t Index) {
    const TCluster& C = FClusters[Index];
    TShape& S = FShapes[C.Shape];
    const std::size_t* Fills = FClusterFills.data() + C.Fills;
    auto SameState = [&](const TSlot& Slot) {
        if (!Slot.Used) return false;
        const std::uint32_t* State = FSlotStates.data() + Slot.State;
        for (std::size_t K = 0; K < C.Count; ++K)
            if (State[K] != FPlaced[Fills[K]].Source) return false;
        return true;
    };
    TSlot* Found = nullptr;
    for (std::size_t K = S.FirstSlot; K < S.FirstSlot + S.Slots && !Found; ++K)
        if (SameState(FSlots[K])) Found = &FSlots[K];
    std::uint32_t* const Sprite = FSpritePixels.data();
    if (!Found) {
        Found = &FSlots[S.FirstSlot + S.NextEvict];
        S.NextEvict = (S.NextEvict + 1) % S.Slots;
        std::uint32_t* State = FSlotStates.data() + Found->State;
        for (std::size_t K = 0; K < C.Count; ++K)
            State[K] = FPlaced[Fills[K]].Source;
        Found->Used = true;
        Compose(Sprite + Found->Pixels, S.Width, S.Height, C.Area.Left, C.Area.Top, Fills, C.Count);
    }
    const qsizetype Stride = FPicture.bytesPerLine() / 4;
    std::uint32_t* const Pixels = reinterpret_cast<std::uint32_t*>(FPicture.bits());
    const std::uint32_t* From = Sprite + Found->Pixels;
    for (int Row = 0; Row < S.Height; ++Row, From += S.Width)
        std::memcpy(Pixels + (C.Area.Top + Row) * Stride + C.Area.Left, From,
                    std::size_t(S.Width) * 4);
}

bool TPaintCache::BuildMasks(const std::vector<TRecordedFill>& Fills) {
    FMasks.clear();
    FRows.clear();
    FKeys.clear();
    const double Scale = FPlacement.Scale;

    // Each fill's corners in device pixels, relative to the whole pixel at or
    // left of and above the control's origin; shapes equal up to a whole-pixel
    // shift share one mask.
    for (std::size_t I = 0; I < Fills.size(); ++I) {
        const TRecordedFill& F = Fills[I];
        std::array<double, TRecordedFill::MaxCorners> X{}, Y{};
        double MinX = INFINITY, MinY = INFINITY, MaxX = -INFINITY, MaxY = -INFINITY;
        for (std::size_t K = 0; K < F.Count; ++K) {
            X[K] = Scale * double(F.Points[K].X) + FPlacement.FractionX;
            Y[K] = Scale * double(F.Points[K].Y) + FPlacement.FractionY;
            MinX = std::min(MinX, X[K]), MaxX = std::max(MaxX, X[K]);
            MinY = std::min(MinY, Y[K]), MaxY = std::max(MaxY, Y[K]);
        }
        // Whole-pixel positions must stay exact ints, and no mask may dwarf
        // the picture a control could sensibly keep.
        if (!(MinX > -MaxCoordinate && MaxX < MaxCoordinate && MinY > -MaxCoordinate &&
              MaxY < MaxCoordinate && (MaxX - MinX + 2) * (MaxY - MinY + 2) < MaxPicturePixels))
            return false;
        const double OriginX = std::floor(MinX), OriginY = std::floor(MinY);

        const std::size_t Key = FKeys.size();
        FKeys.push_back(F.Count * 2 + (F.IsRect ? 1 : 0));
        for (std::size_t K = 0; K < F.Count; ++K) {
            FKeys.push_back(std::int32_t(std::lround((X[K] - OriginX) * KeySteps)));
            FKeys.push_back(std::int32_t(std::lround((Y[K] - OriginY) * KeySteps)));
        }
        const std::size_t Length = FKeys.size() - Key;
        std::uint64_t Hash = 0xcbf29ce484222325ULL;
        for (std::size_t K = Key; K < FKeys.size(); ++K)
            Hash = Mix(Hash, FKeys[K]);

        const auto Same = std::find_if(FMasks.begin(), FMasks.end(), [&](const TMask& M) {
            return M.Hash == Hash && M.KeyLength == Length &&
                   std::equal(FKeys.begin() + std::ptrdiff_t(M.Key),
                              FKeys.begin() + std::ptrdiff_t(M.Key + Length),
                              FKeys.begin() + std::ptrdiff_t(Key));
        });
        TPlaced& P = FPlaced[I];
        P.X = int(OriginX);
        P.Y = int(OriginY);
        if (Same != FMasks.end()) {
            FKeys.resize(Key);
            P.Mask = std::size_t(Same - FMasks.begin());
            continue;
        }
        TMask M;
        // One spare pixel past the far corner keeps every covered pixel in.
        M.Width = int(std::ceil(MaxX) - OriginX) + 1;
        M.Height = int(std::ceil(MaxY) - OriginY) + 1;
        M.Hash = Hash;
        M.Key = Key;
        M.KeyLength = Length;
        M.Fill = I;
        P.Mask = FMasks.size();
        FMasks.push_back(M);
    }

    // Shelves in one atlas, so that a single painter rasterises every mask.
    int AtlasWidth = 512;
    for (const TMask& M : FMasks)
        AtlasWidth = std::max(AtlasWidth, M.Width);
    int X = 0, Y = 0, Shelf = 0;
    for (TMask& M : FMasks) {
        if (X + M.Width > AtlasWidth) Y += Shelf, X = 0, Shelf = 0;
        M.AtlasX = X;
        M.AtlasY = Y;
        X += M.Width;
        Shelf = std::max(Shelf, M.Height);
    }
    const int AtlasHeight = std::max(1, Y + Shelf);
    if (std::int64_t(AtlasWidth) * AtlasHeight > MaxPicturePixels) return false;
    if (FAtlas.width() < AtlasWidth || FAtlas.height() < AtlasHeight)
        FAtlas = QImage(AtlasWidth, AtlasHeight, QImage::Format_Alpha8);
    FAtlas.fill(0);
    {
        QPainter Painter(&FAtlas);
        Painter.setRenderHint(QPainter::Antialiasing, true);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Qt::white);
        for (const TMask& M : FMasks) {
            const TRecordedFill& F = Fills[M.Fill];
            const TPlaced& P = FPlaced[M.Fill];
            // The same local coordinates a plain paint hands to Qt, under a
            // transform that differs from the screen's by whole pixels only.
            Painter.setTransform(QTransform(Scale, 0, 0, Scale,
                                            FPlacement.FractionX - P.X + M.AtlasX,
                                            FPlacement.FractionY - P.Y + M.AtlasY));
            if (F.IsRect) {
                Painter.drawRect(QRectF(QPointF(F.Points[0].X, F.Points[0].Y),
                                        QPointF(F.Points[2].X, F.Points[2].Y))
                                     .normalized());
            } else {
                std::array<QPointF, TRecordedFill::MaxCorners> Q;
                for (std::size_t K = 0; K < F.Count; ++K)
                    Q[K] = QPointF(F.Points[K].X, F.Points[K].Y);
                Painter.drawPolygon(Q.data(), F.Count, Qt::OddEvenFill);
            }
        }
    }

    for (TMask& M : FMasks) {
        M.Rows = FRows.size();
        for (int Row = 0; Row < M.Height; ++Row) {
            const std::uint8_t* C = FAtlas.constScanLine(M.AtlasY + Row) + M.AtlasX;
            TRowSpan S;
            int Begin = 0;
            while (Begin < M.Width && C[Begin] == 0)
                ++Begin;
            int End = M.Width;
            while (End > Begin && C[End - 1] == 0)
                --End;
            int FullBegin = Begin;
            while (FullBegin < End && C[FullBegin] != 255)
                ++FullBegin;
            int FullEnd = FullBegin;
            while (FullEnd < End && C[FullEnd] == 255)
                ++FullEnd;
            if (FullBegin == End) FullBegin = FullEnd = End;
            S.Begin = Begin, S.End = End, S.FullBegin = FullBegin, S.FullEnd = FullEnd;
            FRows.push_back(S);
            if (Begin == End) continue;
            TRect& R = M.Covered;
            if (R.Left >= R.Right) {
                R = TRect{Begin, Row, End, Row + 1};
            } else {
                R.Left = std::min(R.Left, Begin), R.Right = std::max(R.Right, End);
                R.Bottom = Row + 1;
            }
        }
    }
    return true;
}

void TPaintCache::Compose(std::uint32_t* Pixels, int Width, int Height, int ShiftX, int ShiftY,
                          const std::size_t* Fills, std::size_t Count) {
    FScratch.assign(std::size_t(Width) * std::size_t(Height) * 4, 0.0f);
    const qsizetype AtlasStride = FAtlas.bytesPerLine();
    const std::uint8_t* const Atlas = FAtlas.constBits();
    // In the order the control painted them, so overlaps come out as before.
    for (std::size_t K = 0; K < Count; ++K) {
        const TPlaced& P = FPlaced[Fills[K]];
        if ((P.Source >> 24) == 0) continue;
        const TMask& M = FMasks[P.Mask];
        const int X = P.X - ShiftX, Y = P.Y - ShiftY;
        const int Top = std::max(0, Y), Bottom = std::min(Height, Y + M.Height);
        const int Left = -X, Right = Width - X; // the image's columns in the mask's
        if (Top >= Bottom || Left >= M.Width || Right <= 0) continue;
        for (int Row = Top; Row < Bottom; ++Row) {
            const TRowSpan& S = FRows[M.Rows + std::size_t(Row - Y)];
            const int Lo = std::max(S.Begin, Left), Hi = std::min(S.End, Right);
            if (Lo >= Hi) continue;
            const int FullLo = std::clamp(S.FullBegin, Lo, Hi);
            const int FullHi = std::clamp(S.FullEnd, FullLo, Hi);
            float* Dst =
                FScratch.data() + (std::size_t(Row) * std::size_t(Width) + std::size_t(X)) * 4;
            const std::uint8_t* C = Atlas + (M.AtlasY + Row - Y) * AtlasStride + M.AtlasX;
            OverEdge(Dst + 4 * Lo, C + Lo, FullLo - Lo, P.Source);
            OverFull(Dst + 4 * FullLo, FullHi - FullLo, P.Source);
            OverEdge(Dst + 4 * FullHi, C + FullHi, Hi - FullHi, P.Source);
        }
    }
    const float* From = FScratch.data();
    const std::size_t Size = std::size_t(Width) * std::size_t(Height);
    for (std::size_t I = 0; I < Size; ++I, From += 4) {
        std::uint32_t Pixel = 0;
        for (int K = 0; K < 4; ++K)
            Pixel |= std::uint32_t(From[K] + 0.5f) << (8 * K);
        Pixels[I] = Pixel;
    }
}

void TPaintCache::Draw(QPainter& APainter, double DeviceX, double DeviceY) const {
    if (!FValid || FPicture.isNull()) return;
    // A world transform under which the picture's pixels land one to one on
    // device pixels, whatever scale and offset the painter had.
    const QTransform World = APainter.worldTransform();
    bool Invertible = false;
    const QTransform ToLogical = APainter.deviceTransform().inverted(&Invertible);
    if (!Invertible) return;
    APainter.setWorldTransform(QTransform::fromTranslate(DeviceX + FOriginX, DeviceY + FOriginY) *
                               ToLogical * World);
    // A plain paint sets each fill's own opacity on the painter, whatever the
    // painter had; the picture already holds those opacities.
    const qreal Opacity = APainter.opacity();
    if (Opacity != 1) APainter.setOpacity(1);
    APainter.drawImage(QPointF(0, 0), FPicture);
    if (Opacity != 1) APainter.setOpacity(Opacity);
    APainter.setWorldTransform(World);
}

} // namespace fw::qt
