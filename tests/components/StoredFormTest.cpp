/*
 * Tests that the two display controls, TSevSeg and TSeparator, survive the trip through a form's
 * text description. TDisplayForm plays the program's form: SetUp registers its fields and handlers
 * by name, ReadComponent turns text into controls, fills the fields and binds the events, and
 * WriteComponent turns the controls back into text. DisplayText is the shared input of the tests
 * that read a fixed description; the others start from controls made in code. Handlers and Loaded
 * append to Calls, so a test can compare which calls came and in what order.
 */
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "SevenSegment/framework/core/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TSeparator;
using SevenSegment::TSevSeg;

namespace {

// The display controls' part of a demonstration-like form.
class TDisplayForm : public fw::TComponent {
public:
    // No owner: the tests keep their forms on the stack, so no other component may delete them.
    TDisplayForm() : TComponent(nullptr) {}

    // The reader fills these through the names registered in SetUp: the component named SevSeg1
    // goes to the field SevSeg1. A field stays null when the text holds no component of its name.
    TSevSeg* SevSeg1 = nullptr;
    TSeparator* Separator1 = nullptr;
    TSeparator* Separator2 = nullptr;
    std::vector<std::string> Calls;

    // X is logged as a whole number, so a press at (3, 4) on SevSeg1 gives "SevSeg1 down 3"; Y is
    // not recorded.
    void SevSeg1MouseDown(fw::TObject* Sender, fw::TMouseButton, fw::TShiftState, float X, float) {
        Calls.push_back(Who(Sender) + " down " + fw::IntToStr(static_cast<int>(X)));
    }
    void SevSeg1MouseMove(fw::TObject* Sender, fw::TShiftState, float, float) {
        Calls.push_back(Who(Sender) + " move");
    }
    void SevSeg1MouseUp(fw::TObject* Sender, fw::TMouseButton, fw::TShiftState, float, float) {
        Calls.push_back(Who(Sender) + " up");
    }
    // Empty because it is needed for its registered name alone: an OnChange line must find a
    // method of that name and of a fitting signature.
    void SevSeg1Change(fw::TObject*) {}

    // Tells whether all three fields were already set when the reader called it. A form whose text
    // lacks Separator2, as in the tests that build their own controls, would log "loaded early";
    // those tests do not look at Calls.
    void Loaded() override {
        Calls.push_back(SevSeg1 && Separator1 && Separator2 ? "loaded complete" : "loaded early");
    }

private:
    // The cast is unchecked, so the handlers may be bound to events of components only; another
    // kind of Sender would be undefined behaviour.
    static std::string Who(fw::TObject* Sender) {
        return static_cast<fw::TComponent*>(Sender)->Name();
    }
};

class StoredForm : public testing::Test {
protected:
    // Runs before every test. Registering the same type under the same name again replaces its
    // members instead of adding to them, so the repetition does no harm. The strings are what a
    // description must spell, both for the component names and for the handlers after an event's
    // equals sign.
    void SetUp() override {
        SevenSegment::Register();
        fw::RegisterClass<TDisplayForm, fw::TComponent>("TDisplayForm")
            .Field("SevSeg1", &TDisplayForm::SevSeg1)
            .Field("Separator1", &TDisplayForm::Separator1)
            .Field("Separator2", &TDisplayForm::Separator2)
            .Method("SevSeg1MouseDown", &TDisplayForm::SevSeg1MouseDown)
            .Method("SevSeg1MouseMove", &TDisplayForm::SevSeg1MouseMove)
            .Method("SevSeg1MouseUp", &TDisplayForm::SevSeg1MouseUp)
            .Method("SevSeg1Change", &TDisplayForm::SevSeg1Change);
    }
};

// Ends every line with a newline, the last one too, as the writer does. So Lines({"a"}) +
// Lines({"b"}) equals Lines({"a", "b"}), which lets the expected texts be put together from a head
// and a tail.
std::string Lines(std::initializer_list<const char*> L) {
    std::string Out;
    for (const char* Line : L)
        (Out += Line) += '\n';
    return Out;
}

const std::string DisplayText = Lines({"object Form1: TDisplayForm",
                                       "  object Separator1: TSeparator",
                                       "    ColorOff = claGreen",
                                       "    ColorOn = claLime",
                                       "    CountDot = 2",
                                       "    Opacity = 0.1",
                                       "    Position.X = 184",
                                       "    Position.Y = 224",
                                       "    Size.Width = 10",
                                       "    Size.Height = 50",
                                       "  end",
                                       "  object Separator2: TSeparator",
                                       "    ColorOff = claGreen",
                                       "    ColorOn = claLime",
                                       "    CountDot = 1",
                                       "    Opacity = 0.1",
                                       "    Position.X = 224",
                                       "    Position.Y = 224",
                                       "    Size.Width = 10",
                                       "    Size.Height = 50",
                                       "  end",
                                       "  object SevSeg1: TSevSeg",
                                       "    CellSize = 10",
                                       "    CellSpace = 2",
                                       "    ColorOff = claGreen",
                                       "    ColorOn = $FF244024",
                                       "    DigitCount = 2",
                                       "    DigitSpace = 12",
                                       "    HideNonsign = False",
                                       "    Value = 0",
                                       "    Opacity = 0.1",
                                       "    Position.X = 16",
                                       "    Position.Y = 17",
                                       "    Size.Width = 100",
                                       "    Size.Height = 80",
                                       "    OnMouseDown = SevSeg1MouseDown",
                                       "    OnMouseMove = SevSeg1MouseMove",
                                       "    OnMouseUp = SevSeg1MouseUp",
                                       "  end",
                                       "end"});

} // namespace

