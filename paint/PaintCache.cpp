#include "SevenSegment/paint/PaintCache.h"

#include "SevenSegment/paint/QtCanvas.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SevenSegment::fw::qt {

namespace {

// Device coordinates beyond this are never kept: whole-pixel positions must
// stay exact ints. A visible rectangle keeps every kept fill well inside.
constexpr double MaxCoordinate = 1 << 24;

// A display of more cells than this keeps one picture of them all.
constexpr std::size_t PictureCells = 16;

// Groups of fills closer than this (in the control's own units) are one cell.
constexpr double NearPixels = 4;

// The floating-point image a look is composed in, at most (a band of rows
// of the cell at a time): 256 KiB.
constexpr std::size_t ScratchFloats = std::size_t(1) << 16;

// Looks kept for one cell shape at most; the least recently used goes first.
constexpr std::size_t MaxLooksPerShape = 64;

// X times A / 255 for each of the four channels at once, rounded exactly as
// Qt's raster engine rounds a fill's share of a partly covered pixel.
inline std::uint32_t ByteMul(std::uint32_t X, std::uint32_t A) {
    std::uint64_t T = ((std::uint64_t(X) | (std::uint64_t(X) << 24)) & 0x00ff00ff00ff00ffULL) * A;
    T = (T + ((T >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    T &= 0x00ff00ff00ff00ffULL;
    return std::uint32_t(T) | std::uint32_t(T >> 24);
}

// Blending into a cell's image is done in floating point and rounded once at
// the end; each fill's share of a pixel is the one Qt computes (its colour as
// Qt rounds it, times the coverage, rounded as Qt rounds it), so that a pixel
// of one fill is Qt's to the bit. Qt's plain paint also rounds every blend;
// where a pixel is covered by a fill or two the results agree to a level or
// two, and where many translucent fills stack (thick segments crossing many
// cells) those roundings pile up and the kept look stays the exact blend of
// the same shares.

// One premultiplied pixel blended over a float pixel: the pixel's channels
// plus the float pixel times Keep, each channel a multiplication then an
// addition, the same in vector code as in scalar code.
#if defined(__SSE2__)
struct TBlend {
    __m128 S, Keep;
    void Set(std::uint32_t Pixel) {
        const __m128i Zero = _mm_setzero_si128();
        const __m128i Bytes = _mm_cvtsi32_si128(int(Pixel));
        S = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(Bytes, Zero), Zero));
        Keep = _mm_set1_ps(float(255 - (Pixel >> 24)) / 255.0f);
    }
    void Over(float* Dst) const {
        _mm_storeu_ps(Dst, _mm_add_ps(S, _mm_mul_ps(_mm_loadu_ps(Dst), Keep)));
    }
    void Put(float* Dst) const { _mm_storeu_ps(Dst, S); }
};
#else
struct TBlend {
    float S[4], Keep;
    void Set(std::uint32_t Pixel) {
        for (int K = 0; K < 4; ++K)
            S[K] = float((Pixel >> (8 * K)) & 0xff);
        Keep = float(255 - (Pixel >> 24)) / 255.0f;
    }
    void Over(float* Dst) const {
        for (int K = 0; K < 4; ++K)
            Dst[K] = S[K] + Dst[K] * Keep;
    }
    void Put(float* Dst) const { std::memcpy(Dst, S, sizeof S); }
};
#endif

// Partly covered pixels, one at a time. Runs of one coverage (the inside of
// a self-crossing polygon, a gentle slope) reuse the share they start with.
void OverEdge(float* Dst, const std::uint8_t* Coverage, int Count, std::uint32_t Src) {
    std::uint32_t Last = 0;
    TBlend B{};
    for (int I = 0; I < Count; ++I, Dst += 4) {
        const std::uint32_t C = Coverage[I];
        if (C == 0) continue;
        if (C != Last) {
            B.Set(C == 255 ? Src : ByteMul(Src, C));
            Last = C;
        }
        B.Over(Dst);
    }
}

// Fully covered pixels, the bulk of every fill: one colour over a run.
void OverFull(float* Dst, int Count, std::uint32_t Src) {
    TBlend B{};
    B.Set(Src);
    if ((Src >> 24) == 255) { // opaque: what lay beneath goes
        for (int I = 0; I < Count; ++I, Dst += 4)
            B.Put(Dst);
        return;
    }
    for (int I = 0; I < Count; ++I, Dst += 4)
        B.Over(Dst);
}

// Each value, 0 to 255 and a half, rounded to the byte it is nearest, half up.
void RoundToBytes(const float* In, std::uint8_t* Out, int Count) {
    int I = 0;
#if defined(__SSE2__)
    const __m128 Half = _mm_set1_ps(0.5f);
    for (; I + 16 <= Count; I += 16) {
        const __m128i A = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(In + I), Half));
        const __m128i B = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(In + I + 4), Half));
        const __m128i C = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(In + I + 8), Half));
        const __m128i D = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(In + I + 12), Half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + I),
                         _mm_packus_epi16(_mm_packs_epi32(A, B), _mm_packs_epi32(C, D)));
    }
