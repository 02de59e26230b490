/*
 * Feeds form descriptions as text to ReadComponent and checks the component tree, the fields and
 * the bound events that come out. The tests follow one read through its stages: objects are
 * created and their properties set in the order of the text, then Loaded runs on each, with the
 * root last. Tables of small cases cover the value syntax and the error messages with their line
 * and column. The failure tests also check that a broken read takes back the objects it had
 * already made. The order of steps is seen through the log that the test classes share.
 */
#include "FormTestClasses.h"

#include "SevenSegment/framework/core/FormReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fw = SevenSegment::fw;

using namespace form_test;
using fw::EReadError;
using fw::ReadComponent;

namespace {

// The log is one static list for the whole program, so it is emptied before each test; otherwise
// entries of an earlier test would show up in the comparisons.
class FormReader : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        Log().clear();
    }
};

// A form holding one gadget with the given property lines (each on line 3 on).
std::string WithGadget(const std::string& Lines) {
    return "object Form1: TTestForm\n  object Gadget1: TGadget\n" + Lines + "  end\nend\n";
}

} // namespace

TEST_F(FormReader, BuildsTheFormInStoredOrderAndLoadsTheRootLast) {
    // Gadget2 comes before Gadget1 and Ratio before Count, the reverse of their declaration and
    // registration order, so the checks below can tell text order from class order.
    const std::string Text = "object Form1: TTestForm\n"
                             "  Tag = 7\n"
                             "  OnCreate = Created\n"
                             "  object Gadget2: TGadget\n"
                             "    Ratio = 2.5\n"
                             "    Count = 3\n"
                             "    OnPing = Ping\n"
                             "    object Inner: TWidget\n"
                             "    end\n"
                             "  end\n"
                             "  object Gadget1: TGadget\n"
                             "    OnMove = Move\n"
                             "  end\n"
                             "end\n";
    TTestForm Form;
    ReadComponent(Form, Text);

    EXPECT_EQ(Form.Name(), "Form1");
    EXPECT_EQ(Form.Tag, 7);
    ASSERT_EQ(Form.Components().size(), 3u); // nested objects belong to the root too
    // Components are listed in the order their headers appear in the text: Inner is opened inside
    // Gadget2, so it comes before Gadget1.
    EXPECT_EQ(Form.Components()[0], Form.Gadget2);
    EXPECT_EQ(Form.Components()[1]->Name(), "Inner");
    EXPECT_EQ(Form.Components()[2], Form.Gadget1);
    EXPECT_EQ(Form.Gadget2->Count(), 3);
    EXPECT_EQ(Form.Gadget2->Ratio(), 2.5f);
    EXPECT_EQ(Form.Gadget1->Count(), 1); // the constructor's default stays
    EXPECT_EQ(Form.Panel1, nullptr);

    // Constructor defaults first, then the stored values in the stored order;
    // Loaded once everything exists, the root last, and OnCreate from there.
    const std::vector<std::string> Expected = {"Set Count",   "Set Ratio",      "Set Count",
                                               "Set Count",   "Loaded Gadget2", "Loaded Gadget1",
                                               "Loaded root", "Created"};
    // The first three entries are Gadget2: Count from its constructor, then Ratio and Count from
    // the text. The fourth is the constructor of Gadget1. Inner and Tag leave no trace, as TWidget
    // logs nothing and Tag is a plain member without a setter.
    EXPECT_EQ(Log(), Expected);

    Log().clear();
    // Calling the events shows that the names in the text were bound to the methods of this very
    // form.
    Form.Gadget2->OnPing(Form.Gadget2);
    Form.Gadget1->OnMove(Form.Gadget1, 4);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Ping from Gadget2", "Move 4"}));
    EXPECT_EQ(Form.Gadget2->OnPing.MethodName(), "Ping");
    EXPECT_EQ(Form.OnCreate.MethodName(), "Created");
}

