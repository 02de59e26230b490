#pragma once

// The blend kernels a cell's look is composed with: each fill's share of a
// pixel as Qt's raster engine rounds it, blended in floating point and
// rounded once at the end.

#include <cstddef>
#include <cstdint>

namespace SevenSegment::fw::qt {

// X times A / 255 for each of the four channels at once, rounded exactly as
// Qt's raster engine rounds a fill's share of a partly covered pixel.
inline std::uint32_t ByteMul(std::uint32_t X, std::uint32_t A) {
    std::uint64_t T = ((std::uint64_t(X) | (std::uint64_t(X) << 24)) & 0x00ff00ff00ff00ffULL) * A;
    T = (T + ((T >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    T &= 0x00ff00ff00ff00ffULL;
    return std::uint32_t(T) | std::uint32_t(T >> 24);
}

// Premultiplied Src over Count float pixels (four channels each, in the
// order of the pixel's bytes), each pixel partly covered by Coverage[I]/255.
void OverEdge(float* Dst, const std::uint8_t* Coverage, int Count, std::uint32_t Src);

// Premultiplied Src over Count wholly covered float pixels.
void OverFull(float* Dst, int Count, std::uint32_t Src);

// Each value, 0 to 255 and a half, rounded to the byte it is nearest, half up.
void RoundToBytes(const float* In, std::uint8_t* Out, int Count);

// Rows of Bytes bytes each from one image into another: inline, since a cell's
// rows are short and a call to memcpy a row would cost as much as the copy.
void CopyRows(std::uint8_t* Dst, std::ptrdiff_t DstStride, const std::uint8_t* Src,
              std::ptrdiff_t SrcStride, std::size_t Bytes, int Rows);

} // namespace SevenSegment::fw::qt
