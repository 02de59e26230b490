#pragma once

// What the two items share: the bridge from a control's repaint requests to
// the item, the node the scene graph shows, colour conversion and
// accessibility.

#include "ControlBridge.h"
#include "QtConversions.h"

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/Control.h"

#include "scenegraph/ItemFills.h"

#include <QAccessible>
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QSGNode;
class QQuickWindow;

// Not SevenSegment::detail, where the widgets keep helpers of the same names:
// a static program that links both faces would have each defined twice.
namespace SevenSegment::quick {

// The item's ear on its control and the maker of its node. The control tells
// after every stored change; the item then learns what changed through
// Changed and is scheduled for a new frame. The control's fills are recorded
// during the scene graph's synchronisation, while the item's thread waits, so
// the render thread never reads the control.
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
    // The fills may have other shapes than before: anything changed but the
    // value and the colours. The item tells; a new size is known here.
    void ShapeChanged() { FBoundsKnown = false; }
    // Schedules a new frame for the item.
    void Invalidate();

    // Gives the item its accessible role, once its engine can be asked for
    // Qt Quick's accessibility; false while it cannot.
    bool SetUpAccessibility(QAccessible::Role role);
    // Checkable, and checked while lit, as the separator widget.
    void ShowChecked(bool checked);
    // Names the item after what it shows, unless the program named it.
    void ShowName(const QString& name);

    // The part of the item a frame records, in item units: the item's
    // rectangle, less what lies further than a window's size outside the
    // window (a row of millions of cells sends only what can show).
    QRectF RecordedArea(qreal windows = 1) const;

private:
    void Invalidated() override { Invalidate(); }
    // Before each frame: whether the node still fits where the item is now.
    void CheckPlacement();
    // Device pixels per item unit, in the item's narrowest direction.
    qreal DeviceScale() const;

    QQuickItem& FItem;
    // False while the shapes may have changed since the last frame.
    bool FBoundsKnown = false;
    QMetaObject::Connection FFrames;
    ItemFills FFills;        // used only while the scene graph synchronises
    QRectF FRecorded;        // what the last frame recorded
    bool FCut = false;       // and whether that was less than the item
    qreal FPaintedScale = 0; // the device scale a software node reaches past the item for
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
