#include "ConvexPieces.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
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

double Shoelace(std::span<const QPointF> P) {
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

// Convex and simple: every turn the same way, once around.
bool IsConvex(const Points& P) {
    const std::size_t N = P.size();
    int Sign = 0;
    double Turned = 0;
    for (std::size_t I = 0; I < N; ++I) {
        const QPointF A = P[I] - P[(I + N - 1) % N];
        const QPointF B = P[(I + 1) % N] - P[I];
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

// Turns P so that its shoelace sum is positive.
void Orient(Points& P) {
    if (Shoelace(P) < 0) std::reverse(P.begin(), P.end());
}

// A convex polygon, oriented, as one piece, or as a fan of pieces of four
// corners from its first corner: each carries the polygon's edges that meet
// its corners, which, the polygon being convex, bound it as they bound the
// polygon.
void EmitConvex(const Points& R, std::vector<ConvexPiece>& Into) {
    const int N = static_cast<int>(R.size());
    if (N <= ConvexPiece::MaxEdges) {
        ConvexPiece& P = Into.emplace_back();
        std::copy(R.begin(), R.end(), P.Corners.begin());
        P.Count = N;
        return;
    }
    for (int Start = 1, End = 0; Start < N - 1; Start = End) {
        End = std::min(Start + 2, N - 1);
        ConvexPiece& P = Into.emplace_back();
        P.Corners[0] = R[0];
        P.Count = 1;
        for (int I = Start; I <= End; ++I)
            P.Corners[std::size_t(P.Count++)] = R[std::size_t(I)];
        if (Start != 1) P.Internal |= 1;
        if (End != N - 1) P.Internal |= std::uint8_t(1u << (P.Count - 1));
        auto Own = [&](int Edge) {
            return (Edge >= Start && Edge < End) || (Edge == 0 && Start == 1) ||
                   (Edge == N - 1 && End == N - 1);
        };
        int Added[4], Count = 0;
        for (const int Edge : {N - 1, 0, Start - 1, End}) {
            if (Own(Edge) || std::find(Added, Added + Count, Edge) != Added + Count) continue;
            Added[Count++] = Edge;
            P.Context[std::size_t(P.Lines++)] = {R[std::size_t(Edge)],
                                                 R[std::size_t((Edge + 1) % N)]};
        }
    }
}

// The even-odd area of any polygon as trapezoids between lines through every
// corner and every crossing, across a direction no edge of a control runs
// along: between two such lines no edges cross, so the edges that span them,
// in order, bound the area in pairs. A trapezoid's sides lie on the polygon's
// edges; its ends, on the lines, are internal. At a corner of the polygon
// where it is convex, the trapezoid carries the polygon's other edge there.
void EmitTrapezoids(std::span<const QPointF> Polygon, std::vector<ConvexPiece>& Into) {
    constexpr double Angle = 0.3819660112501051; // runs along no edge of ours
    const double CA = std::cos(Angle), SA = std::sin(Angle);
    struct Edge {
        double U0, V0, U1, V1; // the lower end (by V) first
        std::size_t Index;     // from Polygon[Index] to the next corner
        bool LowIsStart;
    };
    const std::size_t N = Polygon.size();
    auto UOf = [&](const QPointF& P) { return P.x() * CA + P.y() * SA; };
    auto VOf = [&](const QPointF& P) { return -P.x() * SA + P.y() * CA; };
    std::vector<Edge> Edges;
    for (std::size_t I = 0; I < N; ++I) {
        const QPointF &P = Polygon[I], &Q = Polygon[(I + 1) % N];
        const double PV = VOf(P), QV = VOf(Q);
        if (PV == QV) continue; // of no length, or along a line: bounds nothing
        Edges.push_back(PV < QV ? Edge{UOf(P), PV, UOf(Q), QV, I, true}
                                : Edge{UOf(Q), QV, UOf(P), PV, I, false});
    }
    auto UAt = [](const Edge& E, double V) {
        if (V <= E.V0) return E.U0;
        if (V >= E.V1) return E.U1;
        return E.U0 + (E.U1 - E.U0) * ((V - E.V0) / (E.V1 - E.V0));
    };
    std::vector<double> Lines;
    for (const Edge& E : Edges)
        Lines.push_back(E.V0), Lines.push_back(E.V1);
    for (std::size_t I = 0; I < Edges.size(); ++I)
        for (std::size_t J = I + 1; J < Edges.size(); ++J) {
            const Edge &E = Edges[I], &F = Edges[J];
            const double Low = std::max(E.V0, F.V0), High = std::min(E.V1, F.V1);
            if (!(Low < High)) continue;
            const double DLow = UAt(E, Low) - UAt(F, Low), DHigh = UAt(E, High) - UAt(F, High);
            if ((DLow < 0 && DHigh > 0) || (DLow > 0 && DHigh < 0))
                Lines.push_back(Low + (High - Low) * (DLow / (DLow - DHigh)));
        }
    std::sort(Lines.begin(), Lines.end());
    Lines.erase(std::unique(Lines.begin(), Lines.end()), Lines.end());
    auto Back = [CA, SA](double U, double V) { return QPointF(U * CA - V * SA, U * SA + V * CA); };
    // The polygon's next edge of some length from corner I, backwards or on.
    auto Neighbour = [&](std::size_t Corner, bool Backwards) {
        for (std::size_t Step = 1; Step < N; ++Step) {
            const std::size_t E = Backwards ? (Corner + N - Step) % N : (Corner + Step - 1) % N;
            if (Polygon[E] != Polygon[(E + 1) % N]) return E;
        }
        return N;
    };
    std::vector<const Edge*> Spans;
    for (std::size_t K = 0; K + 1 < Lines.size(); ++K) {
        const double Low = Lines[K], High = Lines[K + 1], Middle = (Low + High) / 2;
        if (!(Middle > Low && Middle < High)) continue;
        Spans.clear();
        for (const Edge& E : Edges)
            if (E.V0 < Middle && E.V1 > Middle) Spans.push_back(&E);
        std::sort(Spans.begin(), Spans.end(),
                  [&](const Edge* A, const Edge* B) { return UAt(*A, Middle) < UAt(*B, Middle); });
        for (std::size_t I = 0; I + 1 < Spans.size(); I += 2) {
            const Edge &L = *Spans[I], &R = *Spans[I + 1];
            if (!(UAt(R, Middle) > UAt(L, Middle))) continue;
            // Low line, right side up, high line, left side down: a positive
            // shoelace sum, which the rotation back keeps.
            const QPointF Corners[4] = {Back(UAt(L, Low), Low), Back(UAt(R, Low), Low),
                                        Back(UAt(R, High), High), Back(UAt(L, High), High)};
            const Edge* Sides[4] = {&L, &R, &R, &L};
            const double At[4] = {Low, Low, High, High};
            ConvexPiece P;
            for (int C = 0; C < 4; ++C) {
                if (Corners[C] == Corners[(C + 1) % 4]) continue;
                if (C % 2 == 0) P.Internal |= std::uint8_t(1u << P.Count);
                P.Corners[std::size_t(P.Count++)] = Corners[C];
            }
            if (P.Count < 3 || !(Shoelace({P.Corners.data(), std::size_t(P.Count)}) > 0)) continue;
            QPointF Centre;
            for (int C = 0; C < P.Count; ++C)
                Centre += P.Corners[std::size_t(C)] / P.Count;
            for (int C = 0; C < 4; ++C) {
                const Edge& S = *Sides[C];
                // A corner of the polygon: the side's end on this line.
                const bool AtLow = At[C] == S.V0, AtHigh = At[C] == S.V1;
                if (!AtLow && !AtHigh) continue;
                const bool AtStart = AtLow == S.LowIsStart;
                const std::size_t Corner = AtStart ? S.Index : (S.Index + 1) % N;
                const std::size_t Other = Neighbour(Corner, AtStart);
                if (Other == N || Other == L.Index || Other == R.Index) continue;
                const QPointF V = Polygon[Corner];
                const QPointF A = Polygon[AtStart ? (S.Index + 1) % N : S.Index] - V;
                const QPointF B = Polygon[AtStart ? Other : (Other + 1) % N] - V;
                const double Turn = Cross(A, B);
                const QPointF In = Centre - V;
                if (!(Cross(A, In) * Turn > 0 && Cross(In, B) * Turn > 0)) continue;
                if (P.Count + P.Lines >= ConvexPiece::MaxEdges) continue;
                P.Context[std::size_t(P.Lines++)] =
                    Cross(B, In) > 0 ? ConvexPiece::Line{V, V + B} : ConvexPiece::Line{V + B, V};
            }
            Into.push_back(P);
        }
    }
}

// The even-odd area of a polygon that crosses itself or bends inwards as the
// faces between its edges, which Qt's path simplification finds: a face that
// is convex is one piece, touching the others at points only; any other goes
// as trapezoids, and a polygon whose area holds a hole goes as trapezoids
// whole.
void EmitGeneral(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into) {
    QPolygonF Outline;
    Outline.reserve(qsizetype(Polygon.size()));
    for (const fw::TPointF& P : Polygon)
        Outline.append(QPointF(P.X, P.Y));
    QPainterPath Path;
    Path.setFillRule(Qt::OddEvenFill);
    Path.addPolygon(Outline);
    Path.closeSubpath();
    std::vector<Points> Faces;
    for (const QPolygonF& Part : Path.simplified().toSubpathPolygons()) {
        Points Open(Part.begin(), Part.end());
        if (Open.size() > 1 && Open.front() == Open.back()) Open.pop_back();
        // A face that touches itself is cut where it does.
        Points Stack;
        for (const QPointF& P : Open) {
            const auto Seen = std::find(Stack.begin(), Stack.end(), P);
            if (Seen == Stack.end()) {
                Stack.push_back(P);
                continue;
            }
            Faces.emplace_back(Seen, Stack.end());
            Stack.erase(Seen + 1, Stack.end());
        }
        Faces.push_back(std::move(Stack));
    }
    std::vector<std::vector<ConvexPiece>> Split(Faces.size());
    for (std::size_t I = 0; I < Faces.size(); ++I) {
        Clean(Faces[I]);
        if (Faces[I].size() < 3 || Shoelace(Faces[I]) == 0) continue;
        Orient(Faces[I]);
        if (IsConvex(Faces[I]))
            EmitConvex(Faces[I], Split[I]);
        else
            EmitTrapezoids(Faces[I], Split[I]);
    }
    for (std::size_t I = 0; I < Faces.size(); ++I) {
        if (Split[I].empty()) continue;
        const ConvexPiece& First = Split[I][0];
        const QPointF Probe = (First.Corners[0] + First.Corners[1] + First.Corners[2]) / 3;
        for (std::size_t J = 0; J < Faces.size(); ++J)
            if (J != I && Faces[J].size() >= 3 &&
                QPolygonF(QList<QPointF>(Faces[J].begin(), Faces[J].end()))
                    .containsPoint(Probe, Qt::OddEvenFill)) {
                Points Whole(Outline.begin(), Outline.end());
                EmitTrapezoids(Whole, Into);
                return;
            }
    }
    for (const std::vector<ConvexPiece>& Pieces : Split)
        Into.insert(Into.end(), Pieces.begin(), Pieces.end());
}

} // namespace

void AppendConvexPieces(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into) {
    if (Polygon.size() < 3) return;
    // The usual fill: a convex polygon of a few corners, straight through
    // without the heap.
    if (Polygon.size() <= std::size_t(ConvexPiece::MaxEdges)) {
        ConvexPiece P;
        int N = 0;
        for (const fw::TPointF& Corner : Polygon) {
            const QPointF C(Corner.X, Corner.Y);
            if (N > 0 && C == P.Corners[std::size_t(N - 1)]) continue;
            P.Corners[std::size_t(N++)] = C;
        }
        while (N > 1 && P.Corners[0] == P.Corners[std::size_t(N - 1)])
            --N;
        if (N < 3) return;
        int Sign = 0;
        bool Convex = true;
        double Turned = 0;
        for (int I = 0; I < N && Convex; ++I) {
            const QPointF A = P.Corners[std::size_t(I)] - P.Corners[std::size_t((I + N - 1) % N)];
            const QPointF B = P.Corners[std::size_t((I + 1) % N)] - P.Corners[std::size_t(I)];
            const double C = Cross(A, B);
            const int S = (C > 0) - (C < 0);
            // Straight runs go the longer way, which drops their middle corner.
            if (S == 0 || (Sign != 0 && S != Sign)) Convex = false;
            Sign = S;
            Turned += std::atan2(C, Dot(A, B));
        }
        if (Convex && std::abs(Turned) < 3 * std::numbers::pi) {
            P.Count = N;
            if (Sign < 0) std::reverse(P.Corners.begin(), P.Corners.begin() + N);
            Into.push_back(P);
            return;
        }
    }
    Points R;
    for (const fw::TPointF& P : Polygon)
        R.emplace_back(P.X, P.Y);
    Clean(R);
    if (R.size() < 3) return;
    if (IsConvex(R)) {
        Orient(R);
        EmitConvex(R, Into);
        return;
    }
    EmitGeneral(Polygon, Into);
}

} // namespace SevenSegment::quick
