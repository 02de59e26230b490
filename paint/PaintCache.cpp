// One display's kept look: bringing it up to date with a recording, showing
// a cell's look (from the store, or composed), and drawing the picture.

#include "PaintCache_p.h"

#include "Blend_p.h"
#include "Compose_p.h"
#include "Digest_p.h"

#include <QTransform>

#include <algorithm>
#include <cstring>

namespace SevenSegment::fw::qt {

TPaintCache::TPaintCache() {
    Store().Displays.fetch_add(1, std::memory_order_relaxed);
}

TPaintCache::~TPaintCache() {
    TStore& St = Store();
    const std::lock_guard Guard(St.Lock);
    ReleaseLocked();
    if (St.Displays.fetch_sub(1, std::memory_order_relaxed) == 1) St.Forget();
}

std::uint32_t TPaintCache::Source(TAlphaColor Color, double Opacity) {
    for (const TSourceMemo& S : FSources)
        if (S.Color == Color && S.Opacity == Opacity) return S.Pixel;
    std::uint32_t Pixel = 0;
    {
        // Asked of Qt itself: one fully covered pixel over nothing is exactly
        // the premultiplied colour its blends start from, rounded its way,
        // which differs from the exact product by a level here and there.
        TStore& St = Store();
        const std::lock_guard Guard(St.ProbeLock);
        QImage& Probe = St.Probe();
        Probe.fill(0);
        QPainter Painter(&Probe);
        Painter.setPen(Qt::NoPen);
        Painter.setOpacity(Opacity);
        Painter.setBrush(QColor::fromRgba(Color));
        Painter.drawRect(QRectF(0, 0, 1, 1));
        Painter.end();
        Pixel = Probe.pixel(0, 0);
    }
    FSources[FNextSource++ % FSources.size()] = TSourceMemo{Color, Opacity, Pixel};
    return Pixel;
}

TPaintCache::TDigest TPaintCache::DigestOf(const std::vector<TRecordedFill>& Fills,
                                           const TPlacement& P) {
    // The geometry and where it lands; the painter's opacity is no part of
    // it, as it changes the sources alone.
    TFastDigester D;
    D.Add(P.Scale, P.FractionX);
    D.Add(P.FractionY, P.VisibleLeft);
    D.Add(P.VisibleTop, P.VisibleRight);
    D.Add(P.VisibleBottom, double(Fills.size()));
    for (const TRecordedFill& F : Fills) {
        // The kind and corners as words, four at a time: the corners past
        // Count are zero in every recording.
        static_assert(TRecordedFill::MaxCorners == 8);
        const auto& P = F.Points;
        D.Add(std::uint64_t(F.Count) | (std::uint64_t(F.IsRect) << 8), Pack(P[0]), Pack(P[1]),
              Pack(P[2]));
        D.Add(Pack(P[3]), Pack(P[4]), Pack(P[5]), F.Count > 6 ? Pack(P[6]) ^ Pack(P[7]) << 1 : 0);
    }
    const auto [A, B] = D.Finish();
    return {A, B};
}

bool TPaintCache::Update(const std::vector<TRecordedFill>& Fills, const TPlacement& APlacement) {
    const TDigest Digest = DigestOf(Fills, APlacement);
    if (!FValid || Digest != FDigest) {
        FPlacement = APlacement;
        FDigest = Digest;
        return Rebuild(Fills);
    }
    // Only colours and opacities changed: show anew the cells whose fills'
    // sources differ from what they show.
    FPlacement.Opacity = APlacement.Opacity;
    if (FWhole) {
        PaintWhole(Fills);
        return true;
    }
    bool Shown = true;
    {
        std::unique_lock<std::mutex> Guard(Store().Lock, std::defer_lock);
        for (const TCell& C : FCells) {
            if (!SourcesOf(C, Fills)) continue;
            if (!Guard.owns_lock()) Guard.lock();
            if (!(Shown = ShowCell(C, true))) break;
        }
    }
    if (!Shown) Release();
    return Shown;
}

bool TPaintCache::SourcesOf(const TCell& Cell, const std::vector<TRecordedFill>& Fills) {
    FState.resize(Cell.Count);
    bool Changed = false;
    for (std::uint32_t K = 0; K < Cell.Count; ++K) {
        const TRecordedFill& F = Fills[FCellFills[Cell.First + K]];
        FState[K] = Source(F.Color, double(F.Opacity) * FPlacement.Opacity);
        Changed = Changed || FState[K] != FCellSources[Cell.First + K];
    }
    return Changed;
}

namespace {

std::uint64_t HashOf(const std::vector<std::uint32_t>& Sources) {
    TFastDigester D;
    for (std::size_t K = 0; K < Sources.size(); K += 2)
        D.Add(std::uint64_t(Sources[K]),
              K + 1 < Sources.size() ? std::uint64_t(Sources[K + 1]) : 0);
    return D.Finish().first;
}

// Looks kept of such a cell's shape before the oldest is taken over for a
// new one: enough for a status text's few readings; a row of random readings
// keeps that many instead of filling the looks' share, a heap allocation
// each.
constexpr std::size_t RareLooksPerShape = 16;

// The pixels of the cell that a fill may cover: its mask's covered
// rectangle, placed in the cell and cut to it.
TRect Reach(const TShape& S, const TShapeFill& F) {
    const TRect& C = F.Mask->Covered;
    return {std::max(0, F.X + C.Left), std::max(0, F.Y + C.Top), std::min(S.Width, F.X + C.Right),
            std::min(S.Height, F.Y + C.Bottom)};
}

// The rows of Part (in the cell's pixels) of a look into the picture; a
// cell that shares its rectangle copies only its own columns of each row.
void CopyPart(const TShape& S, const TRect& Part, std::uint8_t* At, qsizetype Stride,
              const std::uint8_t* From, qsizetype FromStride) {
    if (Part.Empty()) return;
    if (S.Spans.empty()) {
        CopyRows(At + qsizetype(Part.Top) * Stride + Part.Left * 4, Stride,
                 From + qsizetype(Part.Top) * FromStride + Part.Left * 4, FromStride,
                 std::size_t(Part.Right - Part.Left) * 4, Part.Bottom - Part.Top);
        return;
    }
    for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
        const TSpan& Own = S.Spans[std::size_t(Y)];
        const int Lo = std::max(Part.Left, Own.Lo), Hi = std::min(Part.Right, Own.Hi);
        if (Lo < Hi)
            std::memcpy(At + qsizetype(Y) * Stride + Lo * 4,
                        From + qsizetype(Y) * FromStride + Lo * 4, std::size_t(Hi - Lo) * 4);
    }
}

} // namespace

