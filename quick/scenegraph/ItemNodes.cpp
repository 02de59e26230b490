/*
 * Puts the fills recorded by ItemFills on screen in two ways. CoverageNode cuts them into pieces,
 * writes those into geometry nodes as vertex data and keeps colours apart in material tables, so
 * that a recording with unchanged shapes only rewrites colours. PaintedNode keeps the recording
 * and replays it through a QPainter when rendered. Both take a new recording in Update by swapping
 * it with the one they hold, so the caller gets the previous buffers back to record into.
 * CoverageNode compares against the held recording first, so its swap comes last.
 */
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
// The attributes are read end to end, so a vertex may hold no padding: 6 corners are 12 floats,
// and Slot and Which make 14.
static_assert(sizeof(Vertex<6>) == 14 * sizeof(float));
static_assert(sizeof(Vertex<8>) == 18 * sizeof(float));
static_assert(sizeof(Vertex<12>) == 26 * sizeof(float));

template <int Corners> const QSGGeometry::AttributeSet& Attributes() {
    // The piece's first corner is the position, the rest four floats to an
    // attribute.
    static const auto List = [] {
        // Slot and Which share the last attribute with the last corner. For 6 corners there are 6
        // / 2 + 1 = 4 attributes: corner 0, corners 1 and 2, corners 3 and 4, then corner 5 with
        // Slot and Which, which gives 2 + 3 * 4 = 14 floats.
        std::array<QSGGeometry::Attribute, Corners / 2 + 1> A{};
        A[0] = QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                               QSGGeometry::PositionAttribute);
        for (int I = 1; I <= Corners / 2; ++I)
            A[std::size_t(I)] = QSGGeometry::Attribute::createWithAttributeType(
                I, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute);
        return A;
    }();
    // Static because QSGGeometry keeps a reference to the set, and the set a pointer into List:
    // both must outlive every geometry made from them.
    static const QSGGeometry::AttributeSet Set = {int(List.size()), int(sizeof(Vertex<Corners>)),
                                                  List.data()};
    return Set;
}

// A fill's colour as the shaders take it: premultiplied, its opacity applied.
std::array<float, 4> ShaderColor(fw::TAlphaColor Color, float Opacity) {
    // Color holds alpha in its top byte, then red, green and blue. 0x80FF0000 at Opacity 0.5 gives
    // A = 128 / 255 * 0.5, about 0.251, and the result {0.251, 0, 0, 0.251}.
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

// Pieces Begin to End, all of one variant: their rectangles as two triangles
// each.
template <int Corners>
void WritePieces(QSGGeometryNode& Node, const std::vector<FillPiece>& Pieces,
                 const std::vector<std::uint16_t>& Slots, std::size_t Begin, std::size_t End) {
    const int Count = int(End - Begin);
    QSGGeometry* G = Node.geometry();
    if (!G) {
        G = new QSGGeometry(Attributes<Corners>(), 4 * Count, 6 * Count,
                            QSGGeometry::UnsignedIntType);
        G->setDrawingMode(QSGGeometry::DrawTriangles);
        Node.setGeometry(G);
        Node.setFlag(QSGNode::OwnsGeometry);
    } else {
        // Reallocating replaces the buffers, so the vertex and index pointers are fetched only
        // after this.
        G->allocate(4 * Count, 6 * Count);
    }
    auto* V = static_cast<Vertex<Corners>*>(G->vertexData());
    quint32* I = G->indexDataAsUInt();
    int Base = 0;
    for (std::size_t K = Begin; K < End; ++K) {
        const FillPiece& P = Pieces[K];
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
        // Base moves the indices to this piece's own four vertices: the second piece uses 4, 5, 6
        // and 4, 6, 7.
        for (const int Index : {0, 1, 2, 0, 2, 3})
            *I++ = quint32(Base + Index);
        Base += 4;
    }
    Node.markDirty(QSGNode::DirtyGeometry);
}

} // namespace

CoverageNode::CoverageNode() = default;
CoverageNode::~CoverageNode() = default;

// Compares fills by position with the recording shown last, so it holds only until Update swaps
// FShown. Colours and opacities are not looked at.
bool CoverageNode::SameShapes(const ItemFills& Fills, std::size_t First, std::size_t Count) const {
    if (First + Count > FShown.Fills().size()) return false;
    for (std::size_t I = First; I < First + Count; ++I)
        if (!Fills.SameShape(I, FShown, I)) return false;
    return true;
}

// Writes each fill's colour to the slot of its position in the run, in the table of every
// material, since a fill's pieces may be spread over nodes of different variants. The |= still
// calls SetColor once Changed is true, so no table is skipped. Slots past R.Count keep old
// colours, which no piece refers to.
bool CoverageNode::Recolor(Run& R, const ItemFills& Fills) {
    bool Changed = false;
    for (std::size_t I = 0; I < R.Count; ++I) {
        const ItemFills::Polygon& F = Fills.Fills()[R.First + I];
        const std::array<float, 4> Color = ShaderColor(F.Color, F.Opacity);
        for (CoverageMaterial* M : R.Materials)
            Changed |= M->SetColor(int(I), Color);
    }
    return Changed;
}

