#pragma once

#include "SevenSegment/QtExport.h"

#include <string>
#include <string_view>

namespace SevenSegment::fw::qt {

/// Whether Qt has somewhere to open windows: a platform chosen through
/// QT_QPA_PLATFORM (offscreen, vnc, …), an X display or a Wayland display. An
/// empty variable counts as unset. The three values are the environment's.
SEVSEG_QT_EXPORT bool HasDisplay(const char* QpaPlatform, const char* X11Display, const char* WaylandDisplay);
/// The same for this process's environment (QT_QPA_PLATFORM, DISPLAY,
/// WAYLAND_DISPLAY).
SEVSEG_QT_EXPORT bool HasDisplay();

/// The one line that tells a user without a display how to get one.
SEVSEG_QT_EXPORT std::string NoDisplayMessage(std::string_view Program);

/// Without a display, writes that line to standard error and ends the program
/// with exit code 2, before Qt can abort with a screenful of its own warnings.
SEVSEG_QT_EXPORT void RequireDisplay(std::string_view Program);

} // namespace SevenSegment::fw::qt