#endif
    for (; I < Count; ++I)
        Out[I] = std::uint8_t(In[I] + 0.5f);
}

std::uint64_t Mix(std::uint64_t Hash, std::uint64_t Value) {
    Hash ^= Value;
    Hash *= 0x100000001b3ULL;
    return Hash ^ (Hash >> 29);
}

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

struct TRowSpan {
    /// Covered pixels [Begin, End), fully covered [FullBegin, FullEnd).
    std::int32_t Begin = 0, End = 0, FullBegin = 0, FullEnd = 0;
};

} // namespace

/// One shape's coverage, rasterised once by Qt and shared.
struct TPaintCache::TMask {
    int Width = 0, Height = 0;
    TRect Covered; // the pixels with any coverage
    std::vector<TRowSpan> Rows;
    std::vector<std::uint8_t> Coverage; // Width x Height
    std::vector<std::int64_t> Key;
    std::uint64_t Hash = 0;
    // Until its coverage is in, a mask is found only by the cache making it.
    bool Ready = false;
    const void* Maker = nullptr;
    std::size_t Bytes() const {
        return sizeof(*this) + Rows.size() * sizeof(TRowSpan) + Coverage.size() +
               Key.size() * sizeof(std::int64_t);
    }
    ~TMask();
};

namespace {

struct TShapeFill {
    std::shared_ptr<const TPaintCache::TMask> Mask;
    int X = 0, Y = 0; // the mask's top-left in the cell
};

struct TLook {
    std::uint64_t Hash = 0;           // of State, as TPaintCache::StateOf makes it
    std::vector<std::uint32_t> State; // each fill's source
    QImage Image;
    std::uint64_t LastUse = 0;
};

} // namespace

/// Cells alike up to a whole-pixel shift, with the finished looks they showed.
struct TPaintCache::TShape {
    int Width = 0, Height = 0;
    std::vector<TShapeFill> Fills; // in paint order
    std::vector<std::int64_t> Key;
    std::uint64_t Hash = 0;
    std::vector<TLook> Looks;
    ~TShape();
};

namespace {

std::int64_t ImageBytes(const QImage& Image) {
    return std::int64_t(Image.sizeInBytes());
}

// Masks, cell shapes and looks of every cache in the process. Maps hold weak
// references: a shape lives while a cache shows it, a mask while a shape
// uses it. Byte counts are atomic, since the last reference may go while
// the lock is held or from another thread.
class TStore {
public:
    std::mutex Lock;
    std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<TPaintCache::TMask>>> Masks;
    std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<TPaintCache::TShape>>> Shapes;
    std::atomic<std::int64_t> MaskBytes{0}, LookBytes{0};
    std::int64_t NextTrim = TPaintCache::MaxKeptBytes;
    std::uint64_t Tick = 0;
    std::size_t Inserted = 0;
    std::vector<float> Scratch; // a cell's image while it is composed
    QImage Probe;

    template <class T, class F>
    std::shared_ptr<T> Find(std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<T>>>& Map,
                            std::uint64_t Hash, const std::vector<std::int64_t>& Key, F&& Usable) {
        const auto It = Map.find(Hash);
        if (It == Map.end()) return nullptr;
        for (const std::weak_ptr<T>& W : It->second)
            if (std::shared_ptr<T> P = W.lock(); P && P->Key == Key && Usable(*P)) return P;
        return nullptr;
    }

    template <class T>
    void Insert(std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<T>>>& Map,
                const std::shared_ptr<T>& P) {
        auto& Bucket = Map[P->Hash];
        std::erase_if(Bucket, [](const std::weak_ptr<T>& W) { return W.expired(); });
        Bucket.push_back(P);
        // Now and then, forget the keys of what has gone.
        if (++Inserted % 1024 == 0) Sweep();
    }

