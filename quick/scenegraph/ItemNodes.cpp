#include "ItemNodes.h"

#include "CoverageMaterial.h"

#include <QColor>
#include <QDebug>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <array>
#include <cmath>

namespace SevenSegment::quick {

namespace {

// A corner of a piece as the vertex shader takes it (shaders/coverage.vert).
struct Vertex {
    float X, Y;
    float Slot, Arriving, Leaving; // the edges that meet at the corner
    float Angles[8];               // of the edges' inward normals
    float Edges[8];                // the corner's distance to each edge's line
};
static_assert(sizeof(Vertex) == 21 * sizeof(float));

// An internal or unused edge's distance: far inside, it never limits.
constexpr float Inside = 1.0e20f;
// An internal edge's angle is this much more than its normal's; an unused
// edge has no normal.
constexpr float InternalAngle = 8;
constexpr float NoNormal = 100;

const QSGGeometry::AttributeSet& Attributes() {
    static const QSGGeometry::Attribute List[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 3, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(4, 4, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(5, 4, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet Set = {6, int(sizeof(Vertex)), List};
    return Set;
}

// A fill's colour as the shaders take it: premultiplied, its opacity applied.
std::array<float, 4> ShaderColor(fw::TAlphaColor Color, float Opacity) {
    const QColor C = QColor::fromRgba(Color);
    const float A = float(C.alphaF()) * Opacity;
    return {float(C.redF()) * A, float(C.greenF()) * A, float(C.blueF()) * A, A};
}

// Writes the piece's corners from V and its triangles (a fan) from I. The
// shader's edges are the piece's own, then the lines it carries.
void WritePiece(const ConvexPiece& P, float Slot, Vertex*& V, quint16*& I, int Base) {
    const int N = P.Count;
    const int Edges = N + P.Lines;
    std::array<QPointF, ConvexPiece::MaxEdges> From{}, Normal{};
    std::array<float, ConvexPiece::MaxEdges> Angle{};
    for (int E = 0; E < Edges; ++E) {
        const ConvexPiece::Line Line =
            E < N
                ? ConvexPiece::Line{P.Corners[std::size_t(E)], P.Corners[std::size_t((E + 1) % N)]}
                : P.Context[std::size_t(E - N)];
        const QPointF D = Line.To - Line.From;
        const double Length = std::hypot(D.x(), D.y());
        From[std::size_t(E)] = Line.From;
        Normal[std::size_t(E)] = Length > 0 ? QPointF(-D.y() / Length, D.x() / Length) : QPointF();
        Angle[std::size_t(E)] =
            float(std::atan2(Normal[std::size_t(E)].y(), Normal[std::size_t(E)].x()));
    }
    for (int K = 0; K < N; ++K, ++V) {
        const QPointF& C = P.Corners[std::size_t(K)];
        V->X = float(C.x()), V->Y = float(C.y());
        V->Slot = Slot, V->Arriving = float((K + N - 1) % N), V->Leaving = float(K);
        for (int E = 0; E < ConvexPiece::MaxEdges; ++E) {
            if (E >= Edges) {
                V->Angles[E] = NoNormal, V->Edges[E] = Inside;
            } else if (E < N && (P.Internal & (1u << E))) {
                // Its direction stays, for a corner on it to slide along.
                V->Angles[E] = Angle[std::size_t(E)] + InternalAngle, V->Edges[E] = Inside;
            } else {
                V->Angles[E] = Angle[std::size_t(E)];
                const QPointF& Nrm = Normal[std::size_t(E)];
                const QPointF Along = C - From[std::size_t(E)];
                // Exactly on the line for the corner's own edges.
                V->Edges[E] = E == K || E == (K + N - 1) % N
                                  ? 0.0f
                                  : float(Along.x() * Nrm.x() + Along.y() * Nrm.y());
            }
        }
    }
    for (int K = 1; K + 1 < N; ++K) {
        *I++ = quint16(Base);
        *I++ = quint16(Base + K);
        *I++ = quint16(Base + K + 1);
    }
}

} // namespace

CoverageNode::CoverageNode() = default;
CoverageNode::~CoverageNode() = default;

bool CoverageNode::SameShapes(const ItemFills& Fills, std::size_t First, std::size_t Count) const {
    if (First + Count > FShown.Fills().size()) return false;
    for (std::size_t I = First; I < First + Count; ++I)
        if (!Fills.SameShape(I, FShown, I)) return false;
    return true;
}

bool CoverageNode::Recolor(Run& R, const ItemFills& Fills) {
    bool Changed = false;
    for (std::size_t I = 0; I < R.Count; ++I) {
        const ItemFills::Polygon& F = Fills.Fills()[R.First + I];
        Changed |= R.Material->SetColor(int(I), ShaderColor(F.Color, F.Opacity));
    }
    return Changed;
}

void CoverageNode::Build(Run& R, const ItemFills& Fills) {
    FPieces.clear();
    std::vector<std::uint16_t> SlotOf;
    int Vertices = 0, Indices = 0;
    for (std::size_t I = 0; I < R.Count; ++I) {
        const ItemFills::Polygon& F = Fills.Fills()[R.First + I];
        const std::size_t Before = FPieces.size();
        AppendConvexPieces({Fills.Points().data() + F.First, F.Count}, FPieces);
        for (std::size_t K = Before; K < FPieces.size(); ++K) {
            SlotOf.push_back(std::uint16_t(I));
            Vertices += FPieces[K].Count;
            Indices += 3 * (FPieces[K].Count - 2);
        }
    }
    QSGGeometry* G = R.Node->geometry();
    if (!G) {
        G = new QSGGeometry(Attributes(), Vertices, Indices, QSGGeometry::UnsignedShortType);
        G->setDrawingMode(QSGGeometry::DrawTriangles);
        R.Node->setGeometry(G);
        R.Node->setFlag(QSGNode::OwnsGeometry);
    } else {
        G->allocate(Vertices, Indices);
    }
    auto* V = static_cast<Vertex*>(G->vertexData());
    quint16* Out = G->indexDataAsUShort();
    int Base = 0;
    for (std::size_t K = 0; K < FPieces.size(); ++K) {
        WritePiece(FPieces[K], float(SlotOf[K]), V, Out, Base);
        Base += FPieces[K].Count;
    }
    R.Node->markDirty(QSGNode::DirtyGeometry);
}

void CoverageNode::Update(const ItemFills& Fills) {
    const std::size_t Total = Fills.Fills().size();
    const std::size_t Needed = (Total + CoverageMaterial::Slots - 1) / CoverageMaterial::Slots;
    while (FRuns.size() > Needed) {
        Run& R = FRuns.back();
        removeChildNode(R.Node);
        delete R.Node;
        FRuns.pop_back();
    }
    for (std::size_t K = 0; K < Needed; ++K) {
        if (K == FRuns.size()) {
            Run R;
            R.Node = new QSGGeometryNode;
            R.Material = new CoverageMaterial;
            R.Node->setMaterial(R.Material);
            R.Node->setFlag(QSGNode::OwnsMaterial);
            appendChildNode(R.Node);
            FRuns.push_back(R);
        }
        Run& R = FRuns[K];
        const std::size_t First = K * CoverageMaterial::Slots;
        const std::size_t Count = std::min<std::size_t>(CoverageMaterial::Slots, Total - First);
        const bool Same = R.Node->geometry() && R.First == First && R.Count == Count &&
                          SameShapes(Fills, First, Count);
        R.First = First, R.Count = Count;
        if (!Same) Build(R, Fills);
        if (Recolor(R, Fills)) R.Node->markDirty(QSGNode::DirtyMaterial);
    }
    FShown = Fills;
}

// ---------------------------------------------------------------- software

PaintedNode::PaintedNode(QQuickWindow* Window) : FWindow(Window) {}
PaintedNode::~PaintedNode() = default;

void PaintedNode::Update(const ItemFills& Fills, const QRectF& Area, QSizeF ItemSize) {
    FFills = Fills;
    FRect = Area;
    FReplay.SetSize(float(ItemSize.width()), float(ItemSize.height()));
    FPainter.Invalidate();
    markDirty(QSGNode::DirtyMaterial);
}

void PaintedNode::Replay::Paint() {
    if (!Fills) return;
    fw::TCanvas& C = Canvas();
    for (const ItemFills::Polygon& F : Fills->Fills()) {
        if (!(F.Opacity > 0)) continue;
        C.Fill.Kind = fw::TBrushKind::Solid;
        C.Fill.Color = F.Color;
        C.FillPolygon({Fills->Points().data() + F.First, F.Count}, F.Opacity * Fade);
    }
}

QSGRenderNode::RenderingFlags PaintedNode::flags() const {
    // The fills are clipped to the item's rectangle.
    return BoundedRectRendering;
}

void PaintedNode::render(const RenderState* state) {
    if (!FWindow) return;
    auto* painter = static_cast<QPainter*>(
        FWindow->rendererInterface()->getResource(FWindow, QSGRendererInterface::PainterResource));
    if (!painter) return;
    // The item's fade reaches every fill; a new one paints anew.
    const float Fade = float(inheritedOpacity());
    if (Fade != FReplay.Fade) {
        FReplay.Fade = Fade;
        FPainter.Invalidate();
    }
    if (!(Fade > 0)) return;
    FReplay.Fills = &FFills;
    painter->save();
    if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    if (qEnvironmentVariableIsSet("SEVSEG_DEBUG_PAINTER"))
        qDebug() << "device" << painter->device()->width() << painter->device()->height()
                 << painter->device()->devicePixelRatioF() << "world" << painter->worldTransform()
                 << "devicet" << painter->deviceTransform() << "matrix" << matrix()->toTransform()
                 << "window" << painter->window() << painter->viewport();
    painter->setTransform(matrix()->toTransform());
    FPainter.Paint(*painter, FReplay);
    painter->restore();
}

} // namespace SevenSegment::quick
