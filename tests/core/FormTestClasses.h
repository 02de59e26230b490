/*
 * Provides the classes that form texts name in the tests, together with the call that registers
 * them. Setters, Loaded and the form's methods append to one shared log, from which a test reads
 * the order of events. RegisterTestClasses ties the members to the names used in the text and
 * gives the rules for which values are written, so it must run before a form is read or written.
 */
#pragma once

// Small registered classes for the form reader and writer tests: one
// property of every kind, a control with the re-published TControl set, and a
// form with fields and methods. Each records what the reader did to it.

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/ControlProperties.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

namespace form_test {

enum class TShape : std::uint8_t { Circle, Square, Star };
// Each element is one bit, so a set is the OR of its elements in one byte: ftBig and ftFast give
// 5.
enum TFeature : std::uint8_t { ftBig = 1, ftRed = 2, ftFast = 4 };
using TFeatures = std::uint8_t;

// What happened, in order, across all objects of one test.
inline std::vector<std::string>& Log() {
    // A static inside an inline function is one object for all source files that include the
    // header. It lives until the program ends, so a test that compares it must clear it first.
    static std::vector<std::string> Entries;
    return Entries;
}

class TGadget : public fw::TComponent {
public:
    // Goes through the setter, so each new gadget logs one "Set Count" before any stored value
    // arrives.
    explicit TGadget(fw::TComponent* AOwner) : TComponent(AOwner) { SetCount(1); }

    std::int32_t Count() const { return FCount; }
    void SetCount(std::int32_t V) { Set("Count", FCount, V); }
    std::int8_t Small() const { return FSmall; }
    void SetSmall(std::int8_t V) { Set("Small", FSmall, V); }
    float Ratio() const { return FRatio; }
    void SetRatio(float V) { Set("Ratio", FRatio, V); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool V) { Set("Enabled", FEnabled, V); }
    fw::TAlphaColor Tint() const { return FTint; }
    void SetTint(fw::TAlphaColor V) { Set("Tint", FTint, V); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& V) { Set("Caption", FCaption, V); }
    TShape Shape() const { return FShape; }
    void SetShape(TShape V) { Set("Shape", FShape, V); }
    TFeatures Features() const { return FFeatures; }
    void SetFeatures(TFeatures V) { Set("Features", FFeatures, V); }
    // Refuses negative values, as a setter of a real control might refuse.
    std::int32_t Strict() const { return FStrict; }
    void SetStrict(std::int32_t V) {
        // Thrown before Set runs, so a refused value changes neither the field nor the log.
        if (V < 0) throw fw::Exception("negative values are not allowed");
        Set("Strict", FStrict, V);
    }

    fw::TNotifyEvent OnPing;
    fw::TEvent<void(fw::TObject* Sender, float Amount)> OnMove;

    void Loaded() override {
        // Logged before the throw, so the log also shows the call that failed.
        Log().push_back("Loaded " + Name());
        if (FailToLoad) throw fw::Exception("cannot load");
    }
    bool FailToLoad = false;

private:
    // Logs on every call, even when the value stays the same, so repeated assignments remain
    // visible.
    template <class V, class W> void Set(const char* What, V& Field, const W& Value) {
        Log().push_back(std::string("Set ") + What);
        Field = Value;
    }

    // The starting values of Small, Ratio, Shape, Features and Strict equal the defaults given at
    // registration. If they differed, a value left out as default would read back as another one.
    std::int32_t FCount = 0;
    std::int8_t FSmall = 0;
    float FRatio = 0;
    bool FEnabled = false;
    fw::TAlphaColor FTint = fw::claGreen;
    std::string FCaption;
    TShape FShape = TShape::Circle;
    TFeatures FFeatures = 0;
    std::int32_t FStrict = 0;
};

// A gadget's cousin that fits no field of type TGadget*.
class TWidget : public fw::TComponent {
public:
    using TComponent::TComponent;
};

// A control with nothing of its own but the TControl set.
class TPanel : public fw::TControl {
public:
    using TControl::TControl;
};

// Stands at the root, so it has no owner. The gadget and panel pointers own nothing; the objects
// belong to the form through its component list.
class TTestForm : public fw::TComponent {
public:
    TTestForm() : TComponent(nullptr) {}