    void Sweep() {
        auto Clean = [](auto& Map) {
            for (auto It = Map.begin(); It != Map.end();) {
                std::erase_if(It->second, [](const auto& W) { return W.expired(); });
                It = It->second.empty() ? Map.erase(It) : std::next(It);
            }
        };
        Clean(Masks);
        Clean(Shapes);
    }

    // Looks no cache shows (the store's reference is the only one) go, the
    // least recently used first, until such spare looks take no more than
    // the cap. Called when the looks have grown by half the cap since.
    void Trim() {
        if (LookBytes.load() <= NextTrim) return;
        struct TSpare {
            std::uint64_t LastUse;
            TPaintCache::TShape* Shape;
            std::size_t Index;
        };
        std::vector<TSpare> Spares;
        std::int64_t SpareBytes = 0;
        std::vector<std::shared_ptr<TPaintCache::TShape>> Alive;
        for (auto& [Hash, Bucket] : Shapes)
            for (const auto& W : Bucket)
                if (auto S = W.lock()) {
                    for (std::size_t I = 0; I < S->Looks.size(); ++I)
                        if (S->Looks[I].Image.isDetached()) {
                            Spares.push_back({S->Looks[I].LastUse, S.get(), I});
                            SpareBytes += ImageBytes(S->Looks[I].Image);
                        }
                    Alive.push_back(std::move(S));
                }
        std::sort(Spares.begin(), Spares.end(),
                  [](const TSpare& A, const TSpare& B) { return A.LastUse < B.LastUse; });
        const std::int64_t Keep = TPaintCache::MaxKeptBytes / 2;
        for (const TSpare& S : Spares) {
            if (SpareBytes <= Keep) break;
            QImage& Image = S.Shape->Looks[S.Index].Image;
            SpareBytes -= ImageBytes(Image);
            LookBytes -= ImageBytes(Image);
            Image = QImage(); // emptied now, removed below so indices hold meanwhile
        }
        for (auto& S : Alive)
            std::erase_if(S->Looks, [](const TLook& L) { return L.Image.isNull(); });
        Alive.clear(); // may free shapes: their destructors take no lock
        NextTrim = std::max(TPaintCache::MaxKeptBytes, LookBytes.load() + Keep);
    }
};

TStore& Store() {
    // Never destroyed: a cache may outlive the statics of the program.
    static TStore* const S = new TStore;
    return *S;
}

} // namespace

TPaintCache::TMask::~TMask() {
    if (Ready) Store().MaskBytes -= std::int64_t(Bytes());
}

TPaintCache::TShape::~TShape() {
    std::int64_t Bytes = 0;
    for (const TLook& L : Looks)
        Bytes += ImageBytes(L.Image);
    Store().LookBytes -= Bytes;
}

// ---------------------------------------------------------------- recording

bool TRecordedFill::SameShape(const TRecordedFill& Other) const {
    return Count == Other.Count && IsRect == Other.IsRect &&
           std::equal(Points.begin(), Points.begin() + Count, Other.Points.begin());
}

// A paint of more fills than this is left to the plain path, so that a row of
// millions of cells does not first fill the memory with its recording; and a
// fill's index fits 16 bits.
constexpr std::size_t MaxRecordedFills = 65535;

bool TFillRecorder::Accepts(float AOpacity) {
    if (FInto.size() >= MaxRecordedFills) FSupported = false;
    // The same fills TQtCanvas leaves out, and none once the paint is given up.
    return FSupported && Fill.Kind == TBrushKind::Solid && AOpacity > 0;
}

bool TFillRecorder::Visible(float Left, float Top, float Right, float Bottom) const {
    return Right >= FVisible.Left && Left <= FVisible.Right && Bottom >= FVisible.Top &&
           Top <= FVisible.Bottom;
}

