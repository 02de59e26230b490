#pragma once

#include "SevenSegment/QuickExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace SevenSegment {

/// A row of seven-segment digits showing an integer, a real value or a short
/// text ("23.5", "-1F", "Err", "HI"), as a Qt Quick item (QML:
/// `SevenSegmentDisplay` in the module `SevenSegment`). The same properties,
/// signals, defaults, clamps and rules as SevenSegmentWidget, over one TSevSeg
/// painted at the item's own size, with the widget's rules for what is shown
/// (TDisplayFace):
///
/// \code
/// SevenSegmentDisplay {
///     digitCount: 4
///     decimals: 1
///     realValue: 23.456          // shows 23.5
///     onOverflow: console.log("does not fit")
/// }
/// \endcode
///
/// - value in mode (SevenSegmentDisplay.Dec, .Hex, .Oct or .Bin), negative
///   values as a minus sign and the magnitude; realValue with decimals digits
///   after the point, rounded half away from zero; or text. Setting one of
///   them sets text to what is written ("-1F", "23.5").
/// - A negative number padded with zeros shows its sign first: "-05".
/// - What does not fit in digitCount cells is never cut: every cell shows a
///   minus sign and overflow() is emitted. checkOverflow() tells beforehand.
/// - NaN shows a minus sign in every cell too (no reading), without
///   overflow(); the infinities are an overflow.
/// - A character without a glyph (see <SevenSegment/components/Glyphs.h>,
///   and Glyphs14.h and Glyphs16.h for segmentCount 14 and 16) shows a blank cell and is reported
///   by textRejected(). A '.' lights the decimal point of the cell before it and takes no cell.
/// - scaleWithSize is on: segmentThickness, segmentGap and digitGap are read
///   at the reference height of 80 and scale with the digits' height (or
///   their width, where the cells are narrower than half their height).
/// - A disabled item (enabled false, itself or through a parent) draws its
///   lit segments in litColor at 40 % of its alpha; litColor itself stays.
///   A plain Qt Quick item has no palette to take a disabled colour from.
///
/// Every segment is always drawn: lit ones in litColor, unlit ones in
/// unlitColor at unlitOpacity. Nothing else is drawn, so whatever lies
/// beneath shows between the segments.
///
/// Implicit size: the widget's size hint, 80 pixels high with cells 40 wide,
/// plus digitGap between cells (and after the last one when the cells carry
/// decimal points), at most 4096 wide; with keepAspectRatio the implicit
/// height follows the width in those proportions. Each NOTIFY signal fires
/// once per real change of the stored value (also for changes made through
/// control(), where a new Value or Text is taken as if set here).
/// Assistive technology reads it as static text named after what the cells
/// show ("007", "-05", "23.5", "Err"), unless the program gave it a name of
/// its own.
class SEVSEG_QUICK_EXPORT SevenSegmentDisplay : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SevenSegmentDisplay)
    /// The integer shown.
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    /// The number shown, with decimals digits after the point.
    Q_PROPERTY(double realValue READ realValue WRITE setRealValue NOTIFY realValueChanged)
    /// Digits after the point for numbers in decimal mode, 0 to 99.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// How value is written: Hex, Dec (the default), Oct or Bin.
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    /// What was last asked for, a text or a number as written.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// Cells, left to right.
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount NOTIFY digitCountChanged)
    /// Thickness of a segment bar.
    Q_PROPERTY(qreal segmentThickness READ segmentThickness WRITE setSegmentThickness NOTIFY
                   segmentThicknessChanged)
    /// Gap between neighbouring segments of one digit.
    Q_PROPERTY(qreal segmentGap READ segmentGap WRITE setSegmentGap NOTIFY segmentGapChanged)
    /// Gap between neighbouring digits.
    Q_PROPERTY(qreal digitGap READ digitGap WRITE setDigitGap NOTIFY digitGapChanged)
    /// The three lengths are read at a height of 80 and scale with the digits.
    Q_PROPERTY(
        bool scaleWithSize READ scaleWithSize WRITE setScaleWithSize NOTIFY scaleWithSizeChanged)
    /// Blank cells instead of zeros in front of a number.
    Q_PROPERTY(bool hideLeadingZeros READ hideLeadingZeros WRITE setHideLeadingZeros NOTIFY
                   hideLeadingZerosChanged)
    /// Every cell carries its decimal point, whatever is shown.
    Q_PROPERTY(bool alwaysShowDecimalPoints READ alwaysShowDecimalPoints WRITE
                   setAlwaysShowDecimalPoints NOTIFY alwaysShowDecimalPointsChanged)
    /// Colour of lit segments.
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor NOTIFY litColorChanged)
    /// Colour of unlit segments.
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor NOTIFY unlitColorChanged)
    /// How strongly unlit segments show, 0 to 1.
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    /// Whether the implicit height follows the width.
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setKeepAspectRatio NOTIFY
                   keepAspectRatioChanged)
    /// What the cells show, as assistive technology reads it.
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    /// Segments of every cell: 7, 14 or 16.
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount NOTIFY segmentCountChanged)
    /// How far the digits lean, in degrees.
    Q_PROPERTY(qreal slant READ slant WRITE setSlant NOTIFY slantChanged)