TEST_F(FormReader, ReadsEveryKindOfValue) {
    struct Case {
        std::string Line;
        // Gets the finished gadget and tells whether the value arrived.
        std::function<bool(const TGadget&)> Holds;
    };
    // The limits of the types are included: -128 for the 8-bit Small and both ends of the 32-bit
    // Count, the lowest written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    // Code #128512 is one character that takes four bytes in UTF-8. The string with #0 is compared
    // with an explicit length of 4, since a plain literal would stop at the NUL.
    const Case Cases[] = {
        {"Count = -12", [](auto& G) { return G.Count() == -12; }},
        {"Count = +5", [](auto& G) { return G.Count() == 5; }},
        {"Count = $7FFFFFFF", [](auto& G) { return G.Count() == 0x7FFFFFFF; }},
        {"Count = -2147483648", [](auto& G) { return G.Count() == -2147483647 - 1; }},
        {"Small = -128", [](auto& G) { return G.Small() == -128; }},
        {"Ratio = 16.5", [](auto& G) { return G.Ratio() == 16.5f; }},
        {"Ratio = 1E-4", [](auto& G) { return G.Ratio() == 1E-4f; }},
        {"Ratio = -2.5e+1", [](auto& G) { return G.Ratio() == -25.0f; }},
        {"Ratio = 100", [](auto& G) { return G.Ratio() == 100.0f; }},
        {"Ratio = 0.1", [](auto& G) { return G.Ratio() == 0.1f; }},
        {"Enabled = True", [](auto& G) { return G.Enabled(); }},
        {"Tint = claLime", [](auto& G) { return G.Tint() == 0xFF00FF00u; }},
        {"Tint = Red", [](auto& G) { return G.Tint() == 0xFFFF0000u; }},
        {"Tint = $FF244024", [](auto& G) { return G.Tint() == 0xFF244024u; }},
        {"Tint = 4294967295", [](auto& G) { return G.Tint() == 0xFFFFFFFFu; }},
        {"Caption = 'it''s'", [](auto& G) { return G.Caption() == "it's"; }},
        {"Caption = ''", [](auto& G) { return G.Caption().empty(); }},
        {"Caption = 'Скрыть нули'", [](auto& G) { return G.Caption() == "Скрыть нули"; }},
        {"Caption = 'a'#10'b'#0", [](auto& G) { return G.Caption() == std::string("a\nb\0", 4); }},
        {"Caption = #128512", [](auto& G) { return G.Caption() == "\xF0\x9F\x98\x80"; }},
        {"Shape = Star", [](auto& G) { return G.Shape() == TShape::Star; }},
        {"Features = [ftBig, ftFast]", [](auto& G) { return G.Features() == (ftBig | ftFast); }},
        {"Features = [\n      ftRed\n    ]", [](auto& G) { return G.Features() == ftRed; }},
        {"Features = []", [](auto& G) { return G.Features() == 0; }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Line);
        TTestForm Form;
        // Features is set to ftRed first, so a later Features line must replace it and not add to
        // it: [ftBig, ftFast] has to give 1 + 4 = 5, not 7, and [] has to give 0.
        ReadComponent(Form, WithGadget("    Features = [ftRed]\n    " + C.Line + "\n"));
        // Stops before the null pointer is used below if the gadget was not made or its field not
        // filled.
        ASSERT_NE(Form.Gadget1, nullptr);
        EXPECT_TRUE(C.Holds(*Form.Gadget1));
    }
}

TEST_F(FormReader, TakesWindowsLineEndsAByteOrderMarkAndABaseClassAsRoot) {
    TTestForm Form;
    // The text names the root TComponent although the form is a TTestForm; a base class of the
    // real root is accepted. The last end has no line break after it.
    ReadComponent(Form, "\xEF\xBB\xBFobject F: TComponent\r\n  Tag = 3\r\n"
                        "  object Gadget1: TGadget\r\n  end\r\nend");
    EXPECT_EQ(Form.Tag, 3); // the root's own class still supplies properties and fields
    EXPECT_NE(Form.Gadget1, nullptr);
}

