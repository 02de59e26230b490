// libFuzzer target for the form reader. Any input must end in a form or in
// one EReadError that leaves nothing behind; never a crash, a hang or a leak.
// A form that was read must also survive the writer: what it writes reads
// back, and after one such round the text no longer changes.

#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "fuzz/FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw = SevenSegment::fw;

namespace {

using fuzz::Broken;
using fuzz::TFuzzForm;

// Writes what a form read, reads that back and writes again.
std::string RoundTrip(const std::string& Text) {
    TFuzzForm Form;
    try {
        fw::ReadComponent(Form, Text);
        return fw::WriteComponent(Form);
    } catch (const fw::Exception& E) {
        Broken("the writer's text does not read back or cannot be written:",
               E.Message() + "\n" + Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const bool Registered = (fuzz::Register(), true);
    (void)Registered;

    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    std::string Once;
    {
        TFuzzForm Form;
        try {
            fw::ReadComponent(Form, Text);
        } catch (const fw::EReadError&) {
            if (!Form.Empty()) Broken("a failed read left components behind", "");
            return 0;
        }
        try {
            Once = fw::WriteComponent(Form);
        } catch (const fw::Exception& E) {
            Broken("a form that was read cannot be written:", E.Message());
        }
    }
    // A setter may refuse or round a value, and a property equal to its stored
    // default is left out; so one round may change the text, a second not.
    const std::string Twice = RoundTrip(Once);
    const std::string Thrice = RoundTrip(Twice);
    if (Twice != Thrice) Broken("write and read do not settle:", Twice + "----\n" + Thrice);
    return 0;
}
