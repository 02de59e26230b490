#pragma once

// What the form fuzz targets read into: the two controls, a plain control and
// a component with a property of every kind the format knows, owned by a form
// with fields and methods to bind.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/ClassRegistry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fw = SevenSegment::fw;

namespace fuzz {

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

inline void Register() {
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

// Ends the run with a crash the fuzzer reports, with what was wrong.
[[noreturn]] inline void Broken(const char* What, const std::string& Detail) {
    std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
    std::abort();
}

} // namespace fuzz