// Writes one control at a time and compares the whole text, so a property too many, one missing or
// one out of order fails alike.
TEST_F(StoredForm, AControlStoresWhatItsStorageRulesSelect) {
    struct Case {
        const char* Name;
        std::function<fw::TComponent*()> Make;
        std::string Expected;
    };
    // The end shared by the cases that differ above DigitCount. It fixes Opacity at 0.1, which is
    // why the case with Opacity 1 spells out its full text.
    const std::string SevSegTail =
        Lines({"  DigitCount = 2", "  DigitSpace = 12", "  HideNonsign = False", "  Value = 0",
               "  Opacity = 0.1", "  Position.X = 0", "  Position.Y = 0", "  Size.Width = 90",
               "  Size.Height = 80", "end"});
    // Starts at Opacity because IndOn, when it is written, comes between CountDot and Opacity and
    // belongs to the head.
    const std::string SeparatorTail =
        Lines({"  Opacity = 0.1", "  Position.X = 0", "  Position.Y = 0", "  Size.Width = 10",
               "  Size.Height = 50", "end"});
    const Case Cases[] = {
        {"TSevSeg with the constructor's defaults: all eight own properties",
         [] { return new TSevSeg(nullptr); },
         Lines({"object C: TSevSeg", "  CellSize = 10", "  CellSpace = 2", "  ColorOff = claGreen",
                "  ColorOn = claLime"}) +
             SevSegTail},
        // 0 is what the rule leaves out, but a new one starts at 2.
        {"TSevSeg with CellSpace 0: written all the same",
         [] {
             auto* S = new TSevSeg(nullptr);
             S->SetCellSpace(0);
             return S;
         },
         Lines({"object C: TSevSeg", "  CellSize = 10", "  CellSpace = 0", "  ColorOff = claGreen",
                "  ColorOn = claLime"}) +
             SevSegTail},
        {"TSevSeg with Opacity 1: written, a new one starts at 0.1",
         [] {
             auto* S = new TSevSeg(nullptr);
             S->SetOpacity(1);
             return S;
         },
         Lines({"object C: TSevSeg", "  CellSize = 10", "  CellSpace = 2", "  ColorOff = claGreen",
                "  ColorOn = claLime", "  DigitCount = 2", "  DigitSpace = 12",
                "  HideNonsign = False", "  Value = 0", "  Opacity = 1", "  Position.X = 0",
                "  Position.Y = 0", "  Size.Width = 90", "  Size.Height = 80", "end"})},
        {"TSeparator with the constructor's defaults: no IndOn",
         [] { return new TSeparator(nullptr); },
         Lines({"object C: TSeparator", "  ColorOff = claGreen", "  ColorOn = claLime",
                "  CountDot = 2"}) +
             SeparatorTail},
        {"TSeparator with IndOn False",
         [] {
             auto* S = new TSeparator(nullptr);
             // A new separator has IndOn True, which its rule leaves out, so False is the value
             // that has to appear in the text.
             S->SetIndOn(false);
             return S;
         },
         Lines({"object C: TSeparator", "  ColorOff = claGreen", "  ColorOn = claLime",
                "  CountDot = 2", "  IndOn = False"}) +
             SeparatorTail},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Make returns a control without an owner, so this pointer is the one that deletes it.
        std::unique_ptr<fw::TComponent> Control(C.Make());
        // The name goes into the first line of the text; the expected texts all begin with "object
        // C:".
        Control->SetName("C");
        EXPECT_EQ(fw::WriteComponent(*Control), C.Expected);
    }
}

