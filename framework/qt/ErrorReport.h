#pragma once

#include <exception>
#include <string>

namespace fw::qt {

// What the error box says: the error's whole message with a full stop
// appended, unless it already ends with one.
std::string ErrorBoxText(const std::exception& E);

// The application's error report: the text above in a modal error box with
// an OK button; the program carries on once it is dismissed. Without a
// QApplication (before Initialize, after Run) the text goes to standard error.
void ShowErrorBox(const std::exception& E);

} // namespace fw::qt
