#pragma once

#include "SevenSegment/QtExport.h"

namespace SevenSegment::fw::qt {

/// Makes the standard classes known to form descriptions: TForm, TButton,
/// TEdit, TCheckBox, TColorListBox, TAlphaTrackBar, TLabel and TTimer. Call
/// once at start-up; calling again does no harm.
SEVSEG_QT_EXPORT void Register();

} // namespace SevenSegment::fw::qt
