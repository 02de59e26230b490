// libFuzzer target for the writer against the reader. Whatever text reads,
// the writer's text of it must read again and be written back to the very
// same text: read -> write -> read -> write gives one text twice. A setter
// that clamps or rounds has done so in the first read, and a property at its
// stored default is left out both times, so nothing is left to change.

#include "framework/core/FormReader.h"
#include "framework/core/FormWriter.h"
#include "fuzz/FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string ReadAndWrite(std::string_view Text) {
    fuzz::TFuzzForm Form;
    fw::ReadComponent(Form, Text);
    return fw::WriteComponent(Form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const bool Registered = (fuzz::Register(), true);
    (void)Registered;

    std::string First;
    try {
        First = ReadAndWrite({reinterpret_cast<const char*>(Data), Size});
    } catch (const fw::EReadError&) {
        return 0; // the reader's own target checks what a failed read leaves
    }
    std::string Second;
    try {
        Second = ReadAndWrite(First);
    } catch (const fw::Exception& E) {
        fuzz::Broken("the writer's text does not read back:", E.Message() + "\n" + First);
    }
    if (First != Second) fuzz::Broken("a second round changed the text:", First + "----\n" + Second);
    return 0;
}