void TFillRecorder::FillPolygon(TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    float Left = INFINITY, Top = INFINITY, Right = -INFINITY, Bottom = -INFINITY;
    for (const TPointF& P : Points) {
        if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return;
        Left = std::min(Left, P.X), Right = std::max(Right, P.X);
        Top = std::min(Top, P.Y), Bottom = std::max(Bottom, P.Y);
    }
    if (!Visible(Left, Top, Right, Bottom) || !Accepts(AOpacity)) return;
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
    if (!Finite ||
        !Visible(std::min(ARect.Left, ARect.Right), std::min(ARect.Top, ARect.Bottom),
                 std::max(ARect.Left, ARect.Right), std::max(ARect.Top, ARect.Bottom)) ||
        !Accepts(AOpacity))
        return;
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

// ---------------------------------------------------------------- look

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

namespace {

std::uint64_t Rotl(std::uint64_t X, int R) {
    return (X << R) | (X >> (64 - R));
}

std::uint64_t FinalMix(std::uint64_t K) {
    K ^= K >> 33;
    K *= 0xff51afd7ed558ccdULL;
    K ^= K >> 33;
    K *= 0xc4ceb9fe1a85ec53ULL;
    K ^= K >> 33;
    return K;
}

// A 128-bit digest over pairs of 64-bit words, mixed as MurmurHash3 mixes
// its blocks.
class TDigester {
public:
    void Add(std::uint64_t K1, std::uint64_t K2) {
        constexpr std::uint64_t C1 = 0x87c37b91114253d5ULL, C2 = 0x4cf5ad432745937fULL;
        K1 *= C1, K1 = Rotl(K1, 31), K1 *= C2, H1 ^= K1;
        H1 = Rotl(H1, 27), H1 += H2, H1 = H1 * 5 + 0x52dce729;
        K2 *= C2, K2 = Rotl(K2, 33), K2 *= C1, H2 ^= K2;
        H2 = Rotl(H2, 31), H2 += H1, H2 = H2 * 5 + 0x38495ab5;
        ++Blocks;
    }
    void Add(double A, double B) {
        Add(std::bit_cast<std::uint64_t>(A), std::bit_cast<std::uint64_t>(B));
    }
    std::pair<std::uint64_t, std::uint64_t> Finish() const {
        std::uint64_t A = H1 ^ Blocks, B = H2 ^ Blocks;
        A += B, B += A;
        A = FinalMix(A), B = FinalMix(B);
        A += B, B += A;
        return {A, B};
    }

private:
    std::uint64_t H1 = 0x9e3779b97f4a7c15ULL, H2 = 0x6a09e667f3bcc909ULL, Blocks = 0;
};

std::uint64_t Pack(const TPointF& P) {
    return std::uint64_t(std::bit_cast<std::uint32_t>(P.X)) |
           (std::uint64_t(std::bit_cast<std::uint32_t>(P.Y)) << 32);
}

} // namespace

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

namespace {

// A fill in device pixels from the control's whole-pixel origin, clipped
// when it reaches far past the visible rectangle.
struct TDeviceFill {
    std::array<TPointF64, MaxClippedCorners> Points;
    int Count = 0;
    bool Clipped = false;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    QRectF Local; // a rectangle, in the control's space, cut as the plain paint cuts it
};

bool ToDevice(const TRecordedFill& F, const TPaintCache::TPlacement& P, TDeviceFill& D) {
    D.Count = F.Count;
    D.Clipped = false;
    const TRectF64 Clip{P.VisibleLeft - CutMargin, P.VisibleTop - CutMargin,
                        P.VisibleRight + CutMargin, P.VisibleBottom + CutMargin};
    if (F.IsRect) {
        // Qt fills a rectangle its own way, not as the polygon of its corners:
        // it stays a rectangle, cut in the control's space where it reaches
        // far past the device.
        D.Local =
            QRectF(QPointF(F.Points[0].X, F.Points[0].Y), QPointF(F.Points[2].X, F.Points[2].Y))
                .normalized();
        const QRectF Keep(
            QPointF((Clip.Left - P.FractionX) / P.Scale, (Clip.Top - P.FractionY) / P.Scale),
            QPointF((Clip.Right - P.FractionX) / P.Scale, (Clip.Bottom - P.FractionY) / P.Scale));
        if (std::isfinite(Keep.width()) && std::isfinite(Keep.height()) &&
            !Keep.contains(D.Local)) {
            D.Local &= Keep;
            D.Clipped = true;
            if (D.Local.isEmpty()) return false;
        }
        const double L = D.Local.left(), T = D.Local.top(), R = D.Local.right(),
                     B = D.Local.bottom();
        D.Count = 4;
        D.Points[0] = {P.Scale * L + P.FractionX, P.Scale * T + P.FractionY};
        D.Points[1] = {P.Scale * R + P.FractionX, P.Scale * T + P.FractionY};
        D.Points[2] = {P.Scale * R + P.FractionX, P.Scale * B + P.FractionY};
        D.Points[3] = {P.Scale * L + P.FractionX, P.Scale * B + P.FractionY};
    } else {
        for (std::size_t K = 0; K < F.Count; ++K)
            D.Points[K] = {P.Scale * double(F.Points[K].X) + P.FractionX,
                           P.Scale * double(F.Points[K].Y) + P.FractionY};
    }
    auto Bounds = [&] {
        D.MinX = D.MinY = INFINITY, D.MaxX = D.MaxY = -INFINITY;
        for (int K = 0; K < D.Count; ++K) {
            D.MinX = std::min(D.MinX, D.Points[K].X), D.MaxX = std::max(D.MaxX, D.Points[K].X);
            D.MinY = std::min(D.MinY, D.Points[K].Y), D.MaxY = std::max(D.MaxY, D.Points[K].Y);
        }
    };
    Bounds();
    if (F.IsRect) return std::isfinite(D.MinX + D.MaxX + D.MinY + D.MaxY);
    if (D.MinX >= Clip.Left && D.MaxX <= Clip.Right && D.MinY >= Clip.Top && D.MaxY <= Clip.Bottom)
        return std::isfinite(D.MinX + D.MaxX + D.MinY + D.MaxY);
    D.Count = ClipPolygon({D.Points.data(), std::size_t(D.Count)}, Clip, D.Points);
    D.Clipped = true;
    if (D.Count < 3) return false;
    Bounds();
    return true;
}

} // namespace

void TPaintCache::Rebuild(const std::vector<TRecordedFill>& Fills) {
    FValid = false;
    FCells.clear();
    const std::size_t N = Fills.size();
    TStore& St = Store();

    // Each fill's mask: found in the store when some cache has made it, else
    // rasterised below. Shapes equal up to a whole-pixel shift share one.
    struct TPlacedFill {
        std::shared_ptr<TMask> Mask;
        int X = 0, Y = 0; // the mask's top-left, device pixels from the origin
        bool Drawn = false;
    };
    std::vector<TPlacedFill> Placed(N);
    struct TNewMask {
        std::size_t Fill = 0;
        int AtlasX = 0, AtlasY = 0;
        bool Polygon = false;
        std::size_t First = 0, Count = 0; // a polygon's corners in PolygonPoints
        QRectF Local;                     // a rectangle
    };
    std::vector<TNewMask> New;
    std::vector<QPointF> PolygonPoints;
    std::int64_t Bytes = 0;
    {
        const std::lock_guard Guard(St.Lock);
        TDeviceFill D;
        std::vector<std::int64_t> Key;
        for (std::size_t I = 0; I < N; ++I) {
            const TRecordedFill& F = Fills[I];
            if (!ToDevice(F, FPlacement, D)) continue;
            // Whole-pixel positions must stay exact ints, and no mask may
            // dwarf what a display may keep.
            if (!(D.MinX > -MaxCoordinate && D.MaxX < MaxCoordinate && D.MinY > -MaxCoordinate &&
                  D.MaxY < MaxCoordinate &&
                  (D.MaxX - D.MinX + 2) * (D.MaxY - D.MinY + 2) * 5 < double(MaxKeptBytes)))
                return;
            double OriginX = std::floor(D.MinX), OriginY = std::floor(D.MinY);
            Key.clear();
            const bool AsPolygon = !F.IsRect;
            Key.push_back(D.Count * 2 + (AsPolygon ? 0 : 1));
            if (!AsPolygon) {
                // Qt rasterises a rectangle at a finer grid of its own: shared
                // only where the corners in device pixels are equal to the bit
                // (whole pixels apart), and drawn from the control's own
                // coordinates under a transform that differs from the
                // screen's by whole pixels only, as a plain paint draws it.
                Key.push_back(std::bit_cast<std::int64_t>(FPlacement.Scale));
                for (int K = 0; K < D.Count; ++K) {
                    Key.push_back(std::bit_cast<std::int64_t>(D.Points[K].X - OriginX));
                    Key.push_back(std::bit_cast<std::int64_t>(D.Points[K].Y - OriginY));
                }
            } else {
                // Qt fills a polygon from its corners rounded to 1/64 of a
                // device pixel (26.6 fixed point), half up. Those fixed-point
                // corners, from the whole pixel at or above and left of them,
                // are the mask's key, and the mask is drawn from them: polygons
                // that Qt would cover alike, and only those, share one.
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
            std::uint64_t Hash = 0xcbf29ce484222325ULL;
            for (const std::int64_t V : Key)
                Hash = Mix(Hash, std::uint64_t(V));
            TPlacedFill& P = Placed[I];
            P.X = int(OriginX);
            P.Y = int(OriginY);
            P.Drawn = true;
            P.Mask = St.Find(St.Masks, Hash, Key,
                             [this](const TMask& M) { return M.Ready || M.Maker == this; });
            if (!P.Mask) {
                P.Mask = std::make_shared<TMask>();
                P.Mask->Maker = this;
                P.Mask->Width = int(std::ceil(D.MaxX) - OriginX) + 1;
                P.Mask->Height = int(std::ceil(D.MaxY) - OriginY) + 1;
                P.Mask->Key = Key;
                P.Mask->Hash = Hash;
                St.Insert(St.Masks, P.Mask);
                TNewMask& M = New.emplace_back();
                M.Fill = I;
                M.Polygon = AsPolygon;
                M.Local = D.Local;
                if (M.Polygon) {
                    // The fixed-point corners, from the mask's own corner.
                    M.First = PolygonPoints.size();
                    M.Count = std::size_t(D.Count);
                    for (int K = 0; K < D.Count; ++K)
                        PolygonPoints.emplace_back(D.Points[std::size_t(K)].X - OriginX,
                                                   D.Points[std::size_t(K)].Y - OriginY);
                }
            }
            Bytes += std::int64_t(P.Mask->Width) * P.Mask->Height;
            if (Bytes > MaxKeptBytes) return;
        }
    }

    // The new masks, on shelves in one atlas, so that a single painter
    // rasterises them all.
    if (!New.empty()) {
        int AtlasWidth = 512;
        for (const TNewMask& M : New)
            AtlasWidth = std::max(AtlasWidth, Placed[M.Fill].Mask->Width);
        int X = 0, Y = 0, Shelf = 0;
        for (TNewMask& M : New) {
            const TMask& Mask = *Placed[M.Fill].Mask;
            if (X + Mask.Width > AtlasWidth) Y += Shelf, X = 0, Shelf = 0;
            M.AtlasX = X;
            M.AtlasY = Y;
            X += Mask.Width;
            Shelf = std::max(Shelf, Mask.Height);
        }
        const int AtlasHeight = std::max(1, Y + Shelf);
        if (std::int64_t(AtlasWidth) * AtlasHeight > MaxKeptBytes) return;
        QImage Atlas(AtlasWidth, AtlasHeight, QImage::Format_Alpha8);
        Atlas.fill(0);
        {
            QPainter Painter(&Atlas);
            Painter.setRenderHint(QPainter::Antialiasing, true);
            Painter.setPen(Qt::NoPen);
            Painter.setBrush(Qt::white);
            const double Scale = FPlacement.Scale;
            for (const TNewMask& M : New) {
                const TPlacedFill& P = Placed[M.Fill];
                if (M.Polygon) {
                    // Multiples of 1/64 a whole number of pixels from where Qt
                    // would put them: Qt covers the same pixels the same way.
                    Painter.setTransform(QTransform::fromTranslate(M.AtlasX, M.AtlasY));
                    Painter.drawPolygon(PolygonPoints.data() + M.First, int(M.Count),
                                        Qt::OddEvenFill);
                    continue;
                }
                // The same local coordinates a plain paint hands to Qt, under a
                // transform that differs from the screen's by whole pixels only.
                Painter.setTransform(QTransform(Scale, 0, 0, Scale,
                                                FPlacement.FractionX - P.X + M.AtlasX,
                                                FPlacement.FractionY - P.Y + M.AtlasY));
                Painter.drawRect(M.Local);
            }
        }
        for (const TNewMask& M : New) {
            TMask& Mask = *Placed[M.Fill].Mask;
            Mask.Coverage.resize(std::size_t(Mask.Width) * std::size_t(Mask.Height));
            Mask.Rows.resize(std::size_t(Mask.Height));
            Mask.Covered = TRect{};
            for (int Row = 0; Row < Mask.Height; ++Row) {
                const std::uint8_t* C = Atlas.constScanLine(M.AtlasY + Row) + M.AtlasX;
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
        const std::lock_guard Guard(St.Lock);
        for (const TNewMask& M : New) {
            TMask& Mask = *Placed[M.Fill].Mask;
            Mask.Ready = true;
            Mask.Maker = nullptr;
            St.MaskBytes += std::int64_t(Mask.Bytes());
        }
    }

    // Fills whose covered areas overlap belong together, and so do groups
    // whose rectangles overlap, until every group owns its rectangle alone:
    // then a group's pixels depend on its own fills only, and its finished
    // look can be drawn on its own. Groups a few pixels apart join too, so
    // that the segments of a digit, a segment gap apart, make one cell (one
    // image to draw, not seven); digits a digit gap apart stay cells of their
    // own. A sweep from left to right finds the overlaps; it repeats until a
    // pass joins nothing, as a joined group may reach one passed before.
    const int Near = int(std::ceil(NearPixels * FPlacement.Scale));
    std::vector<std::uint32_t> Group(N);
    std::vector<TRect> Area(N);
    std::vector<std::uint32_t> Order;
    Order.reserve(N);
    for (std::size_t I = 0; I < N; ++I) {
        Group[I] = std::uint32_t(I);
        const TPlacedFill& P = Placed[I];
        if (!P.Drawn || P.Mask->Covered.Empty()) continue;
        const TRect& C = P.Mask->Covered;
        Area[I] = TRect{P.X + C.Left, P.Y + C.Top, P.X + C.Right, P.Y + C.Bottom};
        Order.push_back(std::uint32_t(I));
    }
    auto Root = [&](std::uint32_t I) {
        while (Group[I] != I)
            I = Group[I] = Group[Group[I]];
        return I;
    };
    auto Overlap = [Near](const TRect& A, const TRect& B) {
        return A.Left < B.Right + Near && B.Left < A.Right + Near && A.Top < B.Bottom + Near &&
               B.Top < A.Bottom + Near;
    };
    std::vector<std::uint32_t> Active;
    for (bool Joined = true; Joined;) {
        Joined = false;
        std::erase_if(Order, [&](std::uint32_t I) { return Root(I) != I; });
        std::sort(Order.begin(), Order.end(), [&](std::uint32_t A, std::uint32_t B) {
            return Area[A].Left < Area[B].Left || (Area[A].Left == Area[B].Left && A < B);
        });
        Active.clear();
        for (const std::uint32_t I : Order) {
            // One pass over the groups still open: those joined or passed
            // leave, the others are tested for an overlap.
            std::uint32_t Into = I;
            std::size_t Kept = 0;
            for (std::size_t K = 0; K < Active.size(); ++K) {
                const std::uint32_t J = Active[K];
                if (Root(J) != J || Area[J].Right + Near <= Area[I].Left) continue;
                if (J != Into && Overlap(Area[J], Area[Into])) {
                    // The lower index is the root, so a cell keeps its first fill's.
                    const std::uint32_t A = std::min(Into, J), B = std::max(Into, J);
                    Group[B] = A;
                    Area[A].Left = std::min(Area[A].Left, Area[B].Left);
                    Area[A].Top = std::min(Area[A].Top, Area[B].Top);
                    Area[A].Right = std::max(Area[A].Right, Area[B].Right);
                    Area[A].Bottom = std::max(Area[A].Bottom, Area[B].Bottom);
                    Into = A;
                    Joined = true;
                    if (B == J) continue;
                }
                Active[Kept++] = J;
            }
            Active.resize(Kept);
            if (Root(Into) == Into && std::find(Active.begin(), Active.end(), Into) == Active.end())
                Active.push_back(Into);
        }
    }

    // Cells in order of their first fill, each with its fills in paint order,
    // and with only what lands on the device: the looks keep no pixel that
    // cannot show.
    const bool Bounded =
        std::isfinite(FPlacement.VisibleLeft) && std::isfinite(FPlacement.VisibleRight) &&
        std::isfinite(FPlacement.VisibleTop) && std::isfinite(FPlacement.VisibleBottom);
    auto Shown = [&](TRect A) {
        if (!Bounded) return A;
        A.Left = std::max(A.Left, int(FPlacement.VisibleLeft));
        A.Top = std::max(A.Top, int(FPlacement.VisibleTop));
        A.Right = std::min(A.Right, int(FPlacement.VisibleRight));
        A.Bottom = std::min(A.Bottom, int(FPlacement.VisibleBottom));
        return A;
    };
    constexpr std::uint32_t None = ~std::uint32_t(0);
    std::vector<std::uint32_t> CellIndex(N, None), CellOf(N, None), Counts;
    std::vector<TRect> CellArea;
    for (std::size_t I = 0; I < N; ++I) {
        if (!Placed[I].Drawn || Placed[I].Mask->Covered.Empty()) continue; // covers no pixel
        const std::uint32_t R = Root(std::uint32_t(I));
        if (CellIndex[R] == None) {
            const TRect A = Shown(Area[R]);
            if (A.Empty()) continue; // wholly off the device
            CellIndex[R] = std::uint32_t(FCells.size());
            TCell& C = FCells.emplace_back();
            C.X = A.Left;
            C.Y = A.Top;
            CellArea.push_back(A);
            Counts.push_back(0);
        }
        CellOf[I] = CellIndex[R];
        ++Counts[CellIndex[R]];
    }
    std::uint32_t Next = 0;
    for (std::size_t C = 0; C < FCells.size(); ++C) {
        FCells[C].First = Next;
        FCells[C].Count = Counts[C];
        Counts[C] = Next;
        Next += FCells[C].Count;
    }
    FCellFills.assign(Next, 0);
    for (std::size_t I = 0; I < N; ++I)
        if (CellOf[I] != None) FCellFills[Counts[CellOf[I]]++] = std::uint16_t(I);

    // Each cell's shape: its size and its masks' places in it. Cells alike up
    // to a whole-pixel shift, in this display or another, share one.
    std::int64_t CellBytes = 0;
    {
        const std::lock_guard Guard(St.Lock);
        std::vector<std::int64_t> Key;
        for (std::size_t Index = 0; Index < FCells.size(); ++Index) {
            TCell& C = FCells[Index];
            const TRect& A = CellArea[Index];
            Key.clear();
            Key.push_back(C.Count);
            Key.push_back(A.Right - A.Left);
            Key.push_back(A.Bottom - A.Top);
            for (std::uint32_t K = C.First; K < C.First + C.Count; ++K) {
                const TPlacedFill& P = Placed[FCellFills[K]];
                Key.push_back(std::int64_t(reinterpret_cast<std::uintptr_t>(P.Mask.get())));
                Key.push_back(P.X - A.Left);
                Key.push_back(P.Y - A.Top);
            }
            std::uint64_t Hash = 0xcbf29ce484222325ULL;
            for (const std::int64_t V : Key)
                Hash = Mix(Hash, std::uint64_t(V));
            C.Shape = St.Find(St.Shapes, Hash, Key, [](const TShape&) { return true; });
            if (!C.Shape) {
                auto S = std::make_shared<TShape>();
                S->Width = A.Right - A.Left;
                S->Height = A.Bottom - A.Top;
                S->Key = Key;
                S->Hash = Hash;
                for (std::uint32_t K = C.First; K < C.First + C.Count; ++K) {
                    const TPlacedFill& P = Placed[FCellFills[K]];
                    S->Fills.push_back({P.Mask, P.X - A.Left, P.Y - A.Top});
                }
                St.Insert(St.Shapes, S);
                C.Shape = std::move(S);
            }
            CellBytes += std::int64_t(C.Shape->Width) * C.Shape->Height * 4;
        }
    }
    // Many cells are drawn faster as one picture than one image each (a draw
    // costs about a microsecond before its first pixel): such a display keeps
    // its visible pixels once more.
    FPicture = QImage();
    if (FCells.size() > PictureCells) {
        int L = INT_MAX, T = INT_MAX, R = INT_MIN, B = INT_MIN;
        for (const TCell& C : FCells) {
            L = std::min(L, C.X), T = std::min(T, C.Y);
            R = std::max(R, C.X + C.Shape->Width), B = std::max(B, C.Y + C.Shape->Height);
        }
        CellBytes += std::int64_t(R - L) * (B - T) * 4;
        if (CellBytes + Bytes <= MaxKeptBytes) {
            FPicture = QImage(R - L, B - T, QImage::Format_ARGB32_Premultiplied);
            FPicture.fill(0);
            FPictureX = L;
            FPictureY = T;
        }
    }
    if (CellBytes + Bytes > MaxKeptBytes) {
        FCells.clear();
        FPicture = QImage();
        return;
    }
    for (TCell& C : FCells)
        ShowCell(C, Fills);
    FValid = true;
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

} // namespace SevenSegment::fw::qt
