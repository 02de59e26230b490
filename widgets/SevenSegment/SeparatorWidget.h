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
/// it a height of at least twice its width. Unlit dots are drawn in unlitColor
/// at unlitOpacity; a disabled widget draws lit dots in the palette's disabled
/// WindowText colour. Transparent background unless autoFillBackground or a
/// style sheet says otherwise. Assistive technology reads it as ":" or ".",
/// checked while lit.
///
/// Size hints: 12 wide (the dots' side beside digits 80 high) and 48 high;
/// at least 4 by 8. With scaleWithSize (the default) the preferred width
/// follows the height, 12 per 80, so in a row that a layout makes taller the
/// dots grow with the digits' strokes.
class SEVSEG_WIDGETS_EXPORT SeparatorWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int dotCount READ dotCount WRITE setDotCount NOTIFY dotCountChanged)
    Q_PROPERTY(bool lit READ isLit WRITE setLit NOTIFY litChanged)
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor NOTIFY litColorChanged)
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor NOTIFY unlitColorChanged)
    Q_PROPERTY(
        qreal unlitOpacity READ unlitOpacity WRITE setUnlitOpacity NOTIFY unlitOpacityChanged)
    Q_PROPERTY(
        int blinkInterval READ blinkInterval WRITE setBlinkInterval NOTIFY blinkIntervalChanged)
    Q_PROPERTY(
        bool scaleWithSize READ scaleWithSize WRITE setScaleWithSize NOTIFY scaleWithSizeChanged)

public:
    explicit SeparatorWidget(QWidget* parent = nullptr);
    ~SeparatorWidget() override;

    /// 1 or 2; 0 becomes 1 and anything above 2 becomes 2.
    int dotCount() const;
    bool isLit() const;
    QColor litColor() const;
    QColor unlitColor() const;
    qreal unlitOpacity() const;
    /// Milliseconds between toggles of lit; 0 (the default) keeps it steady.
    /// A negative interval counts as 0.
    int blinkInterval() const;
    /// The preferred width follows the height (on by default).
    bool scaleWithSize() const;

    TSeparator& control();
    const TSeparator& control() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void setDotCount(int count);
    void setLit(bool lit);
    void toggle();
    void setLitColor(const QColor& color);
    void setUnlitColor(const QColor& color);
    void setUnlitOpacity(qreal opacity);
    void setBlinkInterval(int milliseconds);
    /// See scaleWithSize.
    void setScaleWithSize(bool scale);

Q_SIGNALS:
    void dotCountChanged(int count);
    void litChanged(bool lit);
    void litColorChanged(const QColor& color);
    void unlitColorChanged(const QColor& color);
    void unlitOpacityChanged(qreal opacity);
    void blinkIntervalChanged(int milliseconds);
    /// scaleWithSize changed.
    void scaleWithSizeChanged(bool scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Follows the contents rectangle, the style sheet's box and the
    /// enabled state.
    void changeEvent(QEvent* event) override;

private:
    /// Heard after every change of the control, whoever made it.
    void ControlChanged();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment
