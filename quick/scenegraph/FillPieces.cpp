#include "FillPieces.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace SevenSegment::quick {

namespace {

using Points = std::vector<QPointF>;

double Cross(const QPointF& A, const QPointF& B) {
    return A.x() * B.y() - A.y() * B.x();
}
double Dot(const QPointF& A, const QPointF& B) {
    return A.x() * B.x() + A.y() * B.y();
}

double Shoelace(const Points& P) {
    double Sum = 0;
    for (std::size_t I = 0; I < P.size(); ++I)
        Sum += Cross(P[I], P[(I + 1) % P.size()]);
    return Sum;
}

// Drops repeated corners and corners in the middle of a straight run; a
// corner where the outline turns straight back (a spike) stays.
void Clean(Points& P) {
    bool Changed = true;
    while (Changed && P.size() >= 3) {
        Changed = false;
        const std::size_t N = P.size();
        for (std::size_t I = 0; I < N; ++I) {
            const QPointF& A = P[(I + N - 1) % N];
            const QPointF& C = P[I];
            const QPointF& B = P[(I + 1) % N];
            if (C == B || (Cross(C - A, B - C) == 0 && Dot(C - A, B - C) > 0)) {
                P.erase(P.begin() + std::ptrdiff_t(I));
                Changed = true;
                break;
            }
        }
    }
}

// Whether segments AB and CD meet (touching and overlapping included).
bool Meet(const QPointF& A, const QPointF& B, const QPointF& C, const QPointF& D) {
    const double O1 = Cross(B - A, C - A), O2 = Cross(B - A, D - A);
    const double O3 = Cross(D - C, A - C), O4 = Cross(D - C, B - C);
    if (((O1 > 0 && O2 < 0) || (O1 < 0 && O2 > 0)) && ((O3 > 0 && O4 < 0) || (O3 < 0 && O4 > 0)))
        return true;
    auto On = [](const QPointF& P, const QPointF& Q, const QPointF& R) { // R on PQ, collinear
        return std::min(P.x(), Q.x()) <= R.x() && R.x() <= std::max(P.x(), Q.x()) &&
               std::min(P.y(), Q.y()) <= R.y() && R.y() <= std::max(P.y(), Q.y());
    };
    return (O1 == 0 && On(A, B, C)) || (O2 == 0 && On(A, B, D)) || (O3 == 0 && On(C, D, A)) ||
           (O4 == 0 && On(C, D, B));
}

// Whether the outline crosses or touches itself, or turns straight back.
bool Simple(const Points& P) {
    const std::size_t N = P.size();
    for (std::size_t I = 0; I < N; ++I) {
        const QPointF &A = P[I], &B = P[(I + 1) % N], &C = P[(I + 2) % N];
        if (Cross(B - A, C - B) == 0 && Dot(B - A, C - B) < 0) return false;
        for (std::size_t J = I + 2; J < N; ++J) {
            if (I == 0 && J == N - 1) continue; // neighbours through the first corner
            if (Meet(A, B, P[J], P[(J + 1) % N])) return false;
        }
    }
    return true;
}

bool Convex(const Points& P) {
    int Sign = 0;
    const std::size_t N = P.size();
    for (std::size_t I = 0; I < N; ++I) {
        const double C = Cross(P[(I + 1) % N] - P[I], P[(I + 2) % N] - P[(I + 1) % N]);
        const int S = (C > 0) - (C < 0);
        if (S != 0 && Sign != 0 && S != Sign) return false;
        if (S != 0) Sign = S;
    }
    return true;
}

// Whether corner I of P is an ear: it bends the outline's way (Way, the
// sign of its area) and no other corner lies in its triangle.
bool IsEar(const Points& P, std::size_t I, double Way) {
    const std::size_t N = P.size();
    const QPointF &A = P[(I + N - 1) % N], &B = P[I], &C = P[(I + 1) % N];
    if (Cross(B - A, C - B) * Way <= 0) return false;
    for (const QPointF& Q : P) {
        if (Q == A || Q == B || Q == C) continue;
        if (Cross(B - A, Q - A) * Way >= 0 && Cross(C - B, Q - B) * Way >= 0 &&
            Cross(A - C, Q - C) * Way >= 0)
            return false;
    }
    return true;
}

// A point well inside a simple outline: the middle of an ear.
QPointF Inside(const Points& P) {
    const std::size_t N = P.size();
    const double Way = Shoelace(P) > 0 ? 1 : -1;
    for (std::size_t I = 0; I < N; ++I)
        if (IsEar(P, I, Way)) return (P[(I + N - 1) % N] + P[I] + P[(I + 1) % N]) / 3;
    return P[0];
}

// Cuts off ears until a triangle is left: for an outline of more corners
// than a piece takes, which bends inwards.
void EarClip(Points P, std::vector<Points>& Into) {
    const double Way = Shoelace(P) > 0 ? 1 : -1;
    while (P.size() > 3) {
        const std::size_t N = P.size();
        std::size_t Cut = 0;
        while (Cut < N && !IsEar(P, Cut, Way))
            ++Cut;
        if (Cut == N) Cut = 0; // not quite simple after rounding: cut anyway
        Into.push_back({P[(Cut + N - 1) % N], P[Cut], P[(Cut + 1) % N]});
        P.erase(P.begin() + std::ptrdiff_t(Cut));
    }
    Into.push_back(P);
}

// A simple outline (or one whose runs meet at points only) as pieces: itself,
// or, beyond the corners a piece takes, cut along chords.
void Emit(const Points& P, std::vector<FillPiece>& Into) {
    constexpr std::size_t Most = FillPiece::MaxCorners;
    std::vector<Points> Parts;
    if (P.size() <= Most) {
        Parts.push_back(P);
    } else if (Convex(P)) {
        for (std::size_t Start = 1; Start + 1 < P.size(); Start += Most - 2) {
            Points Fan{P[0]};
            for (std::size_t I = Start; I < std::min(P.size(), Start + Most - 1); ++I)
                Fan.push_back(P[I]);
            Parts.push_back(std::move(Fan));
        }
    } else {
        EarClip(P, Parts);
    }
    for (const Points& Part : Parts) {
        if (Part.size() < 3) continue;
        FillPiece& Piece = Into.emplace_back();
        std::copy(Part.begin(), Part.end(), Piece.Corners.begin());
        Piece.Count = int(Part.size());
    }
}

// The faces between the edges of an outline that crosses or touches itself,
// which Qt's path simplification finds: the faces that are filled, even-odd,
// with the faces inside them that are not (holes) bridged into their outline.
void EmitFaces(const Points& Outline, std::vector<FillPiece>& Into) {
    QPainterPath Path;
    Path.setFillRule(Qt::OddEvenFill);
    Path.addPolygon(QPolygonF(QList<QPointF>(Outline.begin(), Outline.end())));
    Path.closeSubpath();
    std::vector<Points> Rings;
    for (const QPolygonF& Part : Path.simplified().toSubpathPolygons()) {
        Points Open(Part.begin(), Part.end());
        if (Open.size() > 1 && Open.front() == Open.back()) Open.pop_back();
        // A ring that touches itself is cut where it does.
        Points Stack;
        for (const QPointF& P : Open) {
            const auto Seen = std::find(Stack.begin(), Stack.end(), P);
            if (Seen == Stack.end()) {
                Stack.push_back(P);
                continue;
            }
            Rings.emplace_back(Seen, Stack.end());
            Stack.erase(Seen + 1, Stack.end());
        }
        Rings.push_back(std::move(Stack));
    }
    for (Points& R : Rings)
        Clean(R);
    Rings.erase(std::remove_if(Rings.begin(), Rings.end(),
                               [](const Points& R) { return R.size() < 3 || Shoelace(R) == 0; }),
                Rings.end());
    // How many rings hold each one: an odd number makes it a hole.
    const std::size_t N = Rings.size();
    std::vector<QPolygonF> Shapes;
    for (const Points& R : Rings)
        Shapes.emplace_back(QList<QPointF>(R.begin(), R.end()));
    std::vector<int> Depth(N, 0);
    std::vector<std::size_t> Holder(N, N);
    for (std::size_t I = 0; I < N; ++I) {
        const QPointF Probe = Inside(Rings[I]);
        double Smallest = std::numeric_limits<double>::infinity();
        for (std::size_t J = 0; J < N; ++J) {
            if (J == I || !Shapes[J].containsPoint(Probe, Qt::OddEvenFill)) continue;
            ++Depth[I];
            const double Area = std::abs(Shoelace(Rings[J]));
            if (Area < Smallest) Smallest = Area, Holder[I] = J;
        }
    }
    // Outer rings turn one way, holes the other, so that a hole's edges take
    // away what its holder's give.
    for (std::size_t I = 0; I < N; ++I)
        if ((Shoelace(Rings[I]) > 0) != (Depth[I] % 2 == 0))
            std::reverse(Rings[I].begin(), Rings[I].end());
    for (std::size_t I = 0; I < N; ++I) {
        if (Depth[I] % 2 == 0 || Holder[I] == N) continue;
        // Bridged in at the nearest pair of corners.
        Points& Outer = Rings[Holder[I]];
        const Points& Hole = Rings[I];
        std::size_t BestO = 0, BestH = 0;
        double Best = std::numeric_limits<double>::infinity();
        for (std::size_t O = 0; O < Outer.size(); ++O)
            for (std::size_t H = 0; H < Hole.size(); ++H) {
                const QPointF D = Outer[O] - Hole[H];
                if (Dot(D, D) < Best) Best = Dot(D, D), BestO = O, BestH = H;
            }
        Points Bridged(Outer.begin(), Outer.begin() + std::ptrdiff_t(BestO) + 1);
        for (std::size_t K = 0; K <= Hole.size(); ++K)
            Bridged.push_back(Hole[(BestH + K) % Hole.size()]);
        Bridged.insert(Bridged.end(), Outer.begin() + std::ptrdiff_t(BestO), Outer.end());
        Outer = std::move(Bridged);
    }
    for (std::size_t I = 0; I < N; ++I)
        if (Depth[I] % 2 == 0) Emit(Rings[I], Into);
}

} // namespace

void AppendFillPieces(std::span<const fw::TPointF> Polygon, std::vector<FillPiece>& Into) {
    if (Polygon.size() < 3) return;
    Points P;
    P.reserve(Polygon.size());
    for (const fw::TPointF& C : Polygon)
        P.emplace_back(C.X, C.Y);
    Clean(P);
    if (P.size() < 3) return;
    if (Simple(P)) {
        if (Shoelace(P) != 0) Emit(P, Into);
        return;
    }
    EmitFaces(P, Into);
}

} // namespace SevenSegment::quick
