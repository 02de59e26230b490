// The glyph tables of 14- and 16-segment cells: what they cover, that the
// letters and digits can be told apart, and that the segment order is the
// one the headers draw.

#include "SevenSegment/components/Glyphs.h"
#include "SevenSegment/components/Glyphs14.h"
#include "SevenSegment/components/Glyphs16.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using SevenSegment::CellCode;
using SevenSegment::GlyphCode;
using SevenSegment::HasGlyph;

namespace {

const char* const Names14[] = {"a",  "b", "c", "d", "e", "f", "g1",
                               "g2", "h", "i", "j", "k", "l", "m"};
const char* const Names16[] = {"a1", "a2", "b", "c", "d1", "d2", "e", "f",
                               "g1", "g2", "h", "i", "j",  "k",  "l", "m"};

// A code from the names of its lit segments, as the headers' pictures name them.
std::string Code(int Segments, const std::string& Lit) {
    std::set<std::string> On;
    std::istringstream In(Lit);
    for (std::string Name; In >> Name;)
        On.insert(Name);
    std::string Out;
    for (int I = 0; I < Segments; ++I) {
        const std::string Name = Segments == 14 ? Names14[I] : Names16[I];
        Out += On.count(Name) ? '1' : '0';
        On.erase(Name);
    }
    EXPECT_TRUE(On.empty()) << "no segment " << *On.begin();
    return Out;
}

bool Listed(char32_t C) {
    return (C >= 0x20 && C <= 0x7E && C != U'.') || C == 0xB0;
}

} // namespace

// Every printable ASCII character but '.' (the point) has a glyph, and the
// degree sign; nothing else does: every code point below U+3000 and a random
// sample beyond (fixed seed).
TEST(GlyphKinds, EveryPrintableCharacterAndNothingElse) {
    std::vector<char32_t> Probes;
    for (char32_t C = 0; C < 0x3000; ++C)
        Probes.push_back(C);
    std::mt19937 Random(1416);
    std::uniform_int_distribution<std::uint32_t> Any(0, 0x10FFFF);
    for (int I = 0; I < 5000; ++I)
        Probes.push_back(Any(Random));
    Probes.push_back(0xFFFFFFFF);
    for (const int Segments : {14, 16}) {
        SCOPED_TRACE(Segments);
        for (const char32_t C : Probes)
            ASSERT_EQ(HasGlyph(C, Segments), Listed(C)) << "U+" << std::hex << unsigned(C);
        std::set<char32_t> Seen;
        for (const SevenSegment::TGlyph& G : SevenSegment::GlyphTable(Segments)) {
            EXPECT_EQ(G.Code.size(), std::size_t(Segments));
            EXPECT_TRUE(Seen.insert(G.Char).second) << "listed twice: " << char(G.Char);
            EXPECT_EQ(GlyphCode(G.Char, Segments), G.Code);
        }
        EXPECT_EQ(Seen.size(), 95u); // 94 printable characters but '.', the space, the degree sign
    }
    EXPECT_EQ(SevenSegment::GlyphTable(14).data(), SevenSegment::Glyphs14().data());
    EXPECT_EQ(SevenSegment::GlyphTable(16).data(), SevenSegment::Glyphs16().data());
    // Seven segments keep their table: 52 characters, no K.
    EXPECT_EQ(SevenSegment::GlyphTable(7).size(), 52u);
    EXPECT_FALSE(HasGlyph(U'K', 7));
}

// The ten digits and 26 letters light 36 different sets of segments on both
// kinds, so that no reading is ambiguous: 0 is not O, 5 not S, 8 not B,
// 1 not I, 2 not Z. Both cases of every letter have a glyph.
TEST(GlyphKinds, LettersAndDigitsCanBeToldApart) {
    for (const int Segments : {14, 16}) {
        SCOPED_TRACE(Segments);
        std::map<std::string, char> Owner;
        for (char C = '0'; C <= 'Z'; C = C == '9' ? 'A' : char(C + 1)) {
            const auto [Where, New] =
                Owner.emplace(std::string(GlyphCode(char32_t(C), Segments)), C);
            EXPECT_TRUE(New) << C << " looks like " << Where->second;
        }
        EXPECT_EQ(Owner.size(), 36u);
        for (char C = 'a'; C <= 'z'; ++C)
            EXPECT_TRUE(HasGlyph(char32_t(C), Segments)) << C;
    }
}

// A few glyphs read off the pictures in the headers, by the names of their
// segments: the order of a code is the one drawn there.
TEST(GlyphKinds, CodesFollowTheHeadersOrder) {
    struct Case {
        int Segments;
        char32_t Char;
        const char* Lit;
    };
    const Case Cases[] = {
        {14, U'K', "e f g1 j m"},
        {14, U'M', "b c e f h j"},
        {14, U'W', "b c e f k m"},
        {14, U'X', "h j k m"},
        {14, U'Z', "a d j k"},
        {14, U'0', "a b c d e f j k"},
        {14, U'*', "g1 g2 h i j k l m"},
        {14, U'-', "g1 g2"},
        {14, U' ', ""},
        {16, U'K', "e f g1 j m"},
        {16, U'Z', "a1 a2 d1 d2 j k"},
        {16, U'8', "a1 a2 b c d1 d2 e f g1 g2"},
        {16, U'[', "a2 d2 i l"},
        {16, U'\u00B0', "a2 b g2 i"},
        {16, U'_', "d1 d2"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(GlyphCode(C.Char, C.Segments), Code(C.Segments, C.Lit))
            << char(C.Char) << " on " << C.Segments;
}

// A 16-segment glyph is the 14-segment one with each whole bar as its two
// halves, but for the forms Glyphs16.h lists as its own.
TEST(GlyphKinds, SixteenSegmentsAreFourteenWithHalves) {
    const std::u32string Own = U"aftz[]{}\u00B0";
    for (const SevenSegment::TGlyph& G : SevenSegment::Glyphs16()) {
        const std::string_view C16 = G.Code, C14 = GlyphCode(G.Char, 14);
        ASSERT_EQ(C14.size(), 14u);
        // a1 a2 b c d1 d2 e f g1 … m against a b c d e f g1 … m.
        std::string Merged;
        Merged += C16[0] == '1' || C16[1] == '1' ? '1' : '0';
        Merged += C16.substr(2, 2);
        Merged += C16[4] == '1' || C16[5] == '1' ? '1' : '0';
        Merged += C16.substr(6);
        const bool Whole = C16[0] == C16[1] && C16[4] == C16[5];
        if (Own.find(G.Char) != std::u32string::npos)
            EXPECT_FALSE(Whole && Merged == C14) << char(G.Char) << " has no form of its own";
        else
            EXPECT_TRUE(Whole && Merged == C14) << char(G.Char);
    }
}

TEST(GlyphKinds, CellCodesAndKinds) {
    struct Case {
        int Asked, Kind;
    };
    for (const Case C :
         {Case{7, 7}, {-1, 7}, {0, 7}, {13, 7}, {14, 14}, {15, 14}, {16, 16}, {1000, 16}})
        EXPECT_EQ(SevenSegment::CellSegments(C.Asked), C.Kind) << C.Asked;
    // '*' is the blank padding on seven segments, the asterisk on the others;
    // ' ' and any character without a glyph are blank everywhere.
    EXPECT_EQ(CellCode('*', 7), "0000000");
    EXPECT_EQ(CellCode('*', 14), GlyphCode(U'*', 14));
    EXPECT_EQ(CellCode(' ', 16), "0000000000000000");
    EXPECT_EQ(CellCode('\x01', 14), "00000000000000");
    EXPECT_EQ(CellCode('\xB0', 16), GlyphCode(U'\u00B0', 16));
    EXPECT_EQ(CellCode('5', 9), CellCode('5')); // any other count is seven segments
}

TEST(GlyphKinds, TextsSplitByTheKindsGlyphs) {
    struct Case {
        const char* Text;
        int Segments;
        const char* Cells; // '_' blank
        std::size_t Unshown;
        const char32_t* Named;
    };
    const Case Cases[] = {
        {"HELLO WORLD", 7, "HELLO__ORLD", 1, U"W"},
        {"HELLO WORLD", 14, "HELLO_WORLD", 0, U""},
        {"HELLO WORLD", 16, "HELLO_WORLD", 0, U""},
        {"MENU 1/2 *", 16, "MENU_1/2_*", 0, U""},
        {"21.5\u00B0C?", 14,
         "21.5\xB0"
         "C?",
         0, U""},
        {"\u00C9t\u00E9!", 16, "_t_!", 2, U"\u00C9\u00E9"},
        {"a~\x7F", 14, "a~_", 1, U"\x7F"},
    };
    std::vector<SevenSegment::TTextCell> Out;
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Text) + " on " + std::to_string(C.Segments));
        EXPECT_EQ(SevenSegment::TextCells(C.Text, Out, C.Segments, false), C.Unshown);
        std::string Cells;
        for (const SevenSegment::TTextCell& Cell : Out) {
            Cells += Cell.Char == ' ' ? '_' : Cell.Char;
            if (Cell.Point) Cells += '.';
        }
        EXPECT_EQ(Cells, C.Cells);
        EXPECT_EQ(SevenSegment::UnshownCharacters(C.Text, C.Segments, false), C.Named);
    }
}
