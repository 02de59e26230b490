/*
 * Ends a program early, with a one-line hint, when none of three environment variables names a
 * place to open windows.
 */
#include "SevenSegment/framework/qt/Display.h"

#include <cstdio>
#include <cstdlib>

namespace SevenSegment::fw::qt {

namespace {

bool IsSet(const char* Value) {
    // The null test must come first: getenv returns null for a variable that is not set.
    return Value && *Value;
}

} // namespace

bool HasDisplay(const char* QpaPlatform, const char* X11Display, const char* WaylandDisplay) {
    return IsSet(QpaPlatform) || IsSet(X11Display) || IsSet(WaylandDisplay);
}

bool HasDisplay() {
    return HasDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                      std::getenv("WAYLAND_DISPLAY"));
}

std::string NoDisplayMessage(std::string_view Program) {
    // The name appears twice in the message, so an empty one would leave a bare colon and an
    // incomplete command.
    std::string Name(Program.empty() ? std::string_view("program") : Program);
    return Name +
           ": no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set); run it on a desktop, or under Xvfb: xvfb-run -a " +
           Name;
}

void RequireDisplay(std::string_view Program) {
    if (HasDisplay()) return;
    std::fprintf(stderr, "%s\n", NoDisplayMessage(Program).c_str());
    std::exit(2);
}

} // namespace SevenSegment::fw::qt
