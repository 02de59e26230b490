#pragma once

#include "SevenSegment/WidgetsExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace SevenSegment {

/// A row of seven-segment digits showing a signed integer, as a Qt widget: it
/// lives in layouts, speaks properties and signals, takes style sheets
/// (qproperty-litColor: #ff2020;) and is read by assistive technology as the
/// text its digits show.
///
/// The widget owns one TSevSeg and paints it at the widget's own size, so a
/// layout that stretches the widget stretches the digits. Every segment is
/// always drawn: lit ones in litColor, unlit ones in unlitColor at
/// unlitOpacity, so the faint image of an 8 stays visible behind each digit.
/// The background is transparent unless autoFillBackground or a style sheet
/// says otherwise.
///
/// Size hints: a digit cell is legible at half as wide as it is high, so the
/// preferred size is 80 pixels high with cells 40 wide, and the minimum 24
/// high with cells 12 wide, each plus digitGap between cells. With
/// keepAspectRatio the height follows the width in those proportions.
///
/// Each property's NOTIFY signal fires once for a real change of the stored
/// value and never for a value the control takes as the same (lengths within
/// 1e-4, a clamp that lands on the stored value); this holds as well for
/// changes made through control().
class SEVSEG_WIDGETS_EXPORT SevenSegmentWidget : public QWidget {
    Q_OBJECT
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

public:
    explicit SevenSegmentWidget(QWidget* parent = nullptr);
    ~SevenSegmentWidget() override;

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
    QColor litColor() const;
    QColor unlitColor() const;
    /// How strongly unlit segments show, 0 to 1 (kept within that range).
    qreal unlitOpacity() const;
    bool keepAspectRatio() const;

    /// The text the digits show, blank cells left out: "007", or "7" with
    /// hideLeadingZeros; what assistive technology reads. Of more than 4096
    /// leading zeros only 4096 are spelled out.
    QString shownText() const;

    /// The control underneath, for the exact control interface. Its position
    /// is not used and its size follows the widget's.
    TSevSeg& control();
    const TSevSeg& control() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public Q_SLOTS:
    void setValue(int value);
    void setDigitCount(int count);
    void setSegmentThickness(qreal thickness);
    void setSegmentGap(qreal gap);
    void setDigitGap(qreal gap);
    void setHideLeadingZeros(bool hide);
    /// An invalid colour is taken as transparent.
    void setLitColor(const QColor& color);
    void setUnlitColor(const QColor& color);
    void setUnlitOpacity(qreal opacity);
    void setKeepAspectRatio(bool keep);

Q_SIGNALS:
    void valueChanged(int value);
    void digitCountChanged(int count);
    void segmentThicknessChanged(qreal thickness);
    void segmentGapChanged(qreal gap);
    void digitGapChanged(qreal gap);
    void hideLeadingZerosChanged(bool hide);
    void litColorChanged(const QColor& color);
    void unlitColorChanged(const QColor& color);
    void unlitOpacityChanged(qreal opacity);
    void keepAspectRatioChanged(bool keep);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Heard after every change of the control, whoever made it.
    void ControlChanged();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
