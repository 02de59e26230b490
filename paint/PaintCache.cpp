// One display's kept look: bringing it up to date with a recording, showing
// a cell's look (found in the store or composed), and drawing it.

#include "PaintCache_p.h"

#include "Blend_p.h"
#include "Digest_p.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cstring>

namespace SevenSegment::fw::qt {

namespace {

// The floating-point image a look is composed in, at most (a band of rows
// of the cell at a time): 256 KiB.
constexpr std::size_t ScratchFloats = std::size_t(1) << 16;

// Looks kept for one cell shape at most; the least recently used goes first.
constexpr std::size_t MaxLooksPerShape = 64;

} // namespace

TPaintCache::TPaintCache() = default;
TPaintCache::~TPaintCache() = default;

std::uint32_t TPaintCache::Source(TAlphaColor Color, float Opacity) {
    for (const TSourceMemo& S : FSources)
        if (S.Color == Color && S.Opacity == Opacity) return S.Pixel;
    std::uint32_t Pixel = 0;
    {
        // Asked of Qt itself: one fully covered pixel over nothing is exactly
        // the premultiplied colour its blends start from, rounded its way,
        // which differs from the exact product by a level here and there.
        TStore& St = Store();
        const std::lock_guard Guard(St.Lock);
        if (St.Probe.isNull()) St.Probe = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        St.Probe.fill(0);
        QPainter Painter(&St.Probe);
        Painter.setPen(Qt::NoPen);
        Painter.setOpacity(Opacity);
        Painter.setBrush(QColor::fromRgba(Color));
        Painter.drawRect(QRectF(0, 0, 1, 1));
        Painter.end();
        Pixel = St.Probe.pixel(0, 0);
    }
    FSources[FNextSource++ % FSources.size()] = TSourceMemo{Color, Opacity, Pixel};
    return Pixel;
}

TPaintCache::TDigest TPaintCache::DigestOf(const std::vector<TRecordedFill>& Fills,
                                           const TPlacement& P) {
    TDigester D;
    D.Add(P.Scale, P.FractionX);
    D.Add(P.FractionY, P.VisibleLeft);
    D.Add(P.VisibleTop, P.VisibleRight);
    D.Add(P.VisibleBottom, double(Fills.size()));
    for (const TRecordedFill& F : Fills) {
        D.Add(std::uint64_t(F.Count) | (std::uint64_t(F.IsRect) << 8), Pack(F.Points[0]));
        for (std::size_t K = 1; K < F.Count; K += 2)
            D.Add(Pack(F.Points[K]), K + 1 < F.Count ? Pack(F.Points[K + 1]) : 0);
    }
    const auto [A, B] = D.Finish();
    return {A, B};
}

bool TPaintCache::Update(std::vector<TRecordedFill>& Fills, const TPlacement& APlacement) {
    const TDigest Digest = DigestOf(Fills, APlacement);
    if (!FValid || Digest != FDigest) {
        FPlacement = APlacement;
        FDigest = Digest;
        Rebuild(Fills);
        return FValid;
    }
    // Only colours and opacities changed: show anew the cells whose fills'
    // colours differ from what they show.
    for (TCell& C : FCells)
        if (StateOf(C, Fills) != C.State) ShowCell(C, Fills);
    return true;
}

std::uint64_t TPaintCache::StateOf(const TCell& Cell, const std::vector<TRecordedFill>& Fills) {
    TDigester D;
    for (std::uint32_t K = Cell.First; K < Cell.First + Cell.Count; K += 2) {
        const TRecordedFill& A = Fills[FCellFills[K]];
        const std::uint32_t SA = Source(A.Color, A.Opacity);
        std::uint32_t SB = 0;
        if (K + 1 < Cell.First + Cell.Count) {
            const TRecordedFill& B = Fills[FCellFills[K + 1]];
            SB = Source(B.Color, B.Opacity);
        }
        D.Add(std::uint64_t(SA), std::uint64_t(SB));
    }
    return D.Finish().first;
}

void TPaintCache::Paste(const TCell& Cell) {
    if (FPicture.isNull()) return;
    const std::size_t Bytes = std::size_t(Cell.Look.width()) * 4;
    for (int Row = 0; Row < Cell.Look.height(); ++Row)
        std::memcpy(FPicture.scanLine(Cell.Y - FPictureY + Row) +
                        std::size_t(Cell.X - FPictureX) * 4,
                    Cell.Look.constScanLine(Row), Bytes);
}

void TPaintCache::ShowCell(TCell& Cell, const std::vector<TRecordedFill>& Fills) {
    TShape& S = *Cell.Shape;
    Cell.State = StateOf(Cell, Fills);
    // The sources are asked for before the lock, which asking Qt takes.
    thread_local std::vector<std::uint32_t> FState;
    FState.resize(Cell.Count);
    for (std::uint32_t K = 0; K < Cell.Count; ++K) {
        const TRecordedFill& F = Fills[FCellFills[Cell.First + K]];
        FState[K] = Source(F.Color, F.Opacity);
    }
    TStore& St = Store();
    const std::lock_guard Guard(St.Lock);
    for (TLook& L : S.Looks)
        if (L.Hash == Cell.State && L.State == FState) {
            L.LastUse = ++St.Tick;
            Cell.Look = L.Image;
            Paste(Cell);
            return;
        }

    // A look not seen yet: composed in the order the control painted its
    // fills, so overlaps come out as before, a band of rows at a time, so
    // that the floating-point scratch stays small whatever the cell's size.
    QImage Image(S.Width, S.Height, QImage::Format_ARGB32_Premultiplied);
    const int BandRows = std::clamp(int(ScratchFloats / (4 * std::size_t(S.Width))), 1, S.Height);
    for (int Band = 0; Band < S.Height; Band += BandRows) {
        const int BandEnd = std::min(S.Height, Band + BandRows);
        St.Scratch.assign(std::size_t(BandEnd - Band) * std::size_t(S.Width) * 4, 0.0f);
        for (std::uint32_t K = 0; K < Cell.Count; ++K) {
            const std::uint32_t Src = FState[K];
            if ((Src >> 24) == 0) continue;
            const TShapeFill& F = S.Fills[K];
            const TMask& M = *F.Mask;
            // The cell may be cut to what shows: only the mask's rows and
            // columns inside it (and in the band) are blended, and every
            // pointer is formed from a column in the cell, never from the
            // mask's corner.
            const int Top = std::max(M.Covered.Top, Band - F.Y);
            const int Bottom = std::min(M.Covered.Bottom, BandEnd - F.Y);
            const int Left = -F.X, Right = S.Width - F.X; // the cell's columns in the mask's
            for (int Row = Top; Row < Bottom; ++Row) {
                const TRowSpan& R = M.Rows[std::size_t(Row)];
                const int Lo = std::max(R.Begin, Left), Hi = std::min(R.End, Right);
                if (Lo >= Hi) continue;
                const int FullLo = std::clamp(R.FullBegin, Lo, Hi);
                const int FullHi = std::clamp(R.FullEnd, FullLo, Hi);
                float* Line =
                    St.Scratch.data() + std::size_t(F.Y + Row - Band) * std::size_t(S.Width) * 4;
                auto At = [&](int Column) { return Line + std::size_t(F.X + Column) * 4; };
                const std::uint8_t* C = M.Coverage.data() + std::size_t(Row) * std::size_t(M.Width);
                OverEdge(At(Lo), C + Lo, FullLo - Lo, Src);
                OverFull(At(FullLo), FullHi - FullLo, Src);
                OverEdge(At(FullHi), C + FullHi, Hi - FullHi, Src);
            }
        }
        const float* From = St.Scratch.data();
        for (int Y = Band; Y < BandEnd; ++Y, From += 4 * std::size_t(S.Width)) {
            std::uint8_t* To = Image.scanLine(Y);
            if constexpr (std::endian::native == std::endian::little) {
                // Channel K is byte K of the pixel.
                RoundToBytes(From, To, 4 * S.Width);
            } else {
                auto* Pixels = reinterpret_cast<std::uint32_t*>(To);
                for (int X = 0; X < S.Width; ++X) {
                    std::uint32_t Pixel = 0;
                    for (int K = 0; K < 4; ++K)
                        Pixel |= std::uint32_t(From[4 * X + K] + 0.5f) << (8 * K);
                    Pixels[X] = Pixel;
                }
            }
        }
    }

    if (S.Looks.size() >= MaxLooksPerShape) {
        const auto Oldest =
            std::min_element(S.Looks.begin(), S.Looks.end(),
                             [](const TLook& A, const TLook& B) { return A.LastUse < B.LastUse; });
        St.LookBytes -= ImageBytes(Oldest->Image);
        S.Looks.erase(Oldest);
    }
    TLook& L = S.Looks.emplace_back();
    L.State = FState;
    L.Hash = Cell.State;
    L.Image = Image;
    L.LastUse = ++St.Tick;
    St.LookBytes += ImageBytes(Image);
    Cell.Look = std::move(Image);
    Paste(Cell);
    St.Trim();
}

void TPaintCache::Draw(QPainter& APainter, double DeviceX, double DeviceY) const {
    if (!FValid || FCells.empty()) return;
    // A world transform under which the looks' pixels land one to one on
    // device pixels, whatever scale and offset the painter had.
    const QTransform World = APainter.worldTransform();
    bool Invertible = false;
    const QTransform ToLogical = APainter.deviceTransform().inverted(&Invertible);
    if (!Invertible) return;
    APainter.setWorldTransform(QTransform::fromTranslate(DeviceX, DeviceY) * ToLogical * World);
    // A plain paint sets each fill's own opacity on the painter, whatever the
    // painter had; the looks already hold those opacities.
    const qreal Opacity = APainter.opacity();
    if (Opacity != 1) APainter.setOpacity(1);
    if (!FPicture.isNull())
        APainter.drawImage(QPoint(FPictureX, FPictureY), FPicture);
    else
        for (const TCell& C : FCells)
            APainter.drawImage(QPoint(C.X, C.Y), C.Look);
    if (Opacity != 1) APainter.setOpacity(Opacity);
    APainter.setWorldTransform(World);
}

void TPaintCache::Release() {
    FValid = false;
    std::vector<std::uint16_t>().swap(FCellFills);
    std::vector<TCell>().swap(FCells);
    FPicture = QImage();
}

std::size_t TPaintCache::OwnBytes() const {
    return FCellFills.capacity() * sizeof(std::uint16_t) + FCells.capacity() * sizeof(TCell) +
           std::size_t(FPicture.sizeInBytes());
}

std::size_t TPaintCache::SharedBytes() {
    TStore& St = Store();
    return std::size_t(St.MaskBytes.load() + St.LookBytes.load()) +
           St.Scratch.capacity() * sizeof(float);
}

} // namespace SevenSegment::fw::qt