public:
    /// How value is written, as in QLCDNumber and SevenSegmentWidget; in QML
    /// SevenSegmentDisplay.Hex and so on.
    /// Any int converts to it (setMode takes one outside the four as Dec):
    /// a property set from QML or QVariant may carry any number.
    enum Mode : int {
        Hex, ///< hexadecimal, digits 0-9 and A b C d E F
        Dec, ///< decimal, the default
        Oct, ///< octal
        Bin, ///< binary
    };
    Q_ENUM(Mode)

    /// An item of the default look: two cells showing 00.
    explicit SevenSegmentDisplay(QQuickItem* parent = nullptr);
    ~SevenSegmentDisplay() override;

    /// The integer shown, or the one nearest the real value shown (half away
    /// from zero, kept within int; NaN leaves it as it was). A text leaves it.
    int value() const;
    /// The number shown; setting value sets it too. A text leaves it.
    double realValue() const;
    /// Digits after the point for numbers in decimal mode, 0 (the default) to
    /// 99; below 0 is 0, above 99 is 99.
    int decimals() const;
    /// How value is written; Dec by default.
    Mode mode() const;
    /// What was last asked for: the text set, or the number as written
    /// without padding ("-1F", "23.5"); empty for NaN, an infinity, and a real
    /// value out of the 32 bits of the hexadecimal, octal and binary modes.
    /// A lone surrogate of a text set is kept as U+FFFD.
    QString text() const;
    /// Cells, left to right; 0 counts as 1, below 0 shows nothing.
    int digitCount() const;
    /// Thickness of a segment bar; a value within 1e-4 of 0 becomes 1. NaN is
    /// ignored, anything beyond ±16,777,215 (infinities too) is taken as that.
    qreal segmentThickness() const;
    /// Gap between neighbouring segments of one digit; may be negative. NaN
    /// and huge values as for segmentThickness.
    qreal segmentGap() const;
    /// Gap between neighbouring digits; a value within 1e-4 of 0 becomes 1.
    /// NaN and huge values as for segmentThickness.
    qreal digitGap() const;
    /// The three lengths are read at a height of 80 and scale with the
    /// digits' height, or their width where the cells are narrow for their
    /// height (on by default); off, they are pixels.
    bool scaleWithSize() const;
    /// Blank cells instead of zeros in front of a number.
    bool hideLeadingZeros() const;
    /// Every cell carries its decimal point, lit or faint, whatever is shown.
    /// Off (the default), the points are there when what is shown needs them:
    /// a text with a point, or decimals above 0 in decimal mode. The cells
    /// make room for the last cell's point, so turning points on narrows
    /// them; lighting one never moves a digit.
    bool alwaysShowDecimalPoints() const;
    /// Colour of lit segments.
    QColor litColor() const;
    /// Colour of unlit segments.
    QColor unlitColor() const;
    /// How strongly unlit segments show, 0 to 1 (kept within that range).
    qreal unlitOpacity() const;
    /// Whether the implicit height follows the width.
    bool keepAspectRatio() const;
    /// What the cells show, as assistive technology reads it: "007", "-05",
    /// "23.5", "Err", "----"; blank cells at either end left out. Of more
    /// than 4096 padding cells only 4096 are spelled out.
    QString shownText() const;
    /// Segments of every cell: 7 (the default), 14 or 16, as
    /// SevenSegmentWidget::segmentCount: 14 and 16 show every printable
    /// ASCII character. A value of 14 or 15 is 14, 16 or more is 16,
    /// anything else 7. A text set while the item is being created is
    /// checked against the kind of cell it has once it is complete, so the
    /// order of the two in a QML file does not matter for textRejected().
    int segmentCount() const;
    /// How far the digits lean, in degrees: positive to the right, 0 (the
    /// default) upright, kept within ±30; NaN is ignored. The lean is taken
    /// from the row's width, and the implicit width grows by it.
    qreal slant() const;

    /// Whether the value would need more cells than there are, written as
    /// the item would write it now: an integer (a whole number of JavaScript
    /// or any integer type of C++), a real value (a number with a fraction;
    /// NaN always fits) or a string, as QLCDNumber's checkOverflow(int),
    /// checkOverflow(double) and a text. A value of any other type (a bool,
    /// a date, undefined, an object) is refused with a warning naming it:
    /// false.
    Q_INVOKABLE bool checkOverflow(const QVariant& value) const;

    /// The control underneath, for the exact control interface. Its position
    /// is not used and its size follows the item's.
    TSevSeg& control();
    /// The control underneath, read only.
    const TSevSeg& control() const;

