#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Types.h"
#include "SevenSegment/framework/qt/WidgetControl.h"

class QListWidget;

namespace SevenSegment::fw::qt {

/// A list of the framework's named colours, one entry per colour with its
/// swatch and its name. Color is the selected entry's colour, 0 (transparent)
/// while none is selected; each change of the selection raises OnChange.
///
/// \code
/// auto* Colors = new fw::qt::TColorListBox(Form);
/// Colors->SetColor(fw::claLime);
/// Colors->OnChange = [Digits, Colors](fw::TObject*) { Digits->SetColorOn(Colors->Color()); };
/// \endcode
class SEVSEG_QT_EXPORT TColorListBox : public TWidgetControl {
public:
    /// A list of every named colour, none selected, owned by AOwner.
    explicit TColorListBox(TComponent* AOwner);

    /// The number of entries: one per named colour.
    int Count() const;

    ///@{
    /// The selected entry, -1 for none; a value out of range selects none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    ///@}

    /// The selected entry's colour, 0 while none is selected.
    TAlphaColor Color() const;
    /// Selects the first entry of that colour, or none when no entry has it.
    void SetColor(TAlphaColor Value);

    /// A change of the selection, by the user or by a setter.
    TNotifyEvent OnChange;

    /// The Qt widget.
    QListWidget* ListWidget() const;

private:
    void SelectionChangedByUser();

    int FItemIndex = -1;
};

} // namespace SevenSegment::fw::qt
