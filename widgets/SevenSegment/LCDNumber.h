#pragma once

#include "SevenSegment/WidgetsExport.h"

#include <QFrame>
#include <QString>

#include <memory>

namespace SevenSegment {

/// A drop-in for QLCDNumber: the same public interface (constructors,
/// properties, slots, signals, enums, the QFrame base), the same defaults and
/// what it shows for each number, string and mode, drawn by this library's
/// engine: antialiased, exact, with the unlit segments faintly visible in the
/// lit colour. A program written for QLCDNumber compiles and behaves the same
/// with the class name changed, except where QLCDNumber misleads:
///
/// - What does not fit is never left half shown: where QLCDNumber keeps the
///   previous reading (a number too large) or a cut one (a string too long,
///   or a number after digitCount shrinks), every cell shows a minus sign
///   and overflow() is emitted, also for a too long string and for a change
///   of digitCount or smallDecimalPoint that leaves the request too long.
/// - NaN shows a minus sign in every cell ("no reading", no overflow); the
///   infinities are an overflow. QLCDNumber writes "nan" and "inf" with the
///   letters it has: " A " and "  F".
/// - INT_MIN reads "-2147483648" (QLCDNumber writes two minus signs), and
///   intValue() of a value beyond int is the nearest end of int's range,
///   and 0 for NaN (QLCDNumber's is undefined).
/// - The characters QLCDNumber has no segments for (G I J n t _ and the
///   degree sign U+00B0) show their glyphs here, where QLCDNumber shows a
///   blank; every character QLCDNumber shows looks the same ('\'' is the
///   degree sign, 'g' a 9, 'c' a C).
/// - A ':' and a point that takes a cell of its own are drawn narrow (a
///   colon between the digits, a point beside the digit before it); the
///   cells count as QLCDNumber counts them, so the same strings fit.
/// - digitCount 0 shows nothing (QLCDNumber crashes).
/// - Screen readers read what the cells show ("12:30"), not value().
///
/// The segments follow the palette as QLCDNumber's do: WindowText (a style
/// sheet's color, a dark theme), the disabled group's when disabled; unlit
/// segments in the same colour at unlitOpacity. segmentStyle chooses the
/// look: Filled (the default, as QLCDNumber's) the engine's hexagons, Flat
/// the hexagons joined without the gap between segments, Outline each
/// segment's outline. The digits keep their proportions, as large as fit and
/// centred in the frame's contents, as QLCDNumber's are.
class SEVSEG_WIDGETS_EXPORT LCDNumber : public QFrame {
    Q_OBJECT
    /// Whether a '.' lights the point beside the digit before it, taking no
    /// cell of its own (QLCDNumber's small decimal point).
    Q_PROPERTY(bool smallDecimalPoint READ smallDecimalPoint WRITE setSmallDecimalPoint)
    /// Cells, 0 to 99.
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount)
    /// How numbers are written.
    Q_PROPERTY(Mode mode READ mode WRITE setMode)
    /// The look of the segments.
    Q_PROPERTY(SegmentStyle segmentStyle READ segmentStyle WRITE setSegmentStyle)
    /// The value last displayed.
    Q_PROPERTY(double value READ value WRITE display)
    /// The value last displayed, rounded.
    Q_PROPERTY(int intValue READ intValue WRITE display)
    /// How strongly unlit segments show, 0 to 1.
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    /// Segments of every cell: 7, 14 or 16.
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount NOTIFY segmentCountChanged)
    /// How far the digits lean, in degrees.
    Q_PROPERTY(qreal slant READ slant WRITE setSlant NOTIFY slantChanged)

