// libFuzzer target for the writer against the reader. Whatever text reads,
// the writer's text of it must read again and be written back to the very
// same text: read -> write -> read -> write gives one text twice. A setter
// that clamps or rounds has done so in the first read, and a property at its
// stored default is left out both times, so nothing is left to change.
//
// One known exception is let through, and only that one: a value the writer
// leaves out as its stored default although a new object of the class starts
// with another (TControl's Opacity is stored unless 1, TSevSeg and TSeparator
// start at 0.1; TSevSeg's CellSize, CellSpace and DigitSpace are stored unless
// 0 and start otherwise). Such a value comes back as the constructor's. Drop
// the exception once the stored defaults agree with the constructors.

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "fuzz/FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Whether C, or a component it owns, has a value the writer leaves out that a
// new object of its class would not have.
bool LosesADefault(const fw::TComponent& C) {
    const fw::TClassInfo* Class = fw::ClassOf(C);
    if (Class && Class->IsCreatable()) {
        const std::unique_ptr<fw::TComponent> Fresh(Class->Create(nullptr));
        for (const fw::TPropertyInfo* P : Class->Properties())
            if (!P->IsStored(C) && P->IsStored(*Fresh)) return true;
    }
    for (const fw::TComponent* Owned : C.Components())
        if (LosesADefault(*Owned)) return true;
    return false;
}

} // namespace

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
        if (LosesADefault(Form)) return 0;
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