TEST_F(StoredForm, BuildsTheFormAndWritesTheSameTextBack) {
    TDisplayForm Form;
    fw::ReadComponent(Form, DisplayText);

    ASSERT_NE(Form.SevSeg1, nullptr);
    ASSERT_NE(Form.Separator1, nullptr);
    ASSERT_NE(Form.Separator2, nullptr);
    // Components are kept in the order of the text, separators first, and not in the order in
    // which the fields were registered. Writing the same text back depends on it.
    EXPECT_EQ(Form.Components(),
              (std::vector<fw::TComponent*>{Form.Separator1, Form.Separator2, Form.SevSeg1}));
    // Written as $FF244024 in the text, in contrast to the named colours such as claGreen.
    EXPECT_EQ(Form.SevSeg1->ColorOn(), 0xFF244024u);
    EXPECT_EQ(Form.SevSeg1->Width(), 100);
    EXPECT_EQ(Form.SevSeg1->Position().Point(), (fw::TPointF{16, 17}));
    EXPECT_EQ(Form.SevSeg1->Opacity(), 0.1f);
    EXPECT_EQ(Form.Separator2->CountDot(), 1);
    // The text has no IndOn line for Separator2, so the value comes from the constructor.
    EXPECT_TRUE(Form.Separator2->IndOn());
    // One entry: Loaded ran once, after the fields were filled, and reading set off no mouse
    // handler.
    EXPECT_EQ(Form.Calls, std::vector<std::string>{"loaded complete"});

    // Calls the control as mouse input would. Each handler was bound by name from the text, and
    // the logged sender shows that it receives the control and not the form.
    Form.SevSeg1->MouseDown(fw::TMouseButton::mbLeft, 0, 3, 4);
    Form.SevSeg1->MouseMove(0, 5, 6);
    Form.SevSeg1->MouseUp(fw::TMouseButton::mbLeft, 0, 5, 6);
    EXPECT_EQ(Form.Calls, (std::vector<std::string>{"loaded complete", "SevSeg1 down 3",
                                                    "SevSeg1 move", "SevSeg1 up"}));

    // The code never names Form, so "Form1" in the output shows that reading took over the root's
    // name as well.
    EXPECT_EQ(fw::WriteComponent(Form), DisplayText);
}