public Q_SLOTS:
    /// Shows value.
    void setValue(int value);
    /// Shows the number with decimals digits after the point.
    void setRealValue(double value);
    /// Writes the number shown anew.
    void setDecimals(int decimals);
    /// Writes the number shown anew; a value outside the enum is Dec.
    void setMode(SevenSegment::SevenSegmentDisplay::Mode mode);
    /// See segmentCount().
    void setSegmentCount(int count);
    /// See slant().
    void setSlant(qreal degrees);
    /// Shows the text; see textRejected.
    void setText(const QString& text);
    /// As QLCDNumber's display(int), display(double) and display(QString) in
    /// one: a number sets value (a whole number within int) or realValue, a
    /// string sets text. A value of any other type is refused with a warning
    /// naming it, and nothing changes.
    void display(const QVariant& value);
    /// Sets the number of cells.
    void setDigitCount(int count);
    /// Sets the bar thickness.
    void setSegmentThickness(qreal thickness);
    /// Sets the gap between segments of a digit.
    void setSegmentGap(qreal gap);
    /// Sets the gap between digits.
    void setDigitGap(qreal gap);
    /// See scaleWithSize.
    void setScaleWithSize(bool scale);
    /// Blanks or shows the zeros in front of the number.
    void setHideLeadingZeros(bool hide);
    /// See alwaysShowDecimalPoints.
    void setAlwaysShowDecimalPoints(bool show);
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
    /// The number shown changed (NaN to NaN is no change).
    void realValueChanged(double value);
    /// decimals changed.
    void decimalsChanged(int decimals);
    /// mode changed.
    void modeChanged(SevenSegment::SevenSegmentDisplay::Mode mode);
    /// text changed: a new text, or a number written anew.
    void textChanged(const QString& text);
    /// The number of cells changed.
    void digitCountChanged(int count);
    /// The bar thickness changed.
    void segmentThicknessChanged(qreal thickness);
    /// The gap between segments changed.
    void segmentGapChanged(qreal gap);
    /// The gap between digits changed.
    void digitGapChanged(qreal gap);
    /// scaleWithSize changed.
    void scaleWithSizeChanged(bool scale);
    /// Leading zeros were blanked or shown again.
    void hideLeadingZerosChanged(bool hide);
    /// alwaysShowDecimalPoints changed.
    void alwaysShowDecimalPointsChanged(bool show);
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
    /// segmentCount changed.
    void segmentCountChanged(int count);
    /// slant changed.
    void slantChanged(qreal degrees);
    /// What was asked for (a value, real value or text, or a change of mode,
    /// decimals or digitCount that left it too long) does not fit in the
    /// cells; they show a minus sign each instead.
    void overflow();
    /// A new text has characters without a glyph, shown as blank cells:
    /// those characters, each once, in the order they first appear.
    void textRejected(const QString& characters);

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
    /// Tells the world what changed since last time; Overflowed: report it.
    void TakeStock(bool Overflowed);
    /// Reaches assistive technology once an engine can be asked how.
    void SetUpAccessibility();
    /// The widget's size hint as the implicit size.
    void UpdateImplicitSize();
    /// Lit segments dimmed while the item is disabled.
    void FollowEnabled();
    /// Names the characters of the text asked for that the cells cannot show.
    void ReportRejected();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
