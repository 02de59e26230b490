#pragma once

#include "SevenSegment/QuickExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace SevenSegment {

/// The colon (two dots) or point (one dot) between groups of digits, lit or
/// unlit, as a Qt Quick item (QML: `SeparatorDisplay` in the module
/// `SevenSegment`), with the properties and rules of SeparatorWidget; with
/// blinkInterval it blinks by itself, as the colon of a clock does. Dots are
/// squares as wide as the item, one at the bottom and, with two, one at the
/// top: give it a height of at least twice its width. A disabled item draws
/// its lit dots in litColor at 40 % of its alpha, as SevenSegmentDisplay
/// does. Assistive technology reads it as ":" or ".".
///
/// Implicit size: 48 high, and 12 wide (the dots' side beside digits 80
/// high) when scaleWithSize is off. With scaleWithSize (the default) the
/// implicit width follows the item's height, 12 per 80 (at least 4, at most
/// 1024): a colon that a layout makes as tall as the digits beside it
/// (Layout.fillHeight) grows with their strokes, and one at the implicit
/// height of 48 is 7 wide.
class SEVSEG_QUICK_EXPORT SeparatorDisplay : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SeparatorDisplay)
    /// 1: a point; 2: a colon.
    Q_PROPERTY(int dotCount READ dotCount WRITE setDotCount NOTIFY dotCountChanged)
    /// Whether the dots are lit.
    Q_PROPERTY(bool lit READ isLit WRITE setLit NOTIFY litChanged)
    /// Colour of lit dots.
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor NOTIFY litColorChanged)
    /// Colour of unlit dots.
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor NOTIFY unlitColorChanged)
    /// How strongly unlit dots show, 0 to 1.
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    /// Milliseconds between toggles of lit; 0 keeps it steady.
    Q_PROPERTY(
        int blinkInterval READ blinkInterval WRITE setBlinkInterval NOTIFY blinkIntervalChanged)
    /// The implicit width follows the height (on by default).
    Q_PROPERTY(
        bool scaleWithSize READ scaleWithSize WRITE setScaleWithSize NOTIFY scaleWithSizeChanged)

public:
    /// A lit two-dot colon of the default look.
    explicit SeparatorDisplay(QQuickItem* parent = nullptr);
    ~SeparatorDisplay() override;

    /// 1 or 2; 0 becomes 1 and anything above 2 becomes 2.
    int dotCount() const;
    /// Whether the dots are lit.
    bool isLit() const;
    /// Colour of lit dots.
    QColor litColor() const;
    /// Colour of unlit dots.
    QColor unlitColor() const;
    /// How strongly unlit dots show, 0 to 1 (kept within that range).
    qreal unlitOpacity() const;
    /// Milliseconds between toggles of lit; 0 (the default) keeps it steady.
    /// A negative interval counts as 0.
    int blinkInterval() const;
    /// The implicit width follows the height (on by default).
    bool scaleWithSize() const;

    /// The control underneath; its size follows the item's.
    TSeparator& control();
    /// The control underneath, read only.
    const TSeparator& control() const;

public Q_SLOTS:
    /// Sets the number of dots.
    void setDotCount(int count);
    /// Lights the dots or puts them out.
    void setLit(bool lit);
    /// Lit becomes unlit and back.
    void toggle();
    /// Sets the lit colour; an invalid colour is taken as transparent.
    void setLitColor(const QColor& color);
    /// Sets the unlit colour; an invalid colour is taken as transparent.
    void setUnlitColor(const QColor& color);
    /// Sets how strongly unlit dots show.
    void setUnlitOpacity(qreal opacity);
    /// Starts, changes or stops the blinking.
    void setBlinkInterval(int milliseconds);
    /// See scaleWithSize.
    void setScaleWithSize(bool scale);

Q_SIGNALS:
    /// The number of dots changed.
    void dotCountChanged(int count);
    /// The dots were lit or put out.
    void litChanged(bool lit);
    /// The lit colour changed.
    void litColorChanged(const QColor& color);
    /// The unlit colour changed.
    void unlitColorChanged(const QColor& color);
    /// The unlit opacity changed.
    void unlitOpacityChanged(qreal opacity);
    /// The blink interval changed.
    void blinkIntervalChanged(int milliseconds);
    /// scaleWithSize changed.
    void scaleWithSizeChanged(bool scale);

protected:
    /// Brings the picture up to date; called by the scene graph.
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    /// Sizes the control to the item.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// Follows the window, its pixel ratio, visibility and enabled state.
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    /// Sets up accessibility once the item is complete.
    void componentComplete() override;
    /// Lets the scene graph free the item's picture with its window.
    void releaseResources() override;

private:
    /// Heard after every change of the control, whoever made it.
    void ControlChanged();
    /// Reaches assistive technology once an engine can be asked how.
    void SetUpAccessibility();
    /// The widget's size hint as the implicit size.
    void UpdateImplicitSize();
    /// Lit dots dimmed while the item is disabled.
    void FollowEnabled();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
