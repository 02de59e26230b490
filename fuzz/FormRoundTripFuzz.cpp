// libFuzzer target for the writer against the reader. Whatever text reads,
// the writer's text of it must read again and be written back to the very
// same text: read -> write -> read -> write gives one text twice. A setter
// that clamps or rounds has done so in the first read, and a property at its
// stored default is left out both times, so nothing is left to change.
//
// No case is let through: a value that a storage rule leaves out but a new
// object does not start with is written all the same (TClassBuilder::StartsAt),
// so it reads back as it was and the second text equals the first.

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "fuzz/FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw = SevenSegment::fw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const bool Registered = (fuzz::Register(), true);
    (void)Registered;

    std::string First;
    {
        fuzz::TFuzzForm Form;
        try {
            fw::ReadComponent(Form, {reinterpret_cast<const char*>(Data), Size});
        } catch (const fw::EReadError&) {
            return 0; // the reader's own target checks what a failed read leaves
        }
        try {
            First = fw::WriteComponent(Form);
        } catch (const fw::Exception& E) {
            fuzz::Broken("a form that was read cannot be written:", E.Message());
        }
    }
    std::string Second;
    try {
        fuzz::TFuzzForm Form;
        fw::ReadComponent(Form, First);
        Second = fw::WriteComponent(Form);
    } catch (const fw::Exception& E) {
        fuzz::Broken("the writer's text does not read back:", E.Message() + "\n" + First);
    }
    if (First != Second)
        fuzz::Broken("a second round changed the text:", First + "----\n" + Second);
    return 0;
}
