#pragma once

#include "SevenSegment/WidgetsExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace SevenSegment {

/// A row of seven-segment digits as a Qt widget, showing an integer, a
/// real value or a short text ("23.5", "-1F", "Err", "HI"): it lives in
/// layouts, speaks properties and signals, takes style sheets
/// (qproperty-litColor: \#ff2020;) and is read by assistive technology as the
/// text its cells show, letters and points included.
///
/// The widget owns one TSevSeg and paints it in its contents rectangle: a
/// style sheet's border and padding, and setContentsMargins, keep the digits
/// off the edges. The digits keep their proportions (cells half as wide as
/// high) and the row is centred in whatever a layout gives the widget, as
/// QLCDNumber's are; with stretchDigits they stretch to fill it instead. With
/// scaleWithSize (the default) their strokes and gaps grow with them. Every
/// segment is always drawn: lit ones in litColor, unlit ones in unlitColor at
/// unlitOpacity, so the faint image of an 8 stays visible behind each digit.
/// The colours follow the palette until they are set: litColor is the
/// palette's WindowText (a style sheet's color, a dark theme), unlitColor is
/// litColor. The background is transparent unless autoFillBackground or a
/// style sheet says otherwise.
///
/// What is shown, modelled on QLCDNumber:
/// - value in mode (decimal, hexadecimal, octal or binary), negative values as
///   a minus sign and the magnitude; realValue with decimals digits after
///   the point, rounded half away from zero; or text. Setting one of them
///   sets text to what is written ("-1F", "23.5").
/// - A negative number padded with zeros shows its sign first: "-05".
/// - What does not fit in digitCount cells is never cut: every cell shows a
///   minus sign and overflow() is emitted. checkOverflow() tells beforehand.
/// - NaN shows a minus sign in every cell too (no reading), without
///   overflow(); the infinities are an overflow.
/// - The characters a cell shows are listed in <SevenSegment/components/Glyphs.h>:
///   the digits, A b C d E F, H h L o P r t U u n y J c G S I O, the degree
///   sign, minus, underscore and space; with segmentCount 14 or 16, every
///   printable ASCII character. Any other character shows a blank cell
///   and is reported by textRejected(). A '.' lights the decimal point of the
///   cell before it and takes no cell. A ':' (two dots) or '\'' (one dot at
///   the top) takes a narrow cell of its own besides the digitCount cells:
///   "12:30" fits four cells, as on a clock.
///
/// Defaults, as a Qt developer would expect them:
/// - scaleWithSize is on: segmentThickness, segmentGap and digitGap are read at
///   the reference height of 80 and scale with the digits' height, as
///   QLCDNumber's strokes and a font's do; a stretched display keeps its look.
///   Where the digits are narrower than the preferred proportions, the width
///   sets the scale instead, so the bars never outgrow their cells.
/// - A disabled widget draws its lit segments in the palette's disabled
///   WindowText colour (a style sheet sets it with :disabled { color: … }),
///   as QLCDNumber draws its digits; litColor itself stays.
/// - Decimal points are drawn when what is shown needs them (see
///   alwaysShowDecimalPoints), so an integer display looks as it always has.
///
/// Size hints and policy are QLCDNumber's, near enough that a form that swaps
/// one for this widget keeps its layout: the preferred size is 23 pixels high
/// (QLCDNumber's) and as wide as the row is there, the minimum 12 high, each
/// plus the frame; the size policy is Minimum both ways, so the widget takes
/// room a layout has to spare but never asks for more than its hint. They
/// are bounded at 4096 and 1024 pixels wide, so no digitCount makes a layout
/// ask for more than a screen. With keepAspectRatio the height follows the
/// width in the row's proportions, in any layout.
///
/// Each property's NOTIFY signal fires once for a real change of the stored
/// value and never for a value the control takes as the same (lengths within
/// 1e-4, a clamp that lands on the stored value); this holds as well for
/// changes made through control(), where a new Value or Text is taken as if
/// set here.
class SEVSEG_WIDGETS_EXPORT SevenSegmentWidget : public QWidget {
    Q_OBJECT
    /// The integer shown.
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    /// The number shown, with decimals digits after the point.
    Q_PROPERTY(double realValue READ realValue WRITE setRealValue NOTIFY realValueChanged)
    /// Digits after the point, 0 to 99.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// How value is written: Hex, Dec (the default), Oct or Bin.
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    /// What was last asked for, as written.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// Number of digit cells.
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount NOTIFY digitCountChanged)
    /// Thickness of a segment bar.
    Q_PROPERTY(qreal segmentThickness READ segmentThickness WRITE setSegmentThickness NOTIFY
                   segmentThicknessChanged)
    /// Gap between neighbouring segments of a digit.
    Q_PROPERTY(qreal segmentGap READ segmentGap WRITE setSegmentGap NOTIFY segmentGapChanged)
    /// Gap between neighbouring digits.
    Q_PROPERTY(qreal digitGap READ digitGap WRITE setDigitGap NOTIFY digitGapChanged)
    /// Lengths scale with the digits' size (default on).
    Q_PROPERTY(
        bool scaleWithSize READ scaleWithSize WRITE setScaleWithSize NOTIFY scaleWithSizeChanged)
    /// Blank cells instead of leading zeros.
    Q_PROPERTY(bool hideLeadingZeros READ hideLeadingZeros WRITE setHideLeadingZeros NOTIFY
                   hideLeadingZerosChanged)
    /// Every cell carries its decimal point.
    Q_PROPERTY(bool alwaysShowDecimalPoints READ alwaysShowDecimalPoints WRITE
                   setAlwaysShowDecimalPoints NOTIFY alwaysShowDecimalPointsChanged)
    /// Colour of lit segments; the palette's WindowText until set.
    Q_PROPERTY(
        QColor litColor READ litColor WRITE setLitColor RESET resetLitColor NOTIFY litColorChanged)
    /// Colour of unlit segments; litColor until set.
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor RESET resetUnlitColor NOTIFY
                   unlitColorChanged)
    /// How strongly unlit segments show, 0 to 1.
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    /// The height follows the width.
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setKeepAspectRatio NOTIFY
                   keepAspectRatioChanged)
    /// Segments of every cell: 7, 14 or 16.
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount NOTIFY segmentCountChanged)
    /// How far the digits lean, in degrees.
    Q_PROPERTY(qreal slant READ slant WRITE setSlant NOTIFY slantChanged)
    /// The digits stretch to fill the widget rather than keep their proportions.
    Q_PROPERTY(
        bool stretchDigits READ stretchDigits WRITE setStretchDigits NOTIFY stretchDigitsChanged)

