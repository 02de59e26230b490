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
#include <utility>

namespace SevenSegment::quick {

namespace {

// A corner of the rectangle around a piece of up to Corners corners, as the
// vertex shader takes it (shaders/coverage.vert): every corner of the
// rectangle carries the whole piece, then the fill's slot in the colour table
// and which corner of the rectangle it is.
template <int Corners> struct Vertex {
    float Piece[2 * Corners];
    float Slot, Which;
};
static_assert(sizeof(Vertex<6>) == 14 * sizeof(float));
static_assert(sizeof(Vertex<8>) == 18 * sizeof(float));
static_assert(sizeof(Vertex<12>) == 26 * sizeof(float));

template <int Corners> const QSGGeometry::AttributeSet& Attributes() {
    // The piece's first corner is the position, the rest four floats to an
    // attribute.
    static const auto List = [] {
        std::array<QSGGeometry::Attribute, Corners / 2 + 1> A{};
        A[0] = QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                               QSGGeometry::PositionAttribute);
        for (int I = 1; I <= Corners / 2; ++I)
            A[std::size_t(I)] = QSGGeometry::Attribute::createWithAttributeType(
                I, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute);
        return A;
    }();
    static const QSGGeometry::AttributeSet Set = {int(List.size()), int(sizeof(Vertex<Corners>)),
                                                  List.data()};
    return Set;
}

// A fill's colour as the shaders take it: premultiplied, its opacity applied.
std::array<float, 4> ShaderColor(fw::TAlphaColor Color, float Opacity) {
    constexpr float Unit = 1.0f / 255;
    const float A = float(Color >> 24) * Unit * Opacity;
    return {float((Color >> 16) & 0xFF) * Unit * A, float((Color >> 8) & 0xFF) * Unit * A,
            float(Color & 0xFF) * Unit * A, A};
}

// The shader variant that takes a piece: the fewest corners that hold it.
int VariantOf(const FillPiece& P) {
    return P.Count <= 6 ? 0 : P.Count <= 8 ? 1 : 2;
}
constexpr int VariantCorners[CoverageNode::Variants] = {6, 8, 12};

// The pieces of one variant of a run: their rectangles as two triangles each.
template <int Corners>
void WritePieces(QSGGeometryNode& Node, const std::vector<FillPiece>& Pieces,
                 const std::vector<std::uint16_t>& Slots, int Variant) {
    int Count = 0;
    for (const FillPiece& P : Pieces)
        Count += VariantOf(P) == Variant;
    QSGGeometry* G = Node.geometry();
    if (!G) {
        G = new QSGGeometry(Attributes<Corners>(), 4 * Count, 6 * Count,
                            QSGGeometry::UnsignedIntType);
        G->setDrawingMode(QSGGeometry::DrawTriangles);
        Node.setGeometry(G);
        Node.setFlag(QSGNode::OwnsGeometry);
    } else {
        G->allocate(4 * Count, 6 * Count);
    }
    auto* V = static_cast<Vertex<Corners>*>(G->vertexData());
    quint32* I = G->indexDataAsUInt();
    int Base = 0;
    for (std::size_t K = 0; K < Pieces.size(); ++K) {
        const FillPiece& P = Pieces[K];
        if (VariantOf(P) != Variant) continue;
        Vertex<Corners> Corner;
        for (int C = 0; C < Corners; ++C) {
            // A piece of fewer corners repeats its last one: edges of no
            // length cover nothing.
            const QPointF& At = P.Corners[std::size_t(std::min(C, P.Count - 1))];
            Corner.Piece[2 * C] = float(At.x());
            Corner.Piece[2 * C + 1] = float(At.y());
        }
        Corner.Slot = float(Slots[K]);
        for (int Which = 0; Which < 4; ++Which) {
            Corner.Which = float(Which);
            *V++ = Corner;
        }
        for (const int Index : {0, 1, 2, 0, 2, 3})
            *I++ = quint32(Base + Index);
        Base += 4;
    }
    Node.markDirty(QSGNode::DirtyGeometry);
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
        const std::array<float, 4> Color = ShaderColor(F.Color, F.Opacity);
        for (CoverageMaterial* M : R.Materials)
            if (M) Changed |= M->SetColor(int(I), Color);
    }
    return Changed;
}

void CoverageNode::Build(Run& R, const ItemFills& Fills) {
    FPieces.clear();
    FSlots.clear();
    for (std::size_t I = 0; I < R.Count; ++I) {
        const ItemFills::Polygon& F = Fills.Fills()[R.First + I];
        AppendFillPieces({Fills.Points().data() + F.First, F.Count}, FPieces);
        FSlots.resize(FPieces.size(), std::uint16_t(I));
    }
    std::array<bool, Variants> Used{};
    for (const FillPiece& P : FPieces)
        Used[std::size_t(VariantOf(P))] = true;
    for (int V = 0; V < Variants; ++V) {
        QSGGeometryNode*& Node = R.Nodes[std::size_t(V)];
        CoverageMaterial*& Material = R.Materials[std::size_t(V)];
        if (!Used[std::size_t(V)]) {
            if (Node) {
                removeChildNode(Node);
                delete Node;
                Node = nullptr, Material = nullptr;
            }
            continue;
        }
        if (!Node) {
            Node = new QSGGeometryNode;
            Material = new CoverageMaterial(VariantCorners[V]);
            Node->setMaterial(Material);
            Node->setFlag(QSGNode::OwnsMaterial);
            appendChildNode(Node);
        }
        if (V == 0)
            WritePieces<6>(*Node, FPieces, FSlots, V);
        else if (V == 1)
            WritePieces<8>(*Node, FPieces, FSlots, V);
        else
            WritePieces<12>(*Node, FPieces, FSlots, V);
    }
    R.Built = true;
}

void CoverageNode::Update(ItemFills& Fills) {
    const std::size_t Total = Fills.Fills().size();
    const std::size_t Needed = (Total + CoverageMaterial::Slots - 1) / CoverageMaterial::Slots;
    while (FRuns.size() > Needed) {
        for (QSGGeometryNode* N : FRuns.back().Nodes)
            if (N) {
                removeChildNode(N);
                delete N;
            }
        FRuns.pop_back();
    }
    FRuns.resize(Needed);
    for (std::size_t K = 0; K < Needed; ++K) {
        Run& R = FRuns[K];
        const std::size_t First = K * CoverageMaterial::Slots;
        const std::size_t Count = std::min<std::size_t>(CoverageMaterial::Slots, Total - First);
        const bool Same =
            R.Nodes[0] && R.First == First && R.Count == Count && SameShapes(Fills, First, Count);
        R.First = First, R.Count = Count;
        if (!Same) Build(R, Fills);
        if (Recolor(R, Fills))
            for (QSGGeometryNode* N : R.Nodes)
                if (N) N->markDirty(QSGNode::DirtyMaterial);
    }
    std::swap(FShown, Fills);
}

// ---------------------------------------------------------------- software

PaintedNode::PaintedNode(QQuickWindow* Window) : FWindow(Window) {}
PaintedNode::~PaintedNode() = default;

void PaintedNode::Update(ItemFills& Fills, const QRectF& Area, QSizeF ItemSize) {
    std::swap(FFills, Fills);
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
        const fw::TPointF* P = Fills->Points().data() + F.First;
        if (F.Rect)
            C.FillRect({P[0].X, P[0].Y, P[2].X, P[2].Y}, 0, 0, 0, F.Opacity * Fade);
        else
            C.FillPolygon({P, F.Count}, F.Opacity * Fade);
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
