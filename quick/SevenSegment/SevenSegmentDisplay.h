#pragma once

#include "SevenSegment/QuickExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace SevenSegment {

/// A row of seven-segment digits showing a signed integer, as a Qt Quick item
/// (QML: `SevenSegmentDisplay` in the module `SevenSegment`). The same
/// properties, defaults, clamps and change signals as SevenSegmentWidget, over
/// one TSevSeg painted at the item's own size.
///
/// Every segment is always drawn: lit ones in litColor, unlit ones in
/// unlitColor at unlitOpacity. Nothing else is drawn, so whatever lies
/// beneath shows between the segments.
///
/// Implicit size: 80 pixels high with cells 40 wide, plus digitGap between
/// cells, as the widget's size hint; with keepAspectRatio the implicit height
/// follows the width in those proportions. Each NOTIFY signal fires once per
/// real change of the stored value (also for changes made through control()).
/// Assistive technology reads it as static text named after what the cells
/// show ("007", "-5"), unless the program gave it a name of its own.
class SEVSEG_QUICK_EXPORT SevenSegmentDisplay : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SevenSegmentDisplay)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount NOTIFY digitCountChanged)
    Q_PROPERTY(qreal segmentThickness READ segmentThickness WRITE setSegmentThickness NOTIFY
                   segmentThicknessChanged)
    Q_PROPERTY(qreal segmentGap READ segmentGap WRITE setSegmentGap NOTIFY segmentGapChanged)
    Q_PROPERTY(qreal digitGap READ digitGap WRITE setDigitGap NOTIFY digitGapChanged)
    Q_PROPERTY(bool hideLeadingZeros READ hideLeadingZeros WRITE setHideLeadingZeros NOTIFY
                   hideLeadingZerosChanged)
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor NOTIFY litColorChanged)
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor NOTIFY unlitColorChanged)
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setKeepAspectRatio NOTIFY
                   keepAspectRatioChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)

public:
    /// An item of the default look: two cells showing 00.
    explicit SevenSegmentDisplay(QQuickItem* parent = nullptr);
    ~SevenSegmentDisplay() override;

    /// The integer shown.
    int value() const;
    /// Cells, left to right; 0 counts as 1. Fewer cells than the number's
    /// characters show its leftmost characters.
    int digitCount() const;
    /// Thickness of a segment bar; a value within 1e-4 of 0 becomes 1.
    qreal segmentThickness() const;
    /// Gap between neighbouring segments of one digit; may be negative.
    qreal segmentGap() const;
    /// Gap between neighbouring digits; a value within 1e-4 of 0 becomes 1.
    qreal digitGap() const;
    /// Blank cells instead of zeros in front of the number.
    bool hideLeadingZeros() const;
    /// Colour of lit segments.
    QColor litColor() const;
    /// Colour of unlit segments.
    QColor unlitColor() const;
    /// How strongly unlit segments show, 0 to 1 (kept within that range).
    qreal unlitOpacity() const;
    /// Whether the implicit height follows the width.
    bool keepAspectRatio() const;
    /// The text the digits show, blank cells left out: "007", or "7" with
    /// hideLeadingZeros. Of more than 4096 leading zeros only 4096 are spelled
    /// out.
    QString shownText() const;

    /// The control underneath, for the exact control interface. Its position
    /// is not used and its size follows the item's.
    TSevSeg& control();
    /// The control underneath, read only.
    const TSevSeg& control() const;

public Q_SLOTS:
    /// Shows value.
    void setValue(int value);
    /// Sets the number of cells.
    void setDigitCount(int count);
    /// Sets the bar thickness.
    void setSegmentThickness(qreal thickness);
    /// Sets the gap between segments of a digit.
    void setSegmentGap(qreal gap);
    /// Sets the gap between digits.
    void setDigitGap(qreal gap);
    /// Blanks or shows the zeros in front of the number.
    void setHideLeadingZeros(bool hide);
    /// Sets the lit colour; an invalid colour is taken as transparent.
    void setLitColor(const QColor& color);
    /// Sets the unlit colour; an invalid colour is taken as transparent.
    void setUnlitColor(const QColor& color);
    /// Sets how strongly unlit segments show.
    void setUnlitOpacity(qreal opacity);
    /// Lets the implicit height follow the width, or not.
    void setKeepAspectRatio(bool keep);

Q_SIGNALS:
    /// The value changed.
    void valueChanged(int value);
    /// The number of cells changed.
    void digitCountChanged(int count);
    /// The bar thickness changed.
    void segmentThicknessChanged(qreal thickness);
    /// The gap between segments changed.
    void segmentGapChanged(qreal gap);
    /// The gap between digits changed.
    void digitGapChanged(qreal gap);
    /// Leading zeros were blanked or shown again.
    void hideLeadingZerosChanged(bool hide);
    /// The lit colour changed.
    void litColorChanged(const QColor& color);
    /// The unlit colour changed.
    void unlitColorChanged(const QColor& color);
    /// The unlit opacity changed.
    void unlitOpacityChanged(qreal opacity);
    /// keepAspectRatio changed.
    void keepAspectRatioChanged(bool keep);
    /// What the cells show changed.
    void shownTextChanged();

protected:
    /// Brings the picture up to date; called by the scene graph.
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    /// Sizes the control to the item.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// Follows the window, its pixel ratio and visibility.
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
    void UpdateImplicitSize();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
