// The blend kernels: scalar and SSE2 versions that compute alike, a
// multiplication then an addition per channel, so that a look is the same
// bit for bit on any machine.

#include "Blend_p.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SevenSegment::fw::qt {

namespace {

// Blending into a cell's image is done in floating point and rounded once at
// the end; each fill's share of a pixel is the one Qt computes (its colour as
// Qt rounds it, times the coverage, rounded as Qt rounds it), so that a pixel
// of one fill is Qt's to the bit. Qt's plain paint also rounds every blend;
// where a pixel is covered by a fill or two the results agree to a level or
// two, and where many translucent fills stack (thick segments crossing many
// cells) those roundings pile up and the kept look stays the exact blend of
// the same shares.

// One premultiplied pixel blended over a float pixel: the pixel's channels
// plus the float pixel times Keep.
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

} // namespace

void OverEdge(float* Dst, const std::uint8_t* Coverage, int Count, std::uint32_t Src) {
    // Runs of one coverage (the inside of a self-crossing polygon, a gentle
    // slope) reuse the share they start with.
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

void CopyRows(std::uint8_t* Dst, std::ptrdiff_t DstStride, const std::uint8_t* Src,
              std::ptrdiff_t SrcStride, std::size_t Bytes, int Rows) {
    // The C library's copy uses the widest moves the processor has.
    for (int Row = 0; Row < Rows; ++Row, Dst += DstStride, Src += SrcStride)
        std::memcpy(Dst, Src, Bytes);
}

} // namespace SevenSegment::fw::qt
