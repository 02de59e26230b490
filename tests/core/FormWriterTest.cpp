/*
 * Builds components in code, writes them with WriteComponent and compares the text, mostly by
 * reading it into a fresh object and writing that again. Two identical texts show that writer and
 * reader agree on the value. Further tests cover which properties are left out, what the writer
 * refuses to write, and classes whose constructor sets values other than the storage defaults. For
 * those, the start values given at registration decide whether a line may be dropped.
 */
#include "FormTestClasses.h"

#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace fw = SevenSegment::fw;

using namespace form_test;
using fw::ReadComponent;
using fw::WriteComponent;

namespace {

class FormWriter : public testing::Test {
protected:
    // The shared log is not cleared, as no test here looks at it.
    void SetUp() override { RegisterTestClasses(); }

    // A form named Form1 owning one component T named Name.
    template <class T> T& Add(const char* Name) {
        // The form becomes the owner and frees it, so the returned reference is good as long as
        // the form lives.
        auto* C = new T(&Form);
        C->SetName(Name);
        return *C;
    }

    TTestForm Form;
};

// Each line gets a line break, the last one too, just as the writer ends its text.
std::string Lines(std::initializer_list<const char*> L) {
    std::string Out;
    for (const char* Line : L)
        (Out += Line) += '\n';
    return Out;
}

// Reading goes into a new form, so a value that was lost or misread shows up as a difference in
// the second text.
std::string Reread(const std::string& Text) {
    TTestForm Again;
    ReadComponent(Again, Text);
    return WriteComponent(Again);
}

} // namespace

TEST_F(FormWriter, WritesEachValueSoThatItReadsBackTheSame) {
    struct Case {
        std::function<void(TGadget&)> Set;
        std::string Line;
    };
    // Numbers take the fewest digits that still read back to the same float: a third becomes
    // 0.33333334 and the smallest float, about 1.4E-45, becomes 1E-45. Control characters leave
    // the quotes and become codes, so a line break inside a caption cannot break the line of text.
    // Set elements follow their registered order, whatever order the code combined them in.
    // Colours without a name keep all eight hex digits, even when they are zero.
    const Case Cases[] = {
        {[](TGadget& G) { G.SetRatio(100); }, "Ratio = 100"},
        {[](TGadget& G) { G.SetRatio(16.5f); }, "Ratio = 16.5"},
        {[](TGadget& G) { G.SetRatio(0.1f); }, "Ratio = 0.1"},
        {[](TGadget& G) { G.SetRatio(1.0f / 3); }, "Ratio = 0.33333334"},
        {[](TGadget& G) { G.SetRatio(1E-4f); }, "Ratio = 1E-4"},
        {[](TGadget& G) { G.SetRatio(-1E10f); }, "Ratio = -1E10"},
        {[](TGadget& G) { G.SetRatio(123456792.0f); }, "Ratio = 123456792"},
        {[](TGadget& G) { G.SetRatio(std::numeric_limits<float>::max()); }, "Ratio = 3.4028235E38"},
        {[](TGadget& G) { G.SetRatio(std::numeric_limits<float>::denorm_min()); }, "Ratio = 1E-45"},
        {[](TGadget& G) { G.SetCount(-2147483647 - 1); }, "Count = -2147483648"},
        {[](TGadget& G) { G.SetSmall(-128); }, "Small = -128"},
        {[](TGadget& G) { G.SetTint(fw::claLime); }, "Tint = claLime"},
        {[](TGadget& G) { G.SetTint(0xFF244024); }, "Tint = $FF244024"},
        {[](TGadget& G) { G.SetTint(0x00000000); }, "Tint = $00000000"},
        {[](TGadget& G) { G.SetCaption("it's"); }, "Caption = 'it''s'"},
        {[](TGadget& G) { G.SetCaption("a\nb\r\n"); }, "Caption = 'a'#10'b'#13#10"},
        {[](TGadget& G) { G.SetCaption("\tx\x7F"); }, "Caption = #9'x'#127"},
        {[](TGadget& G) { G.SetCaption(std::string(1, '\0')); }, "Caption = #0"},
        {[](TGadget& G) { G.SetCaption("Изменить"); }, "Caption = 'Изменить'"},
        {[](TGadget& G) { G.SetShape(TShape::Star); }, "Shape = Star"},
        {[](TGadget& G) { G.SetFeatures(ftFast | ftBig); }, "Features = [ftBig, ftFast]"},
        {[](TGadget& G) { G.SetStrict(3); }, "Strict = 3"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Line);
        TTestForm F;
        F.SetName("Form1");
        auto* G = new TGadget(&F);
        G->SetName("Gadget1");
        C.Set(*G);
        const std::string Text = WriteComponent(F);
        // The line break and four spaces before and the line break after make this match a whole
        // line at the gadget's depth, so "Ratio = 100" would not pass for "Ratio = 1000".
        EXPECT_NE(Text.find("\n    " + C.Line + "\n"), std::string::npos) << Text;
        EXPECT_EQ(Reread(Text), Text);
    }
}

