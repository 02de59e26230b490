#pragma once

// The hashes the paint engine keys its store with and tells a new recording
// from the one shown by: a 64-bit FNV-style mix for keys, 128-bit digests
// (MurmurHash3's mixing of 64-bit blocks, and a faster one with wyhash's
// multiply-fold) for looks and whole recordings.

#include "SevenSegment/framework/core/Types.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace SevenSegment::fw::qt {

inline std::uint64_t Mix(std::uint64_t Hash, std::uint64_t Value) {
    Hash ^= Value;
    Hash *= 0x100000001b3ULL;
    return Hash ^ (Hash >> 29);
}

// The start of a hash of Mix steps.
inline constexpr std::uint64_t MixSeed = 0xcbf29ce484222325ULL;

// A 128-bit digest over pairs of 64-bit words, mixed as MurmurHash3 mixes
// its blocks.
class TDigester {
public:
    void Add(std::uint64_t K1, std::uint64_t K2) {
        constexpr std::uint64_t C1 = 0x87c37b91114253d5ULL, C2 = 0x4cf5ad432745937fULL;
        K1 *= C1, K1 = std::rotl(K1, 31), K1 *= C2, H1 ^= K1;
        H1 = std::rotl(H1, 27), H1 += H2, H1 = H1 * 5 + 0x52dce729;
        K2 *= C2, K2 = std::rotl(K2, 33), K2 *= C1, H2 ^= K2;
        H2 = std::rotl(H2, 31), H2 += H1, H2 = H2 * 5 + 0x38495ab5;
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
    static std::uint64_t FinalMix(std::uint64_t K) {
        K ^= K >> 33;
        K *= 0xff51afd7ed558ccdULL;
        K ^= K >> 33;
        K *= 0xc4ceb9fe1a85ec53ULL;
        K ^= K >> 33;
        return K;
    }

    std::uint64_t H1 = 0x9e3779b97f4a7c15ULL, H2 = 0x6a09e667f3bcc909ULL, Blocks = 0;
};

// A 128-bit digest over pairs of 64-bit words, a few cycles a pair, for
// digesting a whole recording at every new value: one lane folds a full
// 64 x 64 -> 128-bit multiplication per pair (as wyhash mixes), the other
// multiplies and rotates, and the two are mixed once at the end.
class TFastDigester {
public:
    void Add(std::uint64_t K1, std::uint64_t K2) {
        A = Mum(K1 ^ A ^ 0xa0761d6478bd642fULL, K2 ^ 0xe7037ed1a0b428dbULL);
        B = std::rotl((B ^ K1) * 0x9e3779b97f4a7c15ULL, 29) + K2;
        ++Blocks;
    }
    // Doubles bit for bit, never converted.
    void Add(double K1, double K2) {
        Add(std::bit_cast<std::uint64_t>(K1), std::bit_cast<std::uint64_t>(K2));
    }
    // Two pairs at once, in two chains, so that one multiplication need not
    // wait for the other.
    void Add(std::uint64_t K1, std::uint64_t K2, std::uint64_t K3, std::uint64_t K4) {
        A = Mum(K1 ^ A ^ 0xa0761d6478bd642fULL, K2 ^ 0xe7037ed1a0b428dbULL);
        A2 = Mum(K3 ^ A2 ^ 0x8ebc6af09c88c6e3ULL, K4 ^ 0x589965cc75374cc3ULL);
        B = std::rotl((B ^ K1 ^ K3) * 0x9e3779b97f4a7c15ULL, 29) + (K2 ^ K4);
        Blocks += 2;
    }
    std::pair<std::uint64_t, std::uint64_t> Finish() const {
        const std::uint64_t H = Mum(A ^ Blocks, A2 ^ 0x1d8e4e27c47d124fULL);
        return {Mum(H, B ^ 0x8ebc6af09c88c6e3ULL), Mum(B ^ Blocks, H ^ 0x589965cc75374cc3ULL)};
    }

private:
    static std::uint64_t Mum(std::uint64_t X, std::uint64_t Y) {
        __extension__ using Wide = unsigned __int128;
        const Wide R = Wide(X) * Y;
        return std::uint64_t(R) ^ std::uint64_t(R >> 64);
    }

    std::uint64_t A = 0x2d358dccaa6c78a5ULL, A2 = 0x4b33a62ed433d4a3ULL, B = 0x8bb84b93962eacc9ULL,
                  Blocks = 0;
};

// A point's two floats as one word, bit for bit.
inline std::uint64_t Pack(const TPointF& P) {
    return std::uint64_t(std::bit_cast<std::uint32_t>(P.X)) |
           (std::uint64_t(std::bit_cast<std::uint32_t>(P.Y)) << 32);
}

} // namespace SevenSegment::fw::qt
