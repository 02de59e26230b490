// A cell's look composed from its masks into any image: a band of rows at a
// time, so that the floating-point scratch stays small whatever the cell's
// size.

#include "Compose_p.h"

#include "Blend_p.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace SevenSegment::fw::qt {

namespace {

// The floating-point image a look is composed in, at most: 256 KiB.
constexpr std::size_t ScratchFloats = std::size_t(1) << 16;

// One fill blended into the band [Band, BandEnd) of a cell Width wide. The
// cell may be cut to what shows: only the mask's rows and columns inside it
// (and in the band) are blended, and every pointer is formed from a column
// in the cell, never from the mask's corner.
void BlendFill(const TShapeFill& F, std::uint32_t Src, int Width, int Band, int BandEnd,
               float* Scratch) {
    const TMask& M = *F.Mask;
    const int Top = std::max(M.Covered.Top, Band - F.Y);
    const int Bottom = std::min(M.Covered.Bottom, BandEnd - F.Y);
    const int Left = -F.X, Right = Width - F.X; // the cell's columns in the mask's
    for (int Row = Top; Row < Bottom; ++Row) {
        const TRowSpan& R = M.Rows[std::size_t(Row)];
        const int Lo = std::max(R.Begin, Left), Hi = std::min(R.End, Right);
        if (Lo >= Hi) continue;
        const int FullLo = std::clamp(R.FullBegin, Lo, Hi);
        const int FullHi = std::clamp(R.FullEnd, FullLo, Hi);
        float* Line = Scratch + std::size_t(F.Y + Row - Band) * std::size_t(Width) * 4;
        auto At = [&](int Column) { return Line + std::size_t(F.X + Column) * 4; };
        const std::uint8_t* C = M.Coverage.data() + std::size_t(Row) * std::size_t(M.Width);
        OverEdge(At(Lo), C + Lo, FullLo - Lo, Src);
        OverFull(At(FullLo), FullHi - FullLo, Src);
        OverEdge(At(FullHi), C + FullHi, Hi - FullHi, Src);
    }
}

// The band's floats rounded into the destination's bytes: of each row, the
// columns [Lo, Hi) that Columns gives it (by the row's index in the band).
template <class F>
void WriteBand(const float* From, int Width, int Rows, std::uint8_t* Dst, qsizetype Stride,
               F&& Columns) {
    for (int Y = 0; Y < Rows; ++Y, From += 4 * std::size_t(Width), Dst += Stride) {
        const auto [Lo, Hi] = Columns(Y);
        if (Lo >= Hi) continue;
        if constexpr (std::endian::native == std::endian::little) {
            // Channel K is byte K of the pixel.
            RoundToBytes(From + 4 * std::size_t(Lo), Dst + 4 * std::size_t(Lo), 4 * (Hi - Lo));
        } else {
            auto* Pixels = reinterpret_cast<std::uint32_t*>(Dst);
            for (int X = Lo; X < Hi; ++X) {
                std::uint32_t Pixel = 0;
                for (int K = 0; K < 4; ++K)
                    Pixel |= std::uint32_t(From[4 * X + K] + 0.5f) << (8 * K);
                Pixels[X] = Pixel;
            }
        }
    }
}

} // namespace

bool ComposeLook(const TShape& Shape, const std::uint32_t* Sources, std::uint8_t* Dst,
                 qsizetype Stride, TStore& St) {
    return ComposePart(Shape, Sources, {0, 0, Shape.Width, Shape.Height}, Dst, Stride, St);
}

bool ComposePart(const TShape& Shape, const std::uint32_t* Sources, const TRect& Part,
                 std::uint8_t* Dst, qsizetype Stride, TStore& St) {
    const TRect R{std::max(Part.Left, 0), std::max(Part.Top, 0), std::min(Part.Right, Shape.Width),
                  std::min(Part.Bottom, Shape.Height)};
    if (R.Empty()) return true;
    // The part is composed as a cell of its own: every fill moved by the
    // part's corner, so that each pixel comes out as in the whole look.
    const int Width = R.Right - R.Left, Height = R.Bottom - R.Top;
    const int BandRows = std::clamp(int(ScratchFloats / (4 * std::size_t(Width))), 1, Height);
    float* Scratch = St.Scratch(std::size_t(BandRows) * std::size_t(Width) * 4);
    if (!Scratch) return false;
    Dst += qsizetype(R.Top) * Stride + qsizetype(R.Left) * 4;
    // In the order the control painted its fills, so overlaps come out as on
    // a plain paint.
    for (int Band = 0; Band < Height; Band += BandRows) {
        const int BandEnd = std::min(Height, Band + BandRows);
        std::fill_n(Scratch, std::size_t(BandEnd - Band) * std::size_t(Width) * 4, 0.0f);
        for (std::size_t K = 0; K < Shape.Fills.size(); ++K) {
            if ((Sources[K] >> 24) == 0) continue;
            const TShapeFill& F = Shape.Fills[K];
            const TRect& C = F.Mask->Covered;
            if (F.X + C.Right <= R.Left || F.X + C.Left >= R.Right || F.Y + C.Bottom <= R.Top ||
                F.Y + C.Top >= R.Bottom)
                continue; // nothing of it in the part
            BlendFill({F.Mask, F.X - R.Left, F.Y - R.Top}, Sources[K], Width, Band, BandEnd,
                      Scratch);
        }
        std::uint8_t* To = Dst + qsizetype(Band) * Stride;
        if (Shape.Spans.empty()) {
            WriteBand(Scratch, Width, BandEnd - Band, To, Stride, [Width](int) {
                return std::pair{0, Width};
            });
        } else {
            WriteBand(Scratch, Width, BandEnd - Band, To, Stride, [&](int Y) {
                const TSpan& S = Shape.Spans[std::size_t(R.Top + Band + Y)];
                return std::pair{std::max(S.Lo, R.Left) - R.Left, std::min(S.Hi, R.Right) - R.Left};
            });
        }
    }
    return true;
}

} // namespace SevenSegment::fw::qt