TEST_F(FormWriter, StorageRulesPickTheLinesInPublishedOrder) {
    TGadget& G = Add<TGadget>("Gadget1");
    G.SetEnabled(true); // never stored
    // The names match fields of TTestForm of the same type, which the reader demands when the text
    // is read back below.
    TPanel& P = Add<TPanel>("Panel1");
    Form.SetName("Form1");
    // Defaults: what is always stored, and nothing else.
    EXPECT_EQ(
        WriteComponent(Form),
        Lines({"object Form1: TTestForm", "  object Gadget1: TGadget", "    Count = 1",
               "    Tint = claGreen", "  end", "  object Panel1: TPanel", "    Position.X = 0",
               "    Position.Y = 0", "    Size.Width = 0", "    Size.Height = 0", "  end", "end"}));

    // From here the values leave their defaults one by one. Padding, Margins, RotationCenter and
    // Scale change in one part each, and just that part may appear: Scale.Y = 2 is written while
    // Scale.X is not.
    P.Align = fw::TAlignLayout::Client;
    P.Anchors = fw::akRight | fw::akLeft;
    P.Padding.Left = 1;
    P.Margins.Bottom = 2;
    P.SetOpacity(0.5f);
    P.Position().SetPoint({16, 17.5f});
    P.RotationAngle = 90;
    P.RotationCenter.X = 0.25f;
    P.Scale.Y = 2;
    P.SetSize(90, 80);
    P.SetVisible(false);
    // The writer stores the name and does not look at the handler. Ping is also a method of
    // TTestForm, so reading the text back can bind it.
    P.OnClick.Bind([](fw::TObject*) {}, "Ping");
    P.OnDblClick = [](fw::TObject*) {}; // no method name: nothing to store
    G.SetCaption("x");
    const std::string Text = WriteComponent(Form);
    EXPECT_EQ(Text, Lines({"object Form1: TTestForm",
                           "  object Gadget1: TGadget",
                           "    Count = 1",
                           "    Tint = claGreen",
                           "    Caption = 'x'",
                           "  end",
                           "  object Panel1: TPanel",
                           "    Align = Client",
                           "    Anchors = [akLeft, akRight]",
                           "    Padding.Left = 1",
                           "    Margins.Bottom = 2",
                           "    Opacity = 0.5",
                           "    Position.X = 16",
                           "    Position.Y = 17.5",
                           "    RotationAngle = 90",
                           "    RotationCenter.X = 0.25",
                           "    Scale.Y = 2",
                           "    Size.Width = 90",
                           "    Size.Height = 80",
                           "    Visible = False",
                           "    OnClick = Ping",
                           "  end",
                           "end"}));
    EXPECT_EQ(Reread(Text), Text);
}

TEST_F(FormWriter, ReadThenWriteGivesTheSameText) {
    // Lines stand in published order and leave out what the storage rules leave out. A text in
    // another order could be read too, but would not come back the same. Anchors = [] has to stay,
    // because an empty set is not the default there.
    const std::string Text = Lines({"object Form1: TTestForm",
                                    "  Tag = -3",
                                    "  OnCreate = Created",
                                    "  object Gadget1: TGadget",
                                    "    Count = 2",
                                    "    Small = 5",
                                    "    Ratio = 2.25",
                                    "    Tint = $7F00FF00",
                                    "    Caption = 'Скрыть нули'#10'ok'",
                                    "    Shape = Square",
                                    "    Features = [ftBig, ftRed, ftFast]",
                                    "    OnPing = Ping",
                                    "    OnMove = Move",
                                    "  end",
                                    "  object Panel1: TPanel",
                                    "    Anchors = []",
                                    "    Position.X = -0.5",
                                    "    Position.Y = 1E-4",
                                    "    Size.Width = 1E20",
                                    "    Size.Height = 3",
                                    "  end",
                                    "end"});
    TTestForm F;
    ReadComponent(F, Text);
    EXPECT_EQ(WriteComponent(F), Text);
}

