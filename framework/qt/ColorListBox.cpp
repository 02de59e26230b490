#include "SevenSegment/framework/qt/ColorListBox.h"

#include "SevenSegment/framework/core/NamedColors.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace SevenSegment::fw::qt {

namespace {

QColor ToQColor(TAlphaColor C) {
    return QColor::fromRgba(C);
}

// A small square of the colour in a thin dark frame, so that white shows too.
QIcon Swatch(TAlphaColor Color) {
    QPixmap Pixmap(16, 16);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.fillRect(QRect(1, 1, 14, 14), ToQColor(Color));
    Painter.setPen(QColor(0x60, 0x60, 0x60));
    // A one-pixel pen covers one pixel more than the rectangle's size, so 13 here frames the
    // 14-pixel fill exactly.
    Painter.drawRect(QRect(1, 1, 13, 13));
    return QIcon(Pixmap);
}

} // namespace

TColorListBox::TColorListBox(TComponent* AOwner) : TWidgetControl(AOwner, new QListWidget) {
    SetSize(200, 200);
    QListWidget* List = ListWidget();
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setUniformItemSizes(true);
    List->setIconSize(QSize(16, 16));
    for (const TNamedColor& Entry : NamedColors()) {
        auto* Item = new QListWidgetItem(
            Swatch(Entry.Color),
            QString::fromUtf8(Entry.Name.data(), static_cast<qsizetype>(Entry.Name.size())));
        Item->setData(Qt::UserRole, QVariant::fromValue<quint32>(Entry.Color));
        List->addItem(Item);
    }
    QObject::connect(List, &QListWidget::itemSelectionChanged, Context(),
                     [this] { SelectionChangedByUser(); });
}

QListWidget* TColorListBox::ListWidget() const {
    return static_cast<QListWidget*>(Widget());
}

int TColorListBox::Count() const {
    return static_cast<int>(NamedColors().size());
}

TAlphaColor TColorListBox::Color() const {
    // Cast to an unsigned index, -1 would point far beyond the table.
    if (FItemIndex < 0) return 0;
    return NamedColors()[static_cast<std::size_t>(FItemIndex)].Color;
}

void TColorListBox::SetItemIndex(int Value) {
    // Folded to -1 before the comparison, so an index out of range changes nothing when no entry
    // is selected.
    if (Value < 0 || Value >= Count()) Value = -1;
    if (Value == FItemIndex) return;
    FItemIndex = Value;
    if (QListWidget* List = ListWidget()) {
        // Mutes the list's own signals while the row changes: SelectionChangedByUser is not
        // entered, and other slots connected to the list hear nothing of a change made here.
        const QSignalBlocker Quiet(List);
        if (Value < 0) {
            List->clearSelection();
            List->setCurrentRow(-1);
        } else {
            List->setCurrentRow(Value);
            List->scrollToItem(List->item(Value));
        }
    }
    if (!Loading()) OnChange(this);
}

void TColorListBox::SetColor(TAlphaColor Value) {
    const auto Colors = NamedColors();
    int Index = -1;
    // Stops at the first match; without one Index stays -1 and the selection is cleared.
    for (std::size_t I = 0; I < Colors.size() && Index < 0; ++I)
        if (Colors[I].Color == Value) Index = static_cast<int>(I);
    SetItemIndex(Index);
}

void TColorListBox::SelectionChangedByUser() {
    QListWidget* List = ListWidget();
    if (!List) return;
    const QList<QListWidgetItem*> Selected = List->selectedItems();
    const int Index = Selected.isEmpty() ? -1 : List->row(Selected.front());
    if (Index == FItemIndex) return;
    // Stored before the handler runs, so Color() already gives the new colour there.
    FItemIndex = Index;
    FromQt([this] { OnChange(this); });
}

} // namespace SevenSegment::fw::qt
