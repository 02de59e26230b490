// Built with CMAKE_CXX_STANDARD 17 against the installed package.
#include <SevenSegment/SevenSegmentWidget.h>
#include <SevenSegment/components/SevenSegment.h>
#include <SevenSegment/framework/core/FormWriter.h>

#include <cstdio>
#include <string>

namespace fw = SevenSegment::fw;

int main() {
    SevenSegment::Register();
    fw::TComponent Owner(nullptr);
    auto* Digits = new SevenSegment::TSevSeg(&Owner);
    Digits->SetName("Digits");
    Digits->SetValue(-42);
    const std::string Text = fw::WriteComponent(*Digits);
    // The value set above must appear in the written description. If it does not, the comma
    // operator prints the text and then yields 1 as the exit status, so whatever runs the program
    // sees the failure.
    if (Text.find("Value = -42") == std::string::npos)
        return std::printf("cxx17_program: unexpected description:\n%s", Text.c_str()), 1;
    std::puts("cxx17_program: C++20 carried by the package's targets");
    return 0;
}