TEST_F(FormWriter, RefusesWhatNoDescriptionCanHold) {
    // Never registered, so the writer can find no class name for it.
    struct TUnregistered : fw::TComponent {
        using TComponent::TComponent;
    };
    struct Case {
        std::function<void(TTestForm&, TGadget&)> Set;
        std::string What;
    };
    // Byte C3 opens a two-byte character that never ends. Features 8 | ftBig is 9: bit 1 has a
    // name, bit 8 has none, and dropping it silently would lose data. A name with a space, or an
    // empty one, could not be read back as an object name.
    const Case Cases[] = {
        {[](TTestForm&, TGadget& G) { G.SetRatio(std::nanf("")); }, "Gadget1.Ratio"},
        {[](TTestForm&, TGadget& G) { G.SetRatio(-INFINITY); }, "not finite"},
        {[](TTestForm&, TGadget& G) { G.SetCaption("\xC3"); }, "not UTF-8"},
        {[](TTestForm&, TGadget& G) { G.SetShape(static_cast<TShape>(9)); }, "9 is no TShape"},
        {[](TTestForm&, TGadget& G) { G.SetFeatures(8 | ftBig); }, "bits without a name"},
        {[](TTestForm&, TGadget& G) { G.SetName("Gadget 1"); }, "named 'Gadget 1'"},
        {[](TTestForm&, TGadget& G) { G.SetName(""); }, "named ''"},
        {[](TTestForm& F, TGadget&) { (new TUnregistered(&F))->SetName("U"); },
         "'U': its class is not registered"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TTestForm F;
        F.SetName("Form1");
        // The form is valid up to this point, so the exception must come from the one change that
        // C.Set makes.
        auto* G = new TGadget(&F);
        G->SetName("Gadget1");
        C.Set(F, *G);
        try {
            WriteComponent(F);
            ADD_FAILURE() << "written";
        } catch (const fw::Exception& E) {
            EXPECT_NE(E.Message().find(C.What), std::string::npos) << E.Message();
        }
    }
}

namespace {

// A control that starts dimmed and unframed, unlike what its storage rules
// leave out (Opacity 1, Padding.Left 0 inherited from TControl).
class TDimPanel : public fw::TControl {
public:
    // Changes two values whose storage rules were made for TControl. Without more information the
    // writer would drop Opacity = 1, and reading would leave the 0.5 set here.
    explicit TDimPanel(fw::TComponent* AOwner) : TControl(AOwner) {
        SetOpacity(0.5f);
        Padding.Left = 4;
    }
};

} // namespace

TEST_F(FormWriter, WritesALeftOutValueWhenANewObjectStartsWithAnother) {
    // The start values repeat what the constructor sets and must be kept in step with it, because
    // the writer compares against them, not against a new object.
    fw::RegisterClass<TDimPanel, fw::TControl>("TDimPanel")
        .Include(fw::ControlProperties)
        .StartsAt("Opacity", 0.5f)
        .StartsAt("Padding.Left", 4.0f);
    const fw::TClassInfo* Class = fw::FindClass("TDimPanel");
    ASSERT_NE(Class, nullptr);
    ASSERT_NE(Class->StartValue("Opacity"), nullptr);
    EXPECT_EQ(*Class->StartValue("Opacity"), fw::TPropertyValue(0.5f));
    // Null means that no start value was given, so the storage rule alone decides.
    EXPECT_EQ(Class->StartValue("Visible"), nullptr);
    // TPanel includes the same ControlProperties, yet start values belong to the one class they
    // were given for.
    EXPECT_EQ(fw::FindClass("TPanel")->StartValue("Opacity"), nullptr);

    struct Case {
        const char* What;
        std::function<void(TDimPanel&)> Set;
        const char* Line;
    };
    // In the second and fourth rows the storage rule alone would leave the line out; it is written
    // because the start value differs. In the other two the value is off the storage default and
    // is written anyway.
    const Case Cases[] = {
        {"as constructed: away from the storage defaults", [](TDimPanel&) {}, "Opacity = 0.5"},
        {"the storage default, not the start", [](TDimPanel& P) { P.SetOpacity(1); },
         "Opacity = 1"},
        {"neither", [](TDimPanel& P) { P.SetOpacity(0.25f); }, "Opacity = 0.25"},
        {"an inherited sub-property at its storage default",
         [](TDimPanel& P) { P.Padding.Left = 0; }, "Padding.Left = 0"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // The panel is itself the root here, so its properties are indented by two spaces, not
        // four.
        TDimPanel P(nullptr);
        P.SetName("Dim1");
        C.Set(P);
        const std::string Text = WriteComponent(P);
        EXPECT_NE(Text.find(std::string("\n  ") + C.Line + "\n"), std::string::npos) << Text;
        // Starts with opacity 0.5 and left padding 4, so a line missing from the text would leave
        // those values and fail the comparison.
        TDimPanel Copy(nullptr);
        ReadComponent(Copy, Text);
        EXPECT_EQ(Copy.Opacity(), P.Opacity());
        EXPECT_EQ(Copy.Padding, P.Padding);
        EXPECT_EQ(WriteComponent(Copy), Text);
    }
}

TEST_F(FormWriter, AStartValueMustNameAPropertyOfItsKind) {
    // Registers the class anew, so the test does not depend on the one before it having run.
    auto Builder = fw::RegisterClass<TDimPanel, fw::TControl>("TDimPanel");
    Builder.Include(fw::ControlProperties);
    // The name is checked at once, so a misspelled one fails at registration and not later while
    // writing.
    EXPECT_THROW(Builder.StartsAt("Opacityy", 0.5f), fw::Exception);
    // The kind must match exactly: 1 is an int and Opacity holds a float, so there is no
    // conversion.
    EXPECT_THROW(Builder.StartsAt("Opacity", 1), fw::Exception);
    EXPECT_THROW(Builder.StartsAt("Visible", 0.5f), fw::Exception);
    EXPECT_NO_THROW(Builder.StartsAt("Visible", false));
}