bool TPaintCache::ShowCell(const TCell& Cell, bool Shown) {
    TShape& S = *Cell.Shape;
    const qsizetype Stride = FPicture.bytesPerLine();
    std::uint8_t* At = FPicture.bits() + qsizetype(Cell.Y - FPictureY) * Stride +
                       qsizetype(Cell.X - FPictureX) * 4;
    std::uint32_t* Showing = FCellSources.data() + Cell.First;
    const std::uint64_t Hash = HashOf(FState);
    TStore& St = Store();
    const bool Rare = S.Fills.size() > RareCellFills;
    const TLook* L = St.FindLook(&S, Hash, FState);
    if (Rare) FRare.Count(L != nullptr);
    if (L) {
        const std::uint8_t* From = L->Image.constBits();
        const qsizetype FromStride = L->Image.bytesPerLine();
        if (!Shown) {
            CopyPart(S, {0, 0, S.Width, S.Height}, At, Stride, From, FromStride);
        } else {
            // A pixel changes only where a fill whose source changed covers
            // it: the rest of the cell shows the new look already. Where the
            // changed fills' reaches overlap or nearly fill their bounds (a
            // digit whose segments change), the bounds go in one copy of
            // longer rows.
            auto Copy = [&](const TRect& R) { CopyPart(S, R, At, Stride, From, FromStride); };
            TRect Bounds{S.Width, S.Height, 0, 0};
            std::int64_t Area = 0;
            for (std::uint32_t K = 0; K < Cell.Count; ++K) {
                if (FState[K] == Showing[K]) continue;
                const TRect R = Reach(S, S.Fills[K]);
                if (R.Empty()) continue;
                Area += std::int64_t(R.Right - R.Left) * (R.Bottom - R.Top);
                Bounds = Bounds.United(R);
            }
            if (Area > 0 &&
                2 * std::int64_t(Bounds.Right - Bounds.Left) * (Bounds.Bottom - Bounds.Top) <=
                    3 * Area) {
                Copy(Bounds);
            } else if (Area > 0) {
                for (std::uint32_t K = 0; K < Cell.Count; ++K)
                    if (FState[K] != Showing[K]) {
                        const TRect R = Reach(S, S.Fills[K]);
                        if (!R.Empty()) Copy(R);
                    }
            }
        }
        std::copy(FState.begin(), FState.end(), Showing);
        return true;
    }
    // A cell already shown changes only where a fill's source changed, as
    // above; composing just there gives the same pixels.
    if (Shown) {
        for (std::uint32_t K = 0; K < Cell.Count; ++K) {
            if (FState[K] == Showing[K]) continue;
            if (!ComposePart(S, FState.data(), Reach(S, S.Fills[K]), At, Stride, St)) return false;
        }
    } else if (!ComposeLook(S, FState.data(), At, Stride, St)) {
        return false;
    }
    std::copy(FState.begin(), FState.end(), Showing);
    // A copy for the next display or value that shows the same, when the
    // looks' share of the budget may have it, and unless the cell joins many
    // digits (decimal points or overlaps can join a whole row into one
    // cell) whose looks this display has seldom found again.
    if (std::int64_t(S.Width) * S.Height * 4 <= St.Budget() / TStore::LookShare &&
        (!Rare || FRare.WorthKeeping())) {
        if (QImage* Reused = St.ReuseLook(&S, Hash, FState,
                                          Rare ? RareLooksPerShape : TStore::MaxLooksPerShape)) {
            CopyRows(Reused->bits(), Reused->bytesPerLine(), At, Stride,
                     std::size_t(S.Width) * 4, S.Height);
        } else {
            QImage Look(S.Width, S.Height, QImage::Format_ARGB32_Premultiplied);
            CopyRows(Look.bits(), Look.bytesPerLine(), At, Stride, std::size_t(S.Width) * 4,
                     S.Height);
            St.AddLook(&S, Hash, FState, Look);
        }
    }
    return true;
}

