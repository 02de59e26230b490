// A C++ program that makes the items itself, linking the items' library and
// Qt Quick (never Qt Widgets): built with CMake's SevenSegment::Quick and, in
// tests/package/deb.sh, with `pkg-config --cflags --libs SevenSegmentQuick`.

#include "LoadedLibraries.h"

#include <SevenSegment/SevenSegmentDisplay.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    SevenSegment::SevenSegmentDisplay Digits;
    Digits.setDigitCount(4);
    Digits.setValue(-42);
    if (Digits.shownText() != "-042")
        return std::printf("quick_consumer: shows %s\n", qPrintable(Digits.shownText())), 1;
    if (const char* Widgets = LoadedLibrary("libQt6Widgets"))
        return std::printf("quick_consumer: Qt Widgets is loaded (%s)\n", Widgets), 1;
    std::puts("quick_consumer: an item made in C++, without Qt Widgets");
    return 0;
}