// Groups neighbouring pieces of one variant into a node without reordering them, because blended
// fills must be drawn in paint order: variants 0, 0, 1, 0 become three nodes, not two. Nodes,
// Materials and NodeVariants are parallel lists and must change together.
void CoverageNode::Build(Run& R, const ItemFills& Fills) {
    FPieces.clear();
    FSlots.clear();
    for (std::size_t I = 0; I < R.Count; ++I) {
        const ItemFills::Polygon& F = Fills.Fills()[R.First + I];
        AppendFillPieces({Fills.Points().data() + F.First, F.Count}, FPieces);
        FSlots.resize(FPieces.size(), std::uint16_t(I));
    }
    std::size_t Stretch = 0;
    for (std::size_t Begin = 0; Begin < FPieces.size(); ++Stretch) {
        const int V = VariantOf(FPieces[Begin]);
        std::size_t End = Begin + 1;
        while (End < FPieces.size() && VariantOf(FPieces[End]) == V)
            ++End;
        // A node of another variant gives way to one of this.
        if (Stretch < R.Nodes.size() && R.NodeVariants[Stretch] != V) {
            // Removing the node may bring one that fits into its place. With nodes of variants 0,
            // 1, 0 and stretches 1, 0, the first node goes and the other two are reused.
            R.Parent->removeChildNode(R.Nodes[Stretch]);
            delete R.Nodes[Stretch];
            R.Nodes.erase(R.Nodes.begin() + std::ptrdiff_t(Stretch));
            R.Materials.erase(R.Materials.begin() + std::ptrdiff_t(Stretch));
            R.NodeVariants.erase(R.NodeVariants.begin() + std::ptrdiff_t(Stretch));
        }
        if (Stretch == R.Nodes.size() || R.NodeVariants[Stretch] != V) {
            auto* Node = new QSGGeometryNode;
            auto* Material = new CoverageMaterial(VariantCorners[V]);
            Node->setMaterial(Material);
            // The material is deleted with its node, so dropping a node only erases the pointer
            // from Materials. A new table starts transparent and is filled by the Recolor that
            // follows Build in Update.
            Node->setFlag(QSGNode::OwnsMaterial);
            if (Stretch == 0)
                R.Parent->prependChildNode(Node);
            else
                R.Parent->insertChildNodeAfter(Node, R.Nodes[Stretch - 1]);
            R.Nodes.insert(R.Nodes.begin() + std::ptrdiff_t(Stretch), Node);
            R.Materials.insert(R.Materials.begin() + std::ptrdiff_t(Stretch), Material);
            R.NodeVariants.insert(R.NodeVariants.begin() + std::ptrdiff_t(Stretch), V);
        }
        QSGGeometryNode& Node = *R.Nodes[Stretch];
        if (V == 0)
            WritePieces<6>(Node, FPieces, FSlots, Begin, End);
        else if (V == 1)
            WritePieces<8>(Node, FPieces, FSlots, Begin, End);
        else
            WritePieces<12>(Node, FPieces, FSlots, Begin, End);
        Begin = End;
    }
    // Nodes left over from a longer earlier build would go on drawing old pieces.
    while (R.Nodes.size() > Stretch) {
        R.Parent->removeChildNode(R.Nodes.back());
        delete R.Nodes.back();
        R.Nodes.pop_back();
        R.Materials.pop_back();
        R.NodeVariants.pop_back();
    }
    R.Built = true;
}

void CoverageNode::Update(ItemFills& Fills) {
    const std::size_t Total = Fills.Fills().size();
    // Rounded up, as a run holds at most one colour table of fills: 128 fills need one run, 129
    // need two, and none need none.
    const std::size_t Needed = (Total + CoverageMaterial::Slots - 1) / CoverageMaterial::Slots;
    while (FRuns.size() > Needed) {
        // Its geometry nodes go with it.
        removeChildNode(FRuns.back().Parent);
        delete FRuns.back().Parent;
        FRuns.pop_back();
    }
    while (FRuns.size() < Needed) {
        Run& R = FRuns.emplace_back();
        R.Parent = new QSGNode;
        appendChildNode(R.Parent);
    }
    for (std::size_t K = 0; K < Needed; ++K) {
        Run& R = FRuns[K];
        const std::size_t First = K * CoverageMaterial::Slots;
        const std::size_t Count = std::min<std::size_t>(CoverageMaterial::Slots, Total - First);
        // Must be worked out before R.First and R.Count are overwritten below, as it compares them
        // with the previous update's values.
        const bool Same =
            R.Built && R.First == First && R.Count == Count && SameShapes(Fills, First, Count);
        R.First = First, R.Count = Count;
        if (!Same) Build(R, Fills);
        if (Recolor(R, Fills))
            for (QSGGeometryNode* N : R.Nodes)
                N->markDirty(QSGNode::DirtyMaterial);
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

// Fills is null until the first render. Corners 0 and 2 of a Rect fill are its top-left and
// bottom-right, enough to paint it as a rectangle again.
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
    // Paint multiplies Fade into each fill's opacity, so what was painted with another fade no
    // longer holds.
    if (Fade != FReplay.Fade) {
        FReplay.Fade = Fade;
        FPainter.Invalidate();
    }
    if (!(Fade > 0)) return;
    FReplay.Fills = &FFills;
    painter->save();
    // Set before the item's matrix below, since QPainter interprets a clip region in the transform
    // current at the time of the call.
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
