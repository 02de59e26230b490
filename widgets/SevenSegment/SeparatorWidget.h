#pragma once

#include "SevenSegment/WidgetsExport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace SevenSegment {

/// The colon (two dots) or point (one dot) between groups of digits, lit or
/// unlit, as a Qt widget; with blinkInterval it blinks by itself, as the colon
/// of a clock does. Dots are squares as wide as the widget's contents
/// rectangle (a style sheet's border and padding and setContentsMargins keep
/// them off the edges), one at the bottom and, with two, one at the top: give
/// it a height of at least twice its width. Lit dots are drawn in litColor,
/// the palette's WindowText until set (a style sheet's color, a dark theme);
/// unlit dots in unlitColor (litColor until set) at unlitOpacity; a disabled
/// widget draws lit dots in the palette's disabled WindowText colour. Transparent background unless
/// autoFillBackground or a style sheet says otherwise. Assistive technology reads it as ":" or ".",
/// checked while lit.
///
/// Size hints: 12 wide (the dots' side beside digits 80 high) and 48 high;
/// at least 4 by 8. With scaleWithSize (the default) the preferred width
/// follows the height, 12 per 80, so in a row that a layout makes taller the
/// dots grow with the digits' strokes.
class SEVSEG_WIDGETS_EXPORT SeparatorWidget : public QWidget {
    Q_OBJECT
    /// 1: a point; 2: a colon.
    Q_PROPERTY(int dotCount READ dotCount WRITE setDotCount NOTIFY dotCountChanged)
    /// Whether the dots are lit.
    Q_PROPERTY(bool lit READ isLit WRITE setLit NOTIFY litChanged)
    /// Colour of lit dots; the palette's WindowText until set.
    Q_PROPERTY(
        QColor litColor READ litColor WRITE setLitColor RESET resetLitColor NOTIFY litColorChanged)
    /// Colour of unlit dots; litColor until set.
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor RESET resetUnlitColor NOTIFY
                   unlitColorChanged)
    /// How strongly unlit dots show, 0 to 1.
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    /// Milliseconds between toggles of lit; 0 keeps it steady.
    Q_PROPERTY(
        int blinkInterval READ blinkInterval WRITE setBlinkInterval NOTIFY blinkIntervalChanged)
    /// The preferred width follows the height (default on).
    Q_PROPERTY(
        bool scaleWithSize READ scaleWithSize WRITE setScaleWithSize NOTIFY scaleWithSizeChanged)

public:
    /// A lit colon, with parent as its parent widget.
    explicit SeparatorWidget(QWidget* parent = nullptr);
    ~SeparatorWidget() override;

    /// 1 or 2; 0 becomes 1 and anything above 2 becomes 2.
    int dotCount() const;
    /// Whether the dots are lit.
    bool isLit() const;
    /// Colour of lit dots: the palette's WindowText until set.
    QColor litColor() const;
    /// Colour of unlit dots, drawn at unlitOpacity: litColor until set.
    QColor unlitColor() const;
    /// litColor follows the palette again.
    void resetLitColor();
    /// unlitColor follows litColor again.
    void resetUnlitColor();
    /// How strongly unlit dots show, 0 to 1.
    qreal unlitOpacity() const;
    /// Milliseconds between toggles of lit; 0 (the default) keeps it steady.
    /// A negative interval counts as 0.
    int blinkInterval() const;
    /// The preferred width follows the height (on by default).
    bool scaleWithSize() const;

    /// The control underneath; its size follows the contents rectangle.
    TSeparator& control();
    /// See control().
    const TSeparator& control() const;

    /// 12 by 48, the width following the height with scaleWithSize.
    QSize sizeHint() const override;
    /// 4 by 8.
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    /// See dotCount().
    void setDotCount(int count);
    /// See isLit().
    void setLit(bool lit);
    /// Lights unlit dots and puts out lit ones.
    void toggle();
    /// An invalid colour is taken as transparent.
    void setLitColor(const QColor& color);
    /// An invalid colour is taken as transparent.
    void setUnlitColor(const QColor& color);
    /// Kept within 0 to 1; NaN is 0.
    void setUnlitOpacity(qreal opacity);
    /// See blinkInterval().
    void setBlinkInterval(int milliseconds);
    /// See scaleWithSize.
    void setScaleWithSize(bool scale);

Q_SIGNALS:
    /// dotCount changed.
    void dotCountChanged(int count);
    /// lit changed.
    void litChanged(bool lit);
    /// litColor changed.
    void litColorChanged(const QColor& color);
    /// unlitColor changed.
    void unlitColorChanged(const QColor& color);
    /// unlitOpacity changed.
    void unlitOpacityChanged(qreal opacity);
    /// blinkInterval changed.
    void blinkIntervalChanged(int milliseconds);
    /// scaleWithSize changed.
    void scaleWithSizeChanged(bool scale);

protected:
    /// Paints the dots in the contents rectangle.
    void paintEvent(QPaintEvent* event) override;
    /// Sizes the control to the contents rectangle.
    void resizeEvent(QResizeEvent* event) override;
    /// Follows the contents rectangle, the style sheet's box and the
    /// enabled state.
    void changeEvent(QEvent* event) override;

private:
    /// Heard after every change of the control, whoever made it.
    void ControlChanged();
    /// Tells the world what changed since last time.
    void TakeStock();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