public:
    /// How value is written, as in QLCDNumber.
    /// Any int converts to it (setMode takes one outside the four as Dec):
    /// a property set from QML or QVariant may carry any number.
    enum Mode : int {
        Hex, ///< hexadecimal, digits 0-9 and A b C d E F
        Dec, ///< decimal, the default
        Oct, ///< octal
        Bin, ///< binary
    };
    Q_ENUM(Mode)

    /// A display of two cells showing 0, with parent as its parent widget.
    explicit SevenSegmentWidget(QWidget* parent = nullptr);
    ~SevenSegmentWidget() override;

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
    /// them; lighting one never moves a digit. Set it on a display whose
    /// texts come with and without points, so that its cells keep their width.
    bool alwaysShowDecimalPoints() const;
    /// Colour of lit segments, points and marks: the palette's WindowText
    /// (as QLCDNumber's digits; a style sheet's color sets it) until set.
    QColor litColor() const;
    /// Colour of unlit segments, drawn at unlitOpacity: litColor until set.
    QColor unlitColor() const;
    /// How strongly unlit segments show, 0 to 1 (kept within that range).
    qreal unlitOpacity() const;
    /// The height follows the width in the preferred proportions, in any
    /// layout (the vertical size policy then is Maximum).
    bool keepAspectRatio() const;
    /// Segments of every cell: 7 (the default), 14 or 16. Fourteen add the
    /// two middle verticals and four diagonals, with the middle bar split in
    /// two; sixteen split the top and bottom bars as well. Both show every
    /// printable ASCII character (<SevenSegment/components/Glyphs14.h>,
    /// <SevenSegment/components/Glyphs16.h>), so a text such as
    /// "HELLO WORLD" or "MENU" can be written; a value of 14 or 15 is 14, 16
    /// or more is 16, anything else 7.
    int segmentCount() const;
    /// How far the digits lean, in degrees, as most LED and VFD digits do
    /// (about 10): positive to the right, 0 (the default) upright, kept
    /// within ±30; NaN is ignored. The lean is taken from the row's width,
    /// so nothing is cut, and the size hints grow by it.
    qreal slant() const;

    /// Off (the default), the digits keep their proportions, as large as fit
    /// and centred in the contents rectangle; on, they stretch to fill it.
    bool stretchDigits() const;

    /// litColor follows the palette again.
    void resetLitColor();
    /// unlitColor follows litColor again.
    void resetUnlitColor();

    /// Whether each would fit in the cells as they are, written as the
    /// widget would write it now; NaN always fits.
    bool checkOverflow(int value) const;
    /// See checkOverflow(int).
    bool checkOverflow(double value) const;
    /// See checkOverflow(int).
    bool checkOverflow(const QString& text) const;

    /// What the cells show, as assistive technology reads it: "007", "-05",
    /// "23.5", "Err", "----"; blank cells at either end left out. Of more
    /// than 4096 padding cells only 4096 are spelled out.
    QString shownText() const;

    /// The control underneath, for the exact control interface. Its position
    /// is not used and its size follows the widget's contents rectangle.
    TSevSeg& control();
    /// See control().
    const TSevSeg& control() const;

    /// 23 pixels high and as wide as the row is there, plus the frame; bounded.
    QSize sizeHint() const override;
    /// 12 pixels high and as wide as the row is there, plus the frame; bounded.
    QSize minimumSizeHint() const override;
    /// True with keepAspectRatio.
    bool hasHeightForWidth() const override;
    /// With keepAspectRatio, the height for width in the row's proportions.
    int heightForWidth(int width) const override;