// Goes from state to text to state with values a format easily loses: negative counts, the
// smallest int, a colour with partial alpha, and fractions such as 0.3f and 33.3f that binary
// floats cannot hold exactly. The comparisons are exact, so the text must carry enough digits to
// give back the same float.
TEST_F(StoredForm, WriteThenReadGivesTheSameState) {
    TDisplayForm Form;
    Form.SetName("Form1");
    auto* S = new TSevSeg(&Form);
    S->SetName("SevSeg1");
    S->SetCellSize(7.25f);
    S->SetCellSpace(0.5f);
    S->SetColorOn(0x80123456);
    S->SetDigitCount(-2);
    S->SetDigitSpace(-3);
    S->SetHideNonsign(true);
    // The smallest int, written as a difference because 2147483648 does not fit an int before the
    // minus is applied.
    S->SetValue(-2147483647 - 1);
    S->SetOpacity(0.3f);
    S->SetSize(33.3f, 44);
    S->Position().SetPoint({-1.5f, 1E-3f});
    // The text can carry the name alone, not the lambda. On reading, the name is looked up among
    // the methods registered for TDisplayForm, so it must be one of them.
    S->OnChange.Bind([](fw::TObject*) {}, "SevSeg1Change");
    auto* D = new TSeparator(&Form);
    D->SetName("Separator1");
    D->SetCountDot(-1);
    D->SetIndOn(false);
    D->SetVisible(false);

    TDisplayForm Copy;
    fw::ReadComponent(Copy, fw::WriteComponent(Form));
    ASSERT_NE(Copy.SevSeg1, nullptr);
    const TSevSeg& T = *Copy.SevSeg1;
    EXPECT_EQ(T.CellSize(), 7.25f);
    EXPECT_EQ(T.CellSpace(), 0.5f);
    EXPECT_EQ(T.ColorOff(), fw::claGreen);
    EXPECT_EQ(T.ColorOn(), 0x80123456u);
    EXPECT_EQ(T.DigitCount(), -2);
    EXPECT_EQ(T.DigitSpace(), -3);
    EXPECT_TRUE(T.HideNonsign());
    EXPECT_EQ(T.Value(), -2147483647 - 1);
    EXPECT_EQ(T.Opacity(), 0.3f);
    EXPECT_EQ(T.Width(), 33.3f);
    EXPECT_EQ(T.Height(), 44);
    EXPECT_EQ(T.Position().Point(), (fw::TPointF{-1.5f, 1E-3f}));
    EXPECT_EQ(T.OnChange.MethodName(), "SevSeg1Change");
    ASSERT_NE(Copy.Separator1, nullptr);
    EXPECT_EQ(Copy.Separator1->CountDot(), -1);
    EXPECT_FALSE(Copy.Separator1->IndOn());
    EXPECT_FALSE(Copy.Separator1->Visible());
    // Also covers what is not compared one by one above, such as the form's own name.
    EXPECT_EQ(fw::WriteComponent(Copy), fw::WriteComponent(Form));
}