public:
    /// Five cells showing 0, with parent as its parent widget.
    explicit LCDNumber(QWidget* parent = nullptr);
    /// numDigits cells (at most 99) showing 0, with parent as its parent widget.
    explicit LCDNumber(uint numDigits, QWidget* parent = nullptr);
    ~LCDNumber() override;

    /// How numbers are written, as QLCDNumber's. Any int converts to it (a
    /// value a program casts, or a property set from a QVariant, may carry
    /// any number): setMode keeps the low two bits, as QLCDNumber does.
    enum Mode : int {
        Hex, ///< hexadecimal
        Dec, ///< decimal, the default
        Oct, ///< octal
        Bin, ///< binary
    };
    Q_ENUM(Mode)
    /// The look of the segments, as QLCDNumber's; any int converts to it,
    /// and setSegmentStyle takes one outside the three as Flat.
    enum SegmentStyle : int {
        Outline, ///< each segment's outline
        Filled,  ///< filled segments, the default
        Flat,    ///< filled segments without the gap between them
    };
    Q_ENUM(SegmentStyle)

    /// Whether a '.' takes no cell of its own; false by default.
    bool smallDecimalPoint() const;
    /// Cells; 5 by default.
    int digitCount() const;
    /// 0 to 99; anything else is refused with a warning
    /// (sevensegment.widgets). What was displayed is shown again in the new
    /// cells, or an overflow.
    void setDigitCount(int nDigits);

    /// Whether num would not fit, written as display(num) would write it
    /// now; NaN always fits, the infinities never.
    bool checkOverflow(double num) const;
    /// See checkOverflow(double).
    bool checkOverflow(int num) const;

    /// Dec by default.
    Mode mode() const;
    /// Shows value() in the new mode (also when it is the same one). As
    /// QLCDNumber, only the low two bits of a value outside the enum count.
    void setMode(Mode);

    /// Filled by default.
    SegmentStyle segmentStyle() const;
    /// A value outside the enum is Flat, as QLCDNumber takes it.
    void setSegmentStyle(SegmentStyle);

    /// The number last displayed; for a string, the number it reads as
    /// (QString::toDouble), else 0.
    double value() const;
    /// value() rounded half away from zero; beyond int the nearest end of
    /// int's range, NaN 0.
    int intValue() const;

    /// How strongly unlit segments show, 0 to 1 (0.1 by default).
    qreal unlitOpacity() const;
    /// Segments of every cell, as SevenSegmentWidget's: 7 (the default, as
    /// QLCDNumber's), 14 or 16, which show every printable ASCII character;
    /// 14 or 15 is 14, 16 or more 16, anything else 7.
    int segmentCount() const;
    /// How far the digits lean, in degrees, as SevenSegmentWidget's: 0 (the
    /// default) upright, kept within ±30; NaN is ignored. The lean is taken
    /// from the width the digits have, and the size hint grows by it.
    qreal slant() const;

    /// What the cells show, as assistive technology reads it: "12:30",
    /// "2.675", "-----" for an overflow; blank cells at either end left out.
    QString shownText() const;

    /// QLCDNumber's: 10 + 9 pixels a cell wide (a cell more without
    /// smallDecimalPoint), 23 high, whatever the frame.
    QSize sizeHint() const override;

public Q_SLOTS:
    /// Shows the string; see the class for the characters.
    void display(const QString& str);
    /// Shows num, written in mode().
    void display(int num);
    /// Shows num: in decimal with as many significant digits as fit (as
    /// QString::number(num, 'g', precision) writes it, exponents included),
    /// in the other modes its integer part.
    void display(double num);
    /// setMode(Hex).
    void setHexMode();
    /// setMode(Dec).
    void setDecMode();
    /// setMode(Oct).
    void setOctMode();
    /// setMode(Bin).
    void setBinMode();
    /// See smallDecimalPoint().
    void setSmallDecimalPoint(bool);
    /// Kept within 0 to 1; NaN is 0.
    void setUnlitOpacity(qreal opacity);
    /// See segmentCount().
    void setSegmentCount(int count);
    /// See slant().
    void setSlant(qreal degrees);

Q_SIGNALS:
    /// What was asked for does not fit in the cells (they show a minus sign
    /// each instead).
    void overflow();
    /// unlitOpacity changed.
    void unlitOpacityChanged(qreal opacity);
    /// segmentCount changed.
    void segmentCountChanged(int count);
    /// slant changed.
    void slantChanged(qreal degrees);

protected:
    /// QFrame's events.
    bool event(QEvent* e) override;
    /// The frame, then the digits in the contents.
    void paintEvent(QPaintEvent*) override;
    /// Lays the digits out again.
    void resizeEvent(QResizeEvent*) override;
    /// Follows the palette, the enabled state and the frame.
    void changeEvent(QEvent*) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