public Q_SLOTS:
    /// Shows value, written in mode.
    void setValue(int value);
    /// Shows the number with decimals digits after the point.
    void setRealValue(double value);
    /// Writes the number shown anew.
    void setDecimals(int decimals);
    /// Writes the number shown anew.
    void setMode(SevenSegment::SevenSegmentWidget::Mode mode);
    /// Shows the text; see textRejected.
    void setText(const QString& text);
    /// As QLCDNumber's display(): setValue, setRealValue and setText.
    void display(int value);
    /// See display(int).
    void display(double value);
    /// See display(int).
    void display(const QString& text);
    /// See digitCount().
    void setDigitCount(int count);
    /// See segmentThickness().
    void setSegmentThickness(qreal thickness);
    /// See segmentGap().
    void setSegmentGap(qreal gap);
    /// See digitGap().
    void setDigitGap(qreal gap);
    /// See scaleWithSize.
    void setScaleWithSize(bool scale);
    /// See hideLeadingZeros().
    void setHideLeadingZeros(bool hide);
    /// See alwaysShowDecimalPoints.
    void setAlwaysShowDecimalPoints(bool show);
    /// An invalid colour is taken as transparent.
    void setLitColor(const QColor& color);
    /// An invalid colour is taken as transparent.
    void setUnlitColor(const QColor& color);
    /// Kept within 0 to 1; NaN is 0.
    void setUnlitOpacity(qreal opacity);
    /// See keepAspectRatio().
    void setKeepAspectRatio(bool keep);
    /// See segmentCount().
    void setSegmentCount(int count);
    /// See slant().
    void setSlant(qreal degrees);
    /// See stretchDigits().
    void setStretchDigits(bool stretch);

Q_SIGNALS:
    /// value changed.
    void valueChanged(int value);
    /// The number shown changed (NaN to NaN is no change).
    void realValueChanged(double value);
    /// decimals changed.
    void decimalsChanged(int decimals);
    /// mode changed.
    void modeChanged(SevenSegment::SevenSegmentWidget::Mode mode);
    /// text changed: a new text, or a number written anew.
    void textChanged(const QString& text);
    /// digitCount changed.
    void digitCountChanged(int count);
    /// segmentThickness changed.
    void segmentThicknessChanged(qreal thickness);
    /// segmentGap changed.
    void segmentGapChanged(qreal gap);
    /// digitGap changed.
    void digitGapChanged(qreal gap);
    /// scaleWithSize changed.
    void scaleWithSizeChanged(bool scale);
    /// hideLeadingZeros changed.
    void hideLeadingZerosChanged(bool hide);
    /// alwaysShowDecimalPoints changed.
    void alwaysShowDecimalPointsChanged(bool show);
    /// litColor changed.
    void litColorChanged(const QColor& color);
    /// unlitColor changed.
    void unlitColorChanged(const QColor& color);
    /// unlitOpacity changed.
    void unlitOpacityChanged(qreal opacity);
    /// keepAspectRatio changed.
    void keepAspectRatioChanged(bool keep);
    /// segmentCount changed.
    void segmentCountChanged(int count);
    /// slant changed.
    void slantChanged(qreal degrees);
    /// stretchDigits changed.
    void stretchDigitsChanged(bool stretch);
    /// What was asked for (a value, real value or text, or a change of mode,
    /// decimals or digitCount that left it too long) does not fit in the
    /// cells; they show a minus sign each instead.
    void overflow();
    /// A new text has characters without a glyph, shown as blank cells:
    /// those characters, each once, in the order they first appear.
    void textRejected(const QString& characters);

protected:
    /// Paints the control in the contents rectangle.
    void paintEvent(QPaintEvent* event) override;
    /// Sizes the control to the contents rectangle.
    void resizeEvent(QResizeEvent* event) override;
    /// Follows the contents rectangle, the style sheet's box and the
    /// enabled state.
    void changeEvent(QEvent* event) override;

private:
    /// Heard after every change of the control, whoever made it.
    void ControlChanged();
    /// Tells the world what changed since last time; Overflowed: report it.
    void TakeStock(bool Overflowed);
    /// Where the digits go: the contents, or the row's box in them.
    QRect DigitsArea() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
