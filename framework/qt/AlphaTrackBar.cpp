/*
 * Draws a horizontal opacity slider and keeps two copies of its value in step: the widget's, which
 * is painted and edited, and the control's, which the program reads. User input runs from the
 * mouse and key handlers through Edit, whose ValueEdited signal updates the control's copy and
 * raises OnChange. A value set by the program goes the other way, from TAlphaTrackBar::SetValue
 * into the widget's SetValue, which emits nothing, so it does not come back as a user's edit.
 */
#include "SevenSegment/framework/qt/AlphaTrackBar.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SevenSegment::fw::qt {

namespace {

float ClampUnit(float V) {
    // Negated because comparisons with NaN are false: a plain V < 0 would let NaN through, and a
    // stored NaN, unequal even to itself, would defeat the "unchanged" tests in the setters.
    if (!(V >= 0)) return 0; // NaN included
    return std::min(V, 1.0f);
}

constexpr int Half = TAlphaTrackWidget::ThumbWidth / 2;
constexpr int Checker = 4;

} // namespace

TAlphaTrackWidget::TAlphaTrackWidget(QWidget* AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TAlphaTrackWidget::SetValue(float AValue) {
    AValue = ClampUnit(AValue);
    if (AValue == FValue) return;
    FValue = AValue;
    update();
}

// The track is inset by half a thumb so that the thumb fits at both ends: at width 100 the span is
// 90, and 0.5 stands at 5 + 45 = 50.
double TAlphaTrackWidget::ThumbCenter(float AValue) const {
    return Half + double(AValue) * std::max(0, width() - 2 * Half);
}

float TAlphaTrackWidget::ValueAt(double X) const {
    const int Span = width() - 2 * Half;
    // A widget no wider than the thumb has no span to divide by.
    if (Span <= 0) return 0;
    return ClampUnit(static_cast<float>((X - Half) / Span));
}

// The path for user input. A drag beyond an end clamps to the same value again and so emits
// nothing more, and FValue is stored before the signal so that a slot reading Value() gets the new
// one.
void TAlphaTrackWidget::Edit(float AValue) {
    AValue = ClampUnit(AValue);
    if (AValue == FValue) return;
    FValue = AValue;
    update();
    emit ValueEdited(FValue);
}

void TAlphaTrackWidget::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const int BandHeight = std::max(4, height() - 10);
    const QRect Track(Half, (height() - BandHeight) / 2, std::max(0, width() - 2 * Half),
                      BandHeight);

    // The checkerboard shows through where the ramp is transparent.
    Painter.save();
    // Tiles at the right and bottom may overhang: a track 90 wide takes 23 tiles of 4, which is 92
    // pixels.
    Painter.setClipRect(Track);
    for (int Y = Track.top(); Y <= Track.bottom(); Y += Checker)
        for (int X = Track.left(); X <= Track.right(); X += Checker) {
            const bool Dark = ((X - Track.left()) / Checker + (Y - Track.top()) / Checker) % 2;
            Painter.fillRect(QRect(X, Y, Checker, Checker),
                             Dark ? QColor(0xC8, 0xC8, 0xC8) : QColor(Qt::white));
        }
    Painter.restore();
    // QRect::right() is the last pixel inside, so the ramp ends one further on.
    QLinearGradient Ramp(Track.left(), 0, Track.right() + 1, 0);
    Ramp.setColorAt(0, QColor(0, 0, 0, 0));
    Ramp.setColorAt(1, QColor(0, 0, 0, 255));
    Painter.fillRect(Track, Ramp);
    Painter.setPen(palette().color(QPalette::Mid));
    Painter.drawRect(Track.adjusted(0, 0, -1, -1));

    Painter.setRenderHint(QPainter::Antialiasing);
    const double Center = ThumbCenter(FValue);
    // The half-pixel inset puts the one-pixel outline on whole pixels: a centre of 50 gives 45.5
    // to 54.5, which the pen widens to 45 to 55.
    const QRectF Thumb(Center - Half + 0.5, 0.5, 2 * Half - 1, height() - 1);
    QLinearGradient Face(0, 0, 0, height());
    Face.setColorAt(0, palette().color(QPalette::Button).lighter(110));
    Face.setColorAt(1, palette().color(QPalette::Button).darker(105));
    Painter.setBrush(Face);
    Painter.setPen(hasFocus() ? palette().color(QPalette::Highlight)
                              : palette().color(QPalette::Dark));
    Painter.drawRoundedRect(Thumb, 2, 2);
}

void TAlphaTrackWidget::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
    FDragging = true;
    Edit(ValueAt(Event->position().x()));
}

void TAlphaTrackWidget::mouseMoveEvent(QMouseEvent* Event) {
    if (!FDragging) return QWidget::mouseMoveEvent(Event);
    Edit(ValueAt(Event->position().x()));
}

void TAlphaTrackWidget::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(Event);
    FDragging = false;
}

void TAlphaTrackWidget::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        Edit(FValue - 0.01f);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        Edit(FValue + 0.01f);
        break;
    case Qt::Key_PageDown:
        Edit(FValue - 0.1f);
        break;
    case Qt::Key_PageUp:
        Edit(FValue + 0.1f);
        break;
    case Qt::Key_Home:
        Edit(0);
        break;
    case Qt::Key_End:
        Edit(1);
        break;
    default:
        QWidget::keyPressEvent(Event);
        return;
    }
}

TAlphaTrackBar::TAlphaTrackBar(TComponent* AOwner) : TWidgetControl(AOwner, new TAlphaTrackWidget) {
    SetSize(100, 20);
    QObject::connect(Track(), &TAlphaTrackWidget::ValueEdited, Context(), [this](float Value) {
        FValue = Value;
        FromQt([this] { OnChange(this); });
    });
}

TAlphaTrackWidget* TAlphaTrackBar::Track() const {
    return static_cast<TAlphaTrackWidget*>(Widget());
}

void TAlphaTrackBar::SetValue(float Value) {
    Value = ClampUnit(Value);
    if (Value == FValue) return;
    FValue = Value;
    // The widget follows before OnChange runs, so a handler finds both copies equal.
    if (Widget()) Track()->SetValue(Value);
    Repaint();
    if (!Loading()) OnChange(this);
}

} // namespace SevenSegment::fw::qt