TEST_F(FormReader, MalformedTextFailsAtItsPlaceAndLeavesNothingBehind) {
    // Where is the expected line and column, both counted from 1; What is a part of the message
    // that follows it.
    struct Case {
        std::string Text;
        std::string Where;
        std::string What;
    };
    std::string Deep = "object Form1: TTestForm\n";
    for (int I = 0; I < 70; ++I)
        Deep += "object W" + std::to_string(I) + ": TWidget\n";
    // Columns count characters, not bytes: after 'Яблоко' the stray x is at column 24, while its
    // byte position would be 30. A wrong value is reported where the value starts, a wrong
    // property name where the name starts. In the Strict row the setter throws, and the reader
    // adds the place and the property name to its message. The UTF-8 rows hold a byte that can
    // start no character, an overlong form and a surrogate. The row with a NUL passes its length,
    // 20, to keep the text behind the NUL.
    const Case Cases[] = {
        {"", "1:1", "expected 'object', found end of text"},
        {"object Form1: TNothing\nend\n", "1:15", "class 'TNothing' is not registered"},
        {"object Form1: TGadget\nend\n", "1:15",
         "class 'TGadget' does not fit the root object, a TTestForm"},
        {"object Form1: TTestForm\n  object G: TNothing\n  end\nend\n", "2:13",
         "class 'TNothing' is not registered"},
        {"object Form1: TTestForm\n  object Gadget1: TWidget\n  end\nend\n", "2:19",
         "class 'TWidget' is not of the kind field 'Gadget1' needs (TGadget)"},
        {"object Form1: TTestForm\n  object C: TControl\n  end\nend\n", "2:13",
         "class 'TControl' cannot be created"},
        {WithGadget("    Cuont = 1\n"), "3:5", "class 'TGadget' has no property 'Cuont'"},
        {WithGadget("    Count = 'x'\n"), "3:13", "'Count' needs an integer, found ''x''"},
        {WithGadget("    Count = 1.5\n"), "3:13", "'Count' needs an integer, found '1.5'"},
        {WithGadget("    Ratio = $10\n"), "3:13", "'Ratio' needs a number, found '$10'"},
        {WithGadget("    Enabled = 1\n"), "3:15", "'Enabled' needs True or False, found '1'"},
        {WithGadget("    Tint = claNowhere\n"), "3:12", "'claNowhere' is not a colour name"},
        {WithGadget("    Caption = x\n"), "3:15", "'Caption' needs a string, found 'x'"},
        {WithGadget("    Shape = 2\n"), "3:13", "'Shape' needs a TShape value, found '2'"},
        {WithGadget("    Shape = Hexagon\n"), "3:13", "'Hexagon' is not a TShape value"},
        {WithGadget("    Features = ftBig\n"), "3:16", "'Features' needs a set of TFeature"},
        {WithGadget("    Features = [ftBig ftRed]\n"), "3:23",
         "expected ',' or ']', found 'ftRed'"},
        {WithGadget("    Features = [ftSlow]\n"), "3:17", "'ftSlow' is not a TFeature element"},
        {WithGadget("    OnPing = Pong\n"), "3:14", "class 'TTestForm' has no method 'Pong'"},
        {WithGadget("    OnPing = Move\n"), "3:14", "method 'Move' does not fit event 'OnPing'"},
        {WithGadget("    OnPing = 'Ping'\n"), "3:14", "event 'OnPing' needs a method name"},
        {WithGadget("    Count = 99999999999999999999999\n"), "3:13",
         "'99999999999999999999999' is out of range for 'Count'"},
        {WithGadget("    Count = 2147483648\n"), "3:13", "is out of range for 'Count'"},
        {WithGadget("    Small = 128\n"), "3:13", "'128' is out of range for 'Small'"},
        {WithGadget("    Ratio = 1E39\n"), "3:13", "'1E39' is out of range for 'Ratio'"},
        {WithGadget("    Tint = -1\n"), "3:12", "'-1' is out of range for 'Tint'"},
        {WithGadget("    Strict = -1\n"), "3:14", "'Strict': negative values are not allowed"},
        {WithGadget("    Count 1\n"), "3:11", "expected '=' after 'Count', found '1'"},
        {WithGadget("    Count = 1 2\n"), "3:15", "expected end of line, found '2'"},
        {WithGadget("    Count = @\n"), "3:13", "unexpected character '@'"},
        {WithGadget("    Count = 12abc\n"), "3:13", "bad number '12abc'"},
        {WithGadget("    Caption = 'open\n"), "3:15", "unterminated string"},
        {WithGadget("    Caption = #1114112\n"), "3:15",
         "character code '#1114112' is out of range"},
        {WithGadget("    Caption = 'Яблоко' x\n"), "3:24", "expected end of line, found 'x'"},
        {WithGadget("    Caption = '\xFF'\n"), "3:16", "invalid UTF-8 (byte $FF)"},
        {WithGadget("    Caption = '\xC0\xAF'\n"), "3:16", "invalid UTF-8 (byte $C0)"},
        {WithGadget("    Caption = '\xED\xA0\x80'\n"), "3:16", "invalid UTF-8 (byte $ED)"},
        {WithGadget(std::string("    Caption = 'a\0b'\n", 20)), "3:17", "NUL byte in the text"},
        {"object Form1: TTestForm\n  object Gadget1: TGadget\n  end\n", "4:1",
         "missing 'end' of object 'Form1'"},
        {"object Form1: TTestForm\n  object Gadget1: TGadget\n", "3:1",
         "missing 'end' of object 'Gadget1'"},
        {"object Form1: TTestForm\n  object Gadget1: TGadget\n  end\n  object Gadget1: TGadget\n"
         "  end\nend\n",
         "4:10", "a component named 'Gadget1' already exists"},
        {"object Form1: TTestForm\nend\nobject Form2: TTestForm\nend\n", "3:1",
         "text after the end of the root object: 'object'"},
        {"object Form1 TTestForm\nend\n", "1:14", "expected ':' after 'Form1', found 'TTestForm'"},
        {Deep, "65:1", "objects nested deeper than 64 levels"},
    };
    for (const Case& C : Cases) {
        // Cut to 100 characters so that the deeply nested text does not flood the output.
        SCOPED_TRACE(C.Text.substr(0, 100));
        TTestForm Form;
        try {
            ReadComponent(Form, C.Text);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& E) {
            const std::string Message = E.Message();
            // The two extra characters are the colon and the space: for 3:13 the message must
            // begin with "3:13: ". Comparing them also keeps 3:1 from matching 3:13.
            EXPECT_EQ(Message.substr(0, C.Where.size() + 2), C.Where + ": ");
            EXPECT_NE(Message.find(C.What), std::string::npos) << Message;
            EXPECT_EQ(std::to_string(E.Line()) + ":" + std::to_string(E.Column()), C.Where);
        }
        // In many rows Gadget1 already exists when the error is found, so it must be freed and the
        // field that pointed to it set back to null.
        EXPECT_TRUE(Form.Components().empty());
        EXPECT_EQ(Form.Gadget1, nullptr);
        EXPECT_EQ(Form.Gadget2, nullptr);
    }
}