// The values a storage rule leaves out but a new control does not start
// with: each comes back as set, not as the constructor's.
TEST_F(StoredForm, KeepsValuesEqualToAStorageDefaultThatANewControlLacks) {
    struct Case {
        const char* What;
        // Set changes the original controls; Kept is asked about the copies read from the text.
        std::function<void(TSevSeg&, TSeparator&)> Set;
        std::function<bool(const TSevSeg&, const TSeparator&)> Kept;
    };
    const Case Cases[] = {
        {"CellSpace 0", [](TSevSeg& S, TSeparator&) { S.SetCellSpace(0); },
         [](const TSevSeg& S, const TSeparator&) { return S.CellSpace() == 0; }},
        {"indicator Opacity 1", [](TSevSeg& S, TSeparator&) { S.SetOpacity(1); },
         [](const TSevSeg& S, const TSeparator&) { return S.Opacity() == 1; }},
        {"separator Opacity 1", [](TSevSeg&, TSeparator& D) { D.SetOpacity(1); },
         [](const TSevSeg&, const TSeparator& D) { return D.Opacity() == 1; }},
        {"CellSpace 0 and Opacity 1 together",
         [](TSevSeg& S, TSeparator&) {
             S.SetCellSpace(0);
             S.SetOpacity(1);
         },
         [](const TSevSeg& S, const TSeparator&) {
             return S.CellSpace() == 0 && S.Opacity() == 1;
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TDisplayForm Form;
        Form.SetName("Form1");
        auto* S = new TSevSeg(&Form);
        S->SetName("SevSeg1");
        auto* D = new TSeparator(&Form);
        D->SetName("Separator1");
        C.Set(*S, *D);
        const std::string Text = fw::WriteComponent(Form);
        TDisplayForm Copy;
        fw::ReadComponent(Copy, Text);
        ASSERT_NE(Copy.SevSeg1, nullptr);
        ASSERT_NE(Copy.Separator1, nullptr);
        // On failure the text is printed, which shows whether the writer dropped the value or the
        // reader did.
        EXPECT_TRUE(C.Kept(*Copy.SevSeg1, *Copy.Separator1)) << Text;
        EXPECT_EQ(fw::WriteComponent(Copy), Text);
    }
}

// Every property whose rule leaves a value out either holds that value in a
// new control or declares what it starts with; otherwise setting the left-out
// value would be lost on the way through a description.
TEST_F(StoredForm, EveryLeftOutValueANewControlLacksIsDeclared) {
    for (const char* Name : {"TSevSeg", "TSeparator"}) {
        SCOPED_TRACE(Name);
        const fw::TClassInfo* Class = fw::FindClass(Name);
        ASSERT_NE(Class, nullptr);
        const std::unique_ptr<fw::TComponent> Fresh(Class->Create(nullptr));
        for (const fw::TPropertyInfo* P : Class->Properties()) {
            // Skips a property without a left-out value, and one whose left-out value a new
            // control already holds, since nothing is lost there. The null test has to come before
            // the dereference. CellSpace gets past this line: its rule leaves out 0, while a new
            // TSevSeg holds 2.
            if (!P->StorageDefault || P->Get(*Fresh) == *P->StorageDefault) continue;
            const fw::TPropertyValue* Start = Class->StartValue(P->Name);
            // An ASSERT, because the next line dereferences Start; it ends the whole test, so
            // later properties are not looked at.
            ASSERT_NE(Start, nullptr) << P->Name;
            // Ties the declaration to the constructor: changing a starting value in one place and
            // not in the other fails here.
            EXPECT_EQ(*Start, P->Get(*Fresh)) << P->Name;
        }
    }
}

// Each case swaps one piece of DisplayText for something that does not fit and expects an error
// that names the place as line:column, both counted from 1. "22:19" is the class name in "  object
// SevSeg1: TSevSeg": two spaces, "object ", then "SevSeg1: " end at column 18.
TEST_F(StoredForm, RefusesAComponentOrHandlerThatDoesNotFitItsPlace) {
    struct Case {
        std::string From, To, Where, What;
    };
    const Case Cases[] = {
        {"object SevSeg1: TSevSeg", "object SevSeg1: TSeparator", "22:19",
         "class 'TSeparator' is not of the kind field 'SevSeg1' needs (TSevSeg)"},
        {"OnMouseDown = SevSeg1MouseDown", "OnClick = SevSeg1MouseDown", "36:15",
         "method 'SevSeg1MouseDown' does not fit event 'OnClick'"},
        {"OnMouseUp = SevSeg1MouseUp", "OnMouseUp = SevSeg1MouseMove", "38:17",
         "method 'SevSeg1MouseMove' does not fit event 'OnMouseUp'"},
        {"CountDot = 1", "OnChange = SevSeg1Change", "15:5",
         "class 'TSeparator' has no property 'OnChange'"},
        {"CountDot = 1", "PopupMenu = PopupMenu1", "15:5",
         "class 'TSeparator' has no property 'PopupMenu'"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.To);
        std::string Text = DisplayText;
        // Replaces the first match, so From must lead to the intended line: "CountDot = 1" occurs
        // in Separator2 alone, as Separator1 has 2. If DisplayText changes and From is no longer
        // found, replace throws std::out_of_range.
        Text.replace(Text.find(C.From), C.From.size(), C.To);
        TDisplayForm Form;
        try {
            fw::ReadComponent(Form, Text);
            ADD_FAILURE() << "read without error";
        } catch (const fw::EReadError& E) {
            EXPECT_EQ(E.Message(), C.Where + ": " + C.What);
        }
        EXPECT_TRUE(Form.Components().empty());
        EXPECT_EQ(Form.SevSeg1, nullptr);
        EXPECT_EQ(Form.Separator1, nullptr);
        EXPECT_TRUE(Form.Calls.empty());
    }
}

TEST_F(StoredForm, ReadsADescriptionCompiledInAsAResource) {
    // A span does not own its bytes, so the text and the table are static and stay valid after the
    // test returns.
    static const std::string Text = DisplayText;
    static const fw::TResource Table[] = {
        {"TDISPLAYFORM", std::as_bytes(std::span(Text.data(), Text.size()))}};
    fw::RegisterResources(Table);

    TDisplayForm Form;
    // The table spells the name in capitals, so this also shows that the lookup ignores case.
    fw::ReadComponentResource(Form, "TDisplayForm");
    ASSERT_NE(Form.SevSeg1, nullptr);
    EXPECT_EQ(Form.SevSeg1->ColorOn(), 0xFF244024u);

    TDisplayForm Other;
    EXPECT_THROW(fw::ReadComponentResource(Other, "TNOFORM"), fw::EResNotFound);
    EXPECT_TRUE(Other.Components().empty());
}
