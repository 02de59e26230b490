#pragma once

#include <QImage>

#include <cstdlib>
#include <sstream>
#include <string>

// The largest difference of any premultiplied channel of two ARGB32
// premultiplied images of one size (256 when the sizes differ), and where.
inline int WorstChannelDifference(const QImage& A, const QImage& B, std::string* Where = nullptr) {
    if (A.size() != B.size()) return 256;
    int Result = 0;
    for (int Y = 0; Y < A.height(); ++Y) {
        const auto* LA = reinterpret_cast<const QRgb*>(A.constScanLine(Y));
        const auto* LB = reinterpret_cast<const QRgb*>(B.constScanLine(Y));
        for (int X = 0; X < A.width(); ++X)
            for (int Shift = 0; Shift < 32; Shift += 8) {
                const int D = std::abs(int((LA[X] >> Shift) & 0xff) - int((LB[X] >> Shift) & 0xff));
                if (D <= Result) continue;
                Result = D;
                if (!Where) continue;
                std::ostringstream S;
                S << "(" << X << ", " << Y << "): " << std::hex << LA[X] << " against " << LB[X];
                *Where = S.str();
            }
    }
    return Result;
}

// How many pixels of two ARGB32 premultiplied images of one size differ in
// some channel by more than Tolerance (every pixel when the sizes differ).
inline int PixelsBeyond(const QImage& A, const QImage& B, int Tolerance) {
    if (A.size() != B.size()) return A.width() * A.height();
    int Count = 0;
    for (int Y = 0; Y < A.height(); ++Y) {
        const auto* LA = reinterpret_cast<const QRgb*>(A.constScanLine(Y));
        const auto* LB = reinterpret_cast<const QRgb*>(B.constScanLine(Y));
        for (int X = 0; X < A.width(); ++X) {
            bool Beyond = false;
            for (int Shift = 0; Shift < 32 && !Beyond; Shift += 8)
                Beyond = std::abs(int((LA[X] >> Shift) & 0xff) - int((LB[X] >> Shift) & 0xff)) >
                         Tolerance;
            Count += Beyond;
        }
    }
    return Count;
}