TEST_F(FormReader, AFailingLoadedUndoesTheFormUnlessItIsTheRootsOwn) {
    // Gadget2 is left open at the end, so each block below can add its own last lines.
    const std::string Head = "object Form1: TTestForm\n  Tag = 5\n  OnCreate = Fail\n"
                             "  object Gadget1: TGadget\n  end\n"
                             "  object Gadget2: TGadget\n";
    {
        TTestForm Form;
        // Gadget1 loads, then Gadget2 throws. The root's Loaded is not reached, so OnCreate, bound
        // to Fail, is not raised here.
        EXPECT_THROW(ReadComponent(Form, Head + "    FailToLoad = True\n  end\nend\n"),
                     fw::Exception);
        EXPECT_EQ(Form.Tag, 5); // the root's own properties keep what they got
        EXPECT_TRUE(Form.Components().empty());
        EXPECT_EQ(Form.Gadget1, nullptr);
        EXPECT_EQ(Log().back(), "Loaded Gadget2");
    }
    {
        // The root's Loaded raises OnCreate; by then the form is complete.
        TTestForm Form;
        EXPECT_THROW(ReadComponent(Form, Head + "  end\nend\n"), fw::Exception);
        // The exception still reaches the caller, but both gadgets and their fields stay in place.
        EXPECT_EQ(Form.Components().size(), 2u);
        EXPECT_NE(Form.Gadget2, nullptr);
    }
}
