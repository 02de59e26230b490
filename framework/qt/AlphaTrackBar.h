#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/qt/WidgetControl.h"

#include <QWidget>

#include <cstdint>

namespace SevenSegment::fw::qt {

/// The widget of a TAlphaTrackBar: a horizontal track showing an alpha ramp,
/// from transparent to opaque black over a checkerboard, and a thumb. The
/// mouse (press and drag) and the keys (arrows 0.01, Page Up/Down 0.1, Home,
/// End) move the thumb.
///
/// \code
/// fw::qt::TAlphaTrackWidget* Track = Bar->Track();
/// QObject::connect(Track, &fw::qt::TAlphaTrackWidget::ValueEdited,
///                  [](float V) { std::printf("%.2f\n", V); });
/// \endcode
class SEVSEG_QT_EXPORT TAlphaTrackWidget final : public QWidget {
    Q_OBJECT

public:
    /// A track at value 0.
    explicit TAlphaTrackWidget(QWidget* AParent = nullptr);

    /// The thumb's width in pixels.
    static constexpr int ThumbWidth = 10;

    /// The thumb's value, 0 to 1.
    float Value() const { return FValue; }
    /// Sets the value quietly, for the control's own setter.
    void SetValue(float AValue);

    /// Where the thumb's centre stands for a value, and the value under an x;
    /// the track runs from half a thumb in from each end.
    double ThumbCenter(float AValue) const;
    /// The value under widget x X, kept within 0…1.
    float ValueAt(double X) const;

    /// 100 × 20 pixels.
    QSize sizeHint() const override { return {100, 20}; }

signals:
    /// The user moved the thumb; not raised by SetValue.
    void ValueEdited(float Value);

protected:
    /// Draws the ramp, the checkerboard and the thumb.
    void paintEvent(QPaintEvent* Event) override;
    /// \name The mouse and the keys move the thumb
    ///@{

    /// Moves the thumb and raises ValueEdited when the value changes.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    ///@}

private:
    void Edit(float AValue);

    float FValue = 0;
    bool FDragging = false;
};

/// Which way a track bar runs.
enum class TOrientation : std::uint8_t {
    Horizontal, ///< Left to right.
    Vertical    ///< Top to bottom (stored only).
};

/// A track bar for an opacity: Value runs from 0 to 1; each change raises
/// OnChange.
///
/// \code
/// auto* Bar = new fw::qt::TAlphaTrackBar(Form);
/// Bar->OnChange = [Digits, Bar](fw::TObject*) { Digits->SetOpacity(Bar->Value()); };
/// \endcode
class SEVSEG_QT_EXPORT TAlphaTrackBar : public TWidgetControl {
public:
    /// A track bar at value 0, owned by AOwner.
    explicit TAlphaTrackBar(TComponent* AOwner);

    float Min() const { return 0; } ///< Always 0.
    float Max() const { return 1; } ///< Always 1.

    ///@{
    /// Kept within 0…1 (NaN becomes 0).
    float Value() const { return FValue; }
    void SetValue(float Value);
    ///@}

    ///@{
    /// Stored and read back; the track is always drawn horizontally.
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation Value) { FOrientation = Value; }
    ///@}

    /// A change of Value, by the user or by SetValue (not while a form is read).
    TNotifyEvent OnChange;

    /// The Qt widget.
    TAlphaTrackWidget* Track() const;

private:
    float FValue = 0;
    TOrientation FOrientation = TOrientation::Horizontal;
};

} // namespace SevenSegment::fw::qt
