#pragma once

namespace fw::qt {

// Makes the standard classes known to form descriptions: TForm, TButton,
// TEdit, TCheckBox, TColorListBox, TAlphaTrackBar, TLabel and TTimer. Call
// once at start-up; calling again does no harm.
void Register();

} // namespace fw::qt
