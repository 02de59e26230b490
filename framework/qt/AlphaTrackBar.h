#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/qt/WidgetControl.h"

#include <QWidget>

#include <cstdint>

namespace fw::qt {

/// The widget of a TAlphaTrackBar: a horizontal track showing an alpha ramp,
/// from transparent to opaque black over a checkerboard, and a thumb. The
/// mouse (press and drag) and the keys (arrows 0.01, Page Up/Down 0.1, Home,
/// End) move the thumb.
class SEVSEG_QT_EXPORT TAlphaTrackWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TAlphaTrackWidget(QWidget* AParent = nullptr);

    static constexpr int ThumbWidth = 10;

    float Value() const { return FValue; }
    /// Sets the value quietly, for the control's own setter.
    void SetValue(float AValue);

    /// Where the thumb's centre stands for a value, and the value under an x;
    /// the track runs from half a thumb in from each end.
    double ThumbCenter(float AValue) const;
    float ValueAt(double X) const;

    QSize sizeHint() const override { return {100, 20}; }

signals:
    /// The user moved the thumb; not raised by SetValue.
    void ValueEdited(float Value);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Edit(float AValue);

    float FValue = 0;
    bool FDragging = false;
};

enum class TOrientation : std::uint8_t { Horizontal, Vertical };

/// A track bar for an opacity: Value runs from 0 to 1; each change raises
/// OnChange.
class SEVSEG_QT_EXPORT TAlphaTrackBar : public TWidgetControl {
public:
    explicit TAlphaTrackBar(TComponent* AOwner);

    float Min() const { return 0; }
    float Max() const { return 1; }

    /// Kept within 0…1 (NaN becomes 0).
    float Value() const { return FValue; }
    void SetValue(float Value);

    /// Stored and read back; the track is always drawn horizontally.
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation Value) { FOrientation = Value; }

    TNotifyEvent OnChange;

    TAlphaTrackWidget* Track() const;

private:
    float FValue = 0;
    TOrientation FOrientation = TOrientation::Horizontal;
};

} // namespace fw::qt
