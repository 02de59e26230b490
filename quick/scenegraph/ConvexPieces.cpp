#include "ConvexPieces.h"

#include <QLoggingCategory>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcSevenSegmentGeometry, "sevensegment.quick.geometry")

namespace SevenSegment::quick {

namespace {

double Cross(const QPointF& A, const QPointF& B) {
    return A.x() * B.y() - A.y() * B.x();
}
double Dot(const QPointF& A, const QPointF& B) {
    return A.x() * B.x() + A.y() * B.y();
}

double Shoelace(std::span<const QPointF> P) {
    double Sum = 0;
    for (std::size_t I = 0; I < P.size(); ++I)
        Sum += Cross(P[I], P[(I + 1) % P.size()]);
    return Sum;
}

// A ring of corners with the internal-edge flag of the edge leaving each.
struct Ring {
    std::vector<QPointF> Points;
    std::vector<bool> Internal;
};

// Drops repeated corners and corners in the middle of a straight run; a
// corner where the outline turns straight back (a spike) stays.
void Clean(Ring& R) {
    bool Changed = true;
    while (Changed && R.Points.size() >= 3) {
        Changed = false;
        const std::size_t N = R.Points.size();
        for (std::size_t I = 0; I < N; ++I) {
            const QPointF& P = R.Points[(I + N - 1) % N];
            const QPointF& C = R.Points[I];
            const QPointF& Q = R.Points[(I + 1) % N];
            const bool Repeated = C == Q;
            const bool Straight = !Repeated && Cross(C - P, Q - C) == 0 && Dot(C - P, Q - C) > 0;
            if (!Repeated && !Straight) continue;
            // The edge arriving at C now runs on to Q; for a repeated corner
            // the edge leaving C (of no length) goes.
            if (Straight) R.Internal[(I + N - 1) % N] = R.Internal[(I + N - 1) % N] && R.Internal[I];
            R.Points.erase(R.Points.begin() + std::ptrdiff_t(I));
            R.Internal.erase(R.Internal.begin() + std::ptrdiff_t(I));
            Changed = true;
            break;
        }
    }
}

// Convex and simple: every turn the same way, once around.
bool IsConvex(const Ring& R) {
    const std::size_t N = R.Points.size();
    int Sign = 0;
    double Turned = 0;
    for (std::size_t I = 0; I < N; ++I) {
        const QPointF A = R.Points[I] - R.Points[(I + N - 1) % N];
        const QPointF B = R.Points[(I + 1) % N] - R.Points[I];
        const double C = Cross(A, B);
        if (C == 0 && Dot(A, B) < 0) return false; // turns straight back
        const int S = (C > 0) - (C < 0);
        if (S != 0) {
            if (Sign != 0 && S != Sign) return false;
            Sign = S;
        }
        Turned += std::atan2(C, Dot(A, B));
    }
    return Sign != 0 && std::abs(Turned) < 3 * std::numbers::pi;
}

// Turns R so that its shoelace sum is positive.
void Orient(Ring& R) {
    if (Shoelace(R.Points) >= 0) return;
    std::reverse(R.Points.begin(), R.Points.end());
    // The edge leaving corner I now arrives at it: shift the flags by one.
    std::reverse(R.Internal.begin(), R.Internal.end());
    std::rotate(R.Internal.begin(), R.Internal.begin() + 1, R.Internal.end());
}

// A convex ring, oriented, as pieces of at most MaxCorners corners: a fan of
// chords from its first corner.
void EmitConvex(const Ring& R, std::vector<ConvexPiece>& Into) {
    const int N = static_cast<int>(R.Points.size());
    for (int Start = 1; Start < N - 1;) {
        const int End = std::min(Start + ConvexPiece::MaxCorners - 2, N - 1);
        ConvexPiece& P = Into.emplace_back();
        P.Corners[0] = R.Points[0];
        int K = 1;
        for (int I = Start; I <= End; ++I)
            P.Corners[std::size_t(K++)] = R.Points[std::size_t(I)];
        P.Count = K;
        auto Mark = [&P](int Edge, bool Internal) {
            if (Internal) P.Internal |= std::uint8_t(1u << Edge);
        };
        Mark(0, Start == 1 ? R.Internal[0] : true);
        for (int I = Start; I < End; ++I)
            Mark(I - Start + 1, R.Internal[std::size_t(I)]);
        Mark(K - 1, End == N - 1 ? R.Internal[std::size_t(N - 1)] : true);
        Start = End;
    }
}

bool InTriangle(const QPointF& P, const QPointF& A, const QPointF& B, const QPointF& C) {
    return Cross(B - A, P - A) >= 0 && Cross(C - B, P - B) >= 0 && Cross(A - C, P - C) >= 0;
}

// Splits a simple ring, oriented, into triangles by cutting off ears; the
// cuts are internal edges.
void EarClip(Ring R, std::vector<ConvexPiece>& Into) {
    auto Triangle = [&Into](const QPointF& A, const QPointF& B, const QPointF& C, bool AB, bool BC,
                            bool CA) {
        ConvexPiece& P = Into.emplace_back();
        P.Corners[0] = A, P.Corners[1] = B, P.Corners[2] = C;
        P.Count = 3;
        P.Internal = std::uint8_t((AB ? 1 : 0) | (BC ? 2 : 0) | (CA ? 4 : 0));
    };
    while (R.Points.size() > 3) {
        const std::size_t N = R.Points.size();
        bool Cut = false;
        for (std::size_t I = 0; I < N && !Cut; ++I) {
            const std::size_t Prev = (I + N - 1) % N, Next = (I + 1) % N;
            const QPointF &A = R.Points[Prev], &B = R.Points[I], &C = R.Points[Next];
            if (Cross(B - A, C - B) <= 0) continue;
            bool Empty = true;
            for (std::size_t K = 0; K < N && Empty; ++K)
                if (K != Prev && K != I && K != Next && R.Points[K] != A && R.Points[K] != B &&
                    R.Points[K] != C && InTriangle(R.Points[K], A, B, C))
                    Empty = false;
            if (!Empty) continue;
            Triangle(A, B, C, R.Internal[Prev], R.Internal[I], true);
            R.Internal[Prev] = true;
            R.Points.erase(R.Points.begin() + std::ptrdiff_t(I));
            R.Internal.erase(R.Internal.begin() + std::ptrdiff_t(I));
            Cut = true;
        }
        if (!Cut) {
            // Only a ring that is not quite simple after rounding gets here:
            // what is left goes as a fan, and may overlap by a hair.
            qCDebug(lcSevenSegmentGeometry) << "no ear left in a ring of" << N << "corners";
            for (std::size_t I = 1; I + 1 < N; ++I)
                Triangle(R.Points[0], R.Points[I], R.Points[I + 1], I == 1 ? R.Internal[0] : true,
                         R.Internal[I], I + 2 == N ? R.Internal[N - 1] : true);
            return;
        }
    }
    if (R.Points.size() == 3 && Cross(R.Points[1] - R.Points[0], R.Points[2] - R.Points[1]) > 0)
        Triangle(R.Points[0], R.Points[1], R.Points[2], R.Internal[0], R.Internal[1],
                 R.Internal[2]);
}

void EmitSimple(Ring R, std::vector<ConvexPiece>& Into) {
    Clean(R);
    if (R.Points.size() < 3 || Shoelace(R.Points) == 0) return;
    Orient(R);
    if (IsConvex(R))
        EmitConvex(R, Into);
    else
        EarClip(std::move(R), Into);
}

// The even-odd area of a polygon that crosses itself or turns back, as
// simple rings: Qt's own path simplification finds the crossings, and a ring
// that touches itself is cut where it does.
void EmitGeneral(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into) {
    QPolygonF Outline;
    Outline.reserve(qsizetype(Polygon.size()));
    for (const fw::TPointF& P : Polygon)
        Outline.append(QPointF(P.X, P.Y));
    QPainterPath Path;
    Path.setFillRule(Qt::OddEvenFill);
    Path.addPolygon(Outline);
    Path.closeSubpath();
    const QList<QPolygonF> Parts = Path.simplified().toSubpathPolygons();
    std::vector<Ring> Rings;
    for (const QPolygonF& Part : Parts) {
        std::vector<QPointF> Open(Part.begin(), Part.end());
        if (Open.size() > 1 && Open.front() == Open.back()) Open.pop_back();
        // Cut out every loop that returns to a corner already passed.
        std::vector<QPointF> Stack;
        for (const QPointF& P : Open) {
            const auto Seen = std::find(Stack.begin(), Stack.end(), P);
            if (Seen != Stack.end()) {
                Rings.push_back({{Seen, Stack.end()}, {}});
                Stack.erase(Seen + 1, Stack.end());
                continue;
            }
            Stack.push_back(P);
        }
        Rings.push_back({std::move(Stack), {}});
    }
    for (Ring& R : Rings)
        R.Internal.assign(R.Points.size(), false);
    // Rings inside an odd number of others would be holes; a single closed
    // outline leaves none but through edges that run over each other.
    for (std::size_t I = 0; I < Rings.size(); ++I) {
        if (Rings[I].Points.size() < 3) continue;
        int Depth = 0;
        const QPointF Probe = Rings[I].Points[0];
        for (std::size_t J = 0; J < Rings.size(); ++J)
            if (J != I && Rings[J].Points.size() >= 3 &&
                QPolygonF(QList<QPointF>(Rings[J].Points.begin(), Rings[J].Points.end()))
                    .containsPoint(Probe, Qt::OddEvenFill))
                ++Depth;
        if (Depth % 2 == 1)
            qCWarning(lcSevenSegmentGeometry)
                << "a fill encloses a hole; it is drawn without it";
        else
            EmitSimple(std::move(Rings[I]), Into);
    }
}

} // namespace

void AppendConvexPieces(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into) {
    if (Polygon.size() < 3) return;
    // The usual fill: a convex polygon of a few corners, straight through
    // without the heap.
    if (Polygon.size() <= std::size_t(ConvexPiece::MaxCorners)) {
        ConvexPiece P;
        int N = 0;
        for (const fw::TPointF& Corner : Polygon) {
            const QPointF C(Corner.X, Corner.Y);
            if (N > 0 && C == P.Corners[std::size_t(N - 1)]) continue;
            P.Corners[std::size_t(N++)] = C;
        }
        while (N > 1 && P.Corners[0] == P.Corners[std::size_t(N - 1)])
            --N;
        int Sign = 0;
        bool Convex = N >= 3;
        double Turned = 0;
        for (int I = 0; I < N && Convex; ++I) {
            const QPointF A = P.Corners[std::size_t(I)] - P.Corners[std::size_t((I + N - 1) % N)];
            const QPointF B = P.Corners[std::size_t((I + 1) % N)] - P.Corners[std::size_t(I)];
            const double C = Cross(A, B);
            const int S = (C > 0) - (C < 0);
            // Straight runs go the general way, which drops their middle corner.
            if (S == 0 || (Sign != 0 && S != Sign)) Convex = false;
            Sign = S;
            Turned += std::atan2(C, Dot(A, B));
        }
        if (N < 3) return;
        if (Convex && std::abs(Turned) < 3 * std::numbers::pi) {
            P.Count = N;
            if (Sign < 0) std::reverse(P.Corners.begin(), P.Corners.begin() + N);
            Into.push_back(P);
            return;
        }
    }
    Ring R;
    for (const fw::TPointF& P : Polygon)
        R.Points.emplace_back(P.X, P.Y);
    R.Internal.assign(R.Points.size(), false);
    Clean(R);
    if (R.Points.size() < 3) return;
    if (IsConvex(R)) {
        Orient(R);
        EmitConvex(R, Into);
        return;
    }
    EmitGeneral(Polygon, Into);
}

} // namespace SevenSegment::quick