    TGadget* Gadget1 = nullptr;
    TGadget* Gadget2 = nullptr;
    TPanel* Panel1 = nullptr;
    std::int32_t Tag = 0;
    fw::TNotifyEvent OnCreate;

    void Ping(fw::TObject* Sender) {
        // The cast is unchecked, so Sender must be a component and not null.
        Log().push_back("Ping from " + static_cast<fw::TComponent*>(Sender)->Name());
    }
    // Its extra parameter makes it fit OnMove but not OnPing, which the reader tests use for a
    // binding that must fail.
    void Move(fw::TObject*, float Amount) {
        Log().push_back("Move " + fw::IntToStr(static_cast<int>(Amount)));
    }
    void Created(fw::TObject*) { Log().push_back("Created"); }
    void Fail(fw::TObject*) { throw fw::Exception("handler failed"); }

    void Loaded() override {
        Log().push_back("Loaded root");
        // Also runs for forms that bind no OnCreate, so calling an empty event has to do nothing.
        OnCreate(this);
    }
};

// Runs before each test, so registering the same names again must be harmless. The order of the
// calls is the order in which the writer puts out the lines. A property without a storage rule,
// such as Count, is always written; one marked NotStored can be read from text but is not written.
inline void RegisterTestClasses() {
    fw::RegisterClass<TGadget, fw::TComponent>("TGadget")
        .Property("Count", &TGadget::Count, &TGadget::SetCount)
        .Property("Small", &TGadget::Small, &TGadget::SetSmall, fw::StoredUnlessDefault(0))
        .Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio, fw::StoredUnlessDefault(0.0f))
        .Property("Enabled", &TGadget::Enabled, &TGadget::SetEnabled, fw::NotStored())
        .Color("Tint", &TGadget::Tint, &TGadget::SetTint)
        .Property("Caption", &TGadget::Caption, &TGadget::SetCaption,
                  fw::StoredWhen([](const TGadget& G) { return !G.Caption().empty(); }))
        .Enum("Shape", &TGadget::Shape, &TGadget::SetShape,
              {"TShape",
               {{"Circle", TShape::Circle}, {"Square", TShape::Square}, {"Star", TShape::Star}}},
              fw::StoredUnlessDefault(TShape::Circle))
        .Set("Features", &TGadget::Features, &TGadget::SetFeatures,
             {"TFeature", {{"ftBig", ftBig}, {"ftRed", ftRed}, {"ftFast", ftFast}}},
             fw::StoredUnlessDefault(0))
        .Property("Strict", &TGadget::Strict, &TGadget::SetStrict, fw::StoredUnlessDefault(0))
        .Property("FailToLoad", &TGadget::FailToLoad, &TGadget::FailToLoad, fw::NotStored())
        .Event("OnPing", &TGadget::OnPing)
        .Event("OnMove", &TGadget::OnMove);
    fw::RegisterClass<TWidget, fw::TComponent>("TWidget");
    fw::RegisterClass<TPanel, fw::TControl>("TPanel")
        .Include(fw::ControlProperties)
        .Include(fw::ControlEvents);
    // Fields are filled by matching component names, and methods are found by the names that event
    // lines give.
    fw::RegisterClass<TTestForm, fw::TComponent>("TTestForm")
        .Property("Tag", &TTestForm::Tag, &TTestForm::Tag, fw::StoredUnlessDefault(0))
        .Event("OnCreate", &TTestForm::OnCreate)
        .Field("Gadget1", &TTestForm::Gadget1)
        .Field("Gadget2", &TTestForm::Gadget2)
        .Field("Panel1", &TTestForm::Panel1)
        .Method("Ping", &TTestForm::Ping)
        .Method("Move", &TTestForm::Move)
        .Method("Created", &TTestForm::Created)
        .Method("Fail", &TTestForm::Fail);
}

} // namespace form_test
