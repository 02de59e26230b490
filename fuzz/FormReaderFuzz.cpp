// libFuzzer target for the form reader. Any input must end in a form or in
// one EReadError that leaves nothing behind; never a crash, a hang or a leak.
// A form that was read must also survive the writer: what it writes reads
// back, and after one such round the text no longer changes.

#include "components/SevenSegment.h"
#include "framework/core/ClassRegistry.h"
#include "framework/core/FormReader.h"
#include "framework/core/FormWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

enum class TKind : std::uint8_t { One, Two, Three };
enum TFlag : std::uint16_t { fA = 1, fB = 2, fC = 0x100 };

// A plain component with a property of every kind the format knows.
class TFuzzItem : public fw::TComponent {
public:
    using TComponent::TComponent;
    std::int8_t Small = 0;
    std::int64_t Big = 0;
    float Ratio = 0;
    bool Enabled = false;
    fw::TAlphaColor Tint = 0;
    std::string Caption;
    TKind Kind = TKind::One;
    std::uint16_t Flags = 0;
    fw::TNotifyEvent OnPing;
};

class TFuzzForm : public fw::TComponent {
public:
    TFuzzForm() : TComponent(nullptr) {}
    SevenSegment::TSevSeg* SevSeg1 = nullptr;
    SevenSegment::TSeparator* Separator1 = nullptr;
    fw::TControl* Control1 = nullptr;
    TFuzzItem* Item1 = nullptr;
    std::string Caption;
    fw::TNotifyEvent OnCreate;

    void Click(fw::TObject*) {}
    void MouseDown(fw::TObject*, fw::TMouseButton, fw::TShiftState, float, float) {}
    void MouseMove(fw::TObject*, fw::TShiftState, float, float) {}
    void Loaded() override { OnCreate(this); }

    bool Empty() const {
        return Components().empty() && !SevSeg1 && !Separator1 && !Control1 && !Item1;
    }
};

void Register() {
    SevenSegment::Register();
    fw::RegisterClass<TFuzzItem, fw::TComponent>("TFuzzItem")
        .Property("Small", &TFuzzItem::Small, &TFuzzItem::Small, fw::StoredUnlessDefault(0))
        .Property("Big", &TFuzzItem::Big, &TFuzzItem::Big)
        .Property("Ratio", &TFuzzItem::Ratio, &TFuzzItem::Ratio, fw::StoredUnlessDefault(0.0f))
        .Property("Enabled", &TFuzzItem::Enabled, &TFuzzItem::Enabled)
        .Color("Tint", &TFuzzItem::Tint, &TFuzzItem::Tint)
        .Property("Caption", &TFuzzItem::Caption, &TFuzzItem::Caption)
        .Enum("Kind", &TFuzzItem::Kind, &TFuzzItem::Kind,
              {"TKind", {{"One", TKind::One}, {"Two", TKind::Two}, {"Three", TKind::Three}}})
        .Set("Flags", &TFuzzItem::Flags, &TFuzzItem::Flags,
             {"TFlag", {{"fA", fA}, {"fB", fB}, {"fC", fC}}})
        .Event("OnPing", &TFuzzItem::OnPing);
    fw::RegisterClass<TFuzzForm, fw::TComponent>("TFuzzForm")
        .Property("Caption", &TFuzzForm::Caption, &TFuzzForm::Caption)
        .Event("OnCreate", &TFuzzForm::OnCreate)
        .Field("SevSeg1", &TFuzzForm::SevSeg1)
        .Field("Separator1", &TFuzzForm::Separator1)
        .Field("Control1", &TFuzzForm::Control1)
        .Field("Item1", &TFuzzForm::Item1)
        .Method("Click", &TFuzzForm::Click)
        .Method("MouseDown", &TFuzzForm::MouseDown)
        .Method("MouseMove", &TFuzzForm::MouseMove);
}

[[noreturn]] void Broken(const char* What, const std::string& Detail) {
    std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
    std::abort();
}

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
    static const bool Registered = (Register(), true);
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
