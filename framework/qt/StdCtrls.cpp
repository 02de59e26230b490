/*
 * Wraps four Qt widgets as controls that keep their own copy of the text or check state. A setter
 * stores the value first and then passes it to the widget if there still is one, so the getters
 * work without it. User actions come back through Qt signals, which update the copy or raise an
 * event by way of FromQt.
 */
#include "SevenSegment/framework/qt/StdCtrls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SevenSegment::fw::qt {

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString ToQString(const std::string& Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

// --- TButton ----------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWidgetControl(AOwner, new QPushButton) {
    SetSize(80, 22);
    // With Context() as the receiver, Qt drops the connection when that object is destroyed, and
    // the lambda cannot run on a dead control.
    QObject::connect(Button(), &QPushButton::clicked, Context(),
                     [this] { FromQt([this] { Click(); }); });
}

QPushButton* TButton::Button() const {
    return static_cast<QPushButton*>(Widget());
}

void TButton::SetText(std::string Value) {
    FText = std::move(Value);
    if (Widget()) Button()->setText(ToQString(FText));
}

// --- TLabel -----------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TWidgetControl(AOwner, new QLabel) {
    // A caption lets the mouse through to whatever lies beneath it.
    HitTest = false;
    Label()->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetSize(120, 17);
    Label()->setWordWrap(true);
}

QLabel* TLabel::Label() const {
    return static_cast<QLabel*>(Widget());
}

void TLabel::SetText(std::string Value) {
    FText = std::move(Value);
    if (Widget()) Label()->setText(ToQString(FText));
}

// --- TCheckBox --------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWidgetControl(AOwner, new QCheckBox) {
    SetSize(120, 19);
    // clicked, not toggled: only the user's own changes come this way.
    QObject::connect(CheckBox(), &QCheckBox::clicked, Context(), [this](bool Checked) {
        // Stored before the event is raised, so a handler that asks IsChecked() sees the new
        // state.
        FIsChecked = Checked;
        FromQt([this] { OnChange(this); });
    });
}

QCheckBox* TCheckBox::CheckBox() const {
    return static_cast<QCheckBox*>(Widget());
}

void TCheckBox::SetText(std::string Value) {
    FText = std::move(Value);
    if (Widget()) CheckBox()->setText(ToQString(FText));
}

void TCheckBox::SetIsChecked(bool Value) {
    if (Value == FIsChecked) return;
    FIsChecked = Value;
    // setChecked does not emit clicked, so the change raises OnChange once, from the line below.
    if (Widget()) CheckBox()->setChecked(Value);
    if (!Loading()) OnChange(this);
}

// --- TEdit ------------------------------------------------------------------

void TTextSettings::SetHorzAlign(TTextAlign Value) {
    if (Value == FHorzAlign) return;
    FHorzAlign = Value;
    FEdit.ApplyAlignment();
}

TEdit::TEdit(TComponent* AOwner) : TWidgetControl(AOwner, new QLineEdit) {
    SetSize(100, 22);
    // FTextSettings is a member and already built here, so its initial Leading can be applied.
    ApplyAlignment();
    // textChanged fires for typing and for setText alike, which keeps FText equal to what the box
    // holds.
    QObject::connect(LineEdit(), &QLineEdit::textChanged, Context(),
                     [this](const QString& Text) { FText = Text.toStdString(); });
}

QLineEdit* TEdit::LineEdit() const {
    return static_cast<QLineEdit*>(Widget());
}

void TEdit::SetText(std::string Value) {
    FText = std::move(Value);
    if (Widget()) LineEdit()->setText(ToQString(FText));
}

void TEdit::ApplyAlignment() {
    if (!Widget()) return;
    // Leading stays on the left; the two tests below replace it for Center and Trailing.
    Qt::Alignment Horizontal = Qt::AlignLeft;
    if (FTextSettings.HorzAlign() == TTextAlign::Center) Horizontal = Qt::AlignHCenter;
    if (FTextSettings.HorzAlign() == TTextAlign::Trailing) Horizontal = Qt::AlignRight;
    LineEdit()->setAlignment(Horizontal | Qt::AlignVCenter);
}

} // namespace SevenSegment::fw::qt
