/*
 * Sends errors to one replaceable report shared by the whole program, or to standard error while
 * none is installed.
 */
#include "SevenSegment/framework/core/Events.h"

#include "SevenSegment/framework/core/RunTime.h"

#include <cstdio>

namespace SevenSegment::fw {

namespace {

TErrorReport& CurrentReport() {
    static TErrorReport Report;
    return Report;
}

} // namespace

std::string MessageOf(const std::exception& E) {
    // what() is a C string and would end at a NUL byte inside the message.
    if (auto* Own = dynamic_cast<const Exception*>(&E)) return Own->Message();
    return E.what();
}

TErrorReport SetErrorReport(TErrorReport AReport) {
    return std::exchange(CurrentReport(), std::move(AReport));
}

void ReportError(const std::exception& E) noexcept {
    try {
        if (auto& Report = CurrentReport()) {
            // An exception thrown in here lands in the catch below, so noexcept holds.
            Report(E);
            return;
        }
        std::fprintf(stderr, "%s.\n", E.what());
    } catch (...) {
        // A report that fails itself has nowhere left to go.
        std::fprintf(stderr, "%s.\n", E.what());
    }
}

} // namespace SevenSegment::fw
