#pragma once

// What the two items share: the bridge from a control's repaint requests to
// the item, the picture the scene graph shows, colour conversion and
// accessibility.

#include "ControlBridge.h"
#include "QtConversions.h"

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSGNode;
class QQuickWindow;

namespace SevenSegment::quick {

// Where the item's pixels land on the window's device: what the picture has
// to be painted for. A change of the whole-pixel part alone moves the picture
// without painting it again; any other change paints it anew.
struct Placement {
    qreal Ratio = 0;        // device pixels per item unit; 0 while there is no window
    bool Translated = true; // the item is only shifted against the window
    QPointF Fraction;       // of the item's origin, in device pixels, [0, 1)
    QRect Visible;          // device pixels to paint, relative to the whole-pixel origin
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The item's ear on its control and the painter of its picture. The control
// tells after every stored change; the item then learns what changed through
// Changed and is scheduled for a new frame. The picture is painted during the
// scene graph's synchronisation, while the item's thread waits, so the render
// thread never reads the control.
class ItemHost final : public faces::ControlBridge {
public:
    ItemHost(QQuickItem& item, fw::TControl& control, std::function<void()> changed);
    ~ItemHost();

    // Sizes the control to the item without hearing about it.
    void Resize(QSizeF size);
    // Follows what the item's itemChange hears of its window and pixel
    // ratio; true when the item moved to another window (or none).
    bool ItemChanged(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData& data);
    // The item moved to another window (or none).
    void WindowChanged(QQuickWindow* window);
    // The frame's node for the item: the scene graph's updatePaintNode.
    QSGNode* UpdateNode(QSGNode* old);
    // The fills may cover other pixels than before: anything changed but the
    // value and the colours, or, with unlit segments at opacity 0 (which
    // draw nothing), the value too. The item tells; a new size is known here.
    void ShapeChanged() { FBoundsKnown = false; }
    // Paints the control with a painter set up for the item, on the item's
    // thread while the scene graph renders.
    void PaintDirect(QPainter& painter);
    // Forgets the picture, so that the next frame paints it afresh.
    void Invalidate();

    // Gives the item its accessible role, once its engine can be asked for
    // Qt Quick's accessibility; false while it cannot.
    bool SetUpAccessibility(QAccessible::Role role);
    // Checkable, and checked while lit, as the separator widget.
    void ShowChecked(bool checked);
    // Names the item after what it shows, unless the program named it.
    void ShowName(const QString& name);

    // Where the item would be painted now.
    Placement Measure();

private:
    void Invalidated() override { Invalidate(); }
    void CheckPlacement();
    // What the control's fills cover, in its own units.
    QRectF Bounds();

    QQuickItem& FItem;
    fw::qt::TScreenPainter FPainter; // used only while the scene graph synchronises
    Placement FPainted;              // what the current picture was painted for
    bool FDirty = true;
    QMetaObject::Connection FFrames;
    std::vector<fw::qt::TRecordedFill> FFills; // for Bounds, kept so that they are reused
    QRectF FBounds;
    bool FBoundsKnown = false;
    QPointer<QObject> FAccessible;
    QString FNameShown;
};

// Colour and text conversion, shared with the widgets.
using faces::ShownText;
using faces::ToAlphaColor;
using faces::ToQColor;
using faces::ToUtf8;

// The colour of lit elements in the item's state: nothing (the control's own
// ColorOn) while the item is enabled; disabled, the lit colour at 40 % of its
// alpha. A plain item has no palette with a disabled colour, as a widget has.
std::optional<fw::TAlphaColor> LitOverride(const QQuickItem& item, fw::TAlphaColor lit);

} // namespace SevenSegment::quick