void TPaintCache::Draw(QPainter& APainter, double DeviceX, double DeviceY) {
    if (!FValid || FPicture.isNull()) return;
    // The painter's opacity is in every fill's source already, as a plain
    // paint multiplies it into each fill's.
    const qreal Opacity = APainter.opacity();
    if (Opacity != 1) APainter.setOpacity(1);
    const QTransform Device = APainter.deviceTransform();
    if (!FUniform.isValid() && Device.type() <= QTransform::TxTranslate) {
        // Device pixels already: the picture goes where its pixels land one
        // to one (Qt rounds a translation to the pixel, and this one lands
        // on whole pixels).
        APainter.drawImage(
            QPointF(DeviceX + FPictureX - Device.dx(), DeviceY + FPictureY - Device.dy()),
            FPicture);
    } else {
        // A world transform under which the picture's pixels land one to one
        // on device pixels, whatever scale the painter had; a picture of one
        // pixel is drawn over the whole place.
        const QTransform World = APainter.worldTransform();
        bool Invertible = false;
        const QTransform ToLogical = Device.inverted(&Invertible);
        if (Invertible) {
            APainter.setWorldTransform(QTransform::fromTranslate(DeviceX, DeviceY) * ToLogical *
                                       World);
            const QPoint At(FPictureX, FPictureY);
            if (FUniform.isValid())
                APainter.drawImage(QRect(At, FUniform), FPicture);
            else
                APainter.drawImage(At, FPicture);
            APainter.setWorldTransform(World);
        }
    }
    if (Opacity != 1) APainter.setOpacity(Opacity);
}

void TPaintCache::Painted() {
    FLastPaint.store(Store().Tick.fetch_add(1, std::memory_order_relaxed) + 1,
                     std::memory_order_relaxed);
}

void TPaintCache::Release() {
    TStore& St = Store();
    const std::lock_guard Guard(St.Lock);
    ReleaseLocked();
}

void TPaintCache::ReleaseLocked() {
    TStore& St = Store();
    FValid = false;
    for (const TCell& C : FCells)
        St.Drop(C.Shape);
    std::vector<std::uint16_t>().swap(FCellFills);
    std::vector<std::uint32_t>().swap(FCellSources);
    std::vector<TCell>().swap(FCells);
    std::vector<std::uint32_t>().swap(FState);
    FPicture = QImage();
    FWhole = false;
    FUnder = 0;
    FUniform = QSize();
    St.Give(FCharged);
    FCharged = 0;
    if (FHeld) St.Unhold(this);
    FHeld = false;
}

bool TPaintCache::Evict() {
    if (!FMutex.try_lock()) return false;
    ReleaseLocked();
    FMutex.unlock();
    return true;
}

std::size_t TPaintCache::OwnBytes() const {
    return FCellFills.capacity() * sizeof(std::uint16_t) +
           FCellSources.capacity() * sizeof(std::uint32_t) + FCells.capacity() * sizeof(TCell) +
           FState.capacity() * sizeof(std::uint32_t) + std::size_t(FPicture.sizeInBytes());
}

} // namespace SevenSegment::fw::qt
