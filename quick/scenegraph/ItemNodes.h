#pragma once

// The nodes an item's fills become: on RHI backends, geometry of convex
// pieces drawn with the coverage material; on the software scene graph, a
// render node that paints the fills through the screen painter with the
// item's whole transform. Both are built from a recording made while the
// item's thread waits (updatePaintNode), so that a render thread never reads
// the control.

#include "FillPieces.h"
#include "ItemFills.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <QPointer>
#include <QSGNode>
#include <QSGRenderNode>

#include <array>
#include <cstdint>
#include <vector>

class QQuickWindow;
class QSGGeometryNode;

namespace SevenSegment::quick {

class CoverageMaterial;

// On every RHI backend. A run of CoverageMaterial::Slots fills is a child
// node of its own: a new value changes the colour table of the runs
// whose colours changed, and a new shape the vertices of the runs whose
// shapes changed, never the rest.
class CoverageNode final : public QSGNode {
public:
    // The shader's variants: pieces of up to 6, 8 and 12 corners.
    static constexpr int Variants = 3;

    CoverageNode();
    ~CoverageNode() override;

    // Brings the geometry and colours up to Fills: a run whose fills have the
    // shapes they had keeps its vertices. Fills is taken; what comes back is
    // the earlier recording, for its capacity.
    void Update(ItemFills& Fills);

private:
    // Fills First to First + Count of the recording, under a node of their
    // own: their pieces in paint order, a geometry node for each stretch of
    // pieces of one variant (a control's segments and points are all one
    // stretch; fills clipped or crossing themselves at lengths far out of the
    // ordinary may make more), so that a later fill stays above an earlier.
    struct Run {
        QSGNode* Parent = nullptr;
        std::vector<QSGGeometryNode*> Nodes;
        std::vector<CoverageMaterial*> Materials;
        std::vector<int> NodeVariants;
        std::size_t First = 0, Count = 0;
        bool Built = false;
    };

    bool SameShapes(const ItemFills& Fills, std::size_t First, std::size_t Count) const;
    void Build(Run& R, const ItemFills& Fills);
    bool Recolor(Run& R, const ItemFills& Fills);

    std::vector<Run> FRuns;
    ItemFills FShown;                  // what the runs were built from
    std::vector<FillPiece> FPieces;    // scratch, kept for its capacity
    std::vector<std::uint16_t> FSlots; // each piece's fill, in the run
};

// On the software scene graph: the fills painted onto the window's painter
// with the item's transform (scaled or rotated, never an enlarged picture)
// and its inherited opacity, through the screen painter, which keeps the look
// while the item is only shifted or scaled uniformly.
class PaintedNode final : public QSGRenderNode {
public:
    explicit PaintedNode(QQuickWindow* Window);
    ~PaintedNode() override;

    // Area: what the node may paint, item units. Fills is taken, as by
    // CoverageNode::Update.
    void Update(ItemFills& Fills, const QRectF& Area, QSizeF ItemSize);

    void render(const RenderState* state) override;
    RenderingFlags flags() const override;
    QRectF rect() const override { return FRect; }

private:
    // The recording as a control of its own, so that the screen painter can
    // paint it as it paints any control.
    class Replay final : public fw::TControl {
    public:
        Replay() : fw::TControl(nullptr) {}
        const ItemFills* Fills = nullptr;
        float Fade = 1;

    protected:
        void Paint() override;
    };

    QPointer<QQuickWindow> FWindow;
    ItemFills FFills;
    Replay FReplay;
    fw::qt::TScreenPainter FPainter;
    QRectF FRect;
};

} // namespace SevenSegment::quick
