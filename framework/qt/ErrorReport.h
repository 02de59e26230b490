#pragma once

#include "SevenSegment/QtExport.h"

#include <exception>
#include <string>

namespace SevenSegment::fw::qt {

/// What the error box says: the error's whole message with a full stop
/// appended, unless it already ends with one.
SEVSEG_QT_EXPORT std::string ErrorBoxText(const std::exception& E);

/// The application's error report: the text above in a modal error box with
/// an OK button; the program carries on once it is dismissed. Without a
/// QApplication (before Initialize, after Run) the text goes to standard error.
SEVSEG_QT_EXPORT void ShowErrorBox(const std::exception& E);

} // namespace SevenSegment::fw::qt
