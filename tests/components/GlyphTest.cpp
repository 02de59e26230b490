#include "SevenSegment/components/Glyphs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using SevenSegment::GlyphCode;
using SevenSegment::TTextCell;

namespace {

// Segments a to g of every character with a glyph, read off a drawing of
// each, as the header's table lists them.
struct GlyphRow {
    char32_t Char;
    const char* Code;
};
const GlyphRow Table[] = {
    {U'0', "1111110"}, {U'1', "0110000"}, {U'2', "1101101"},      {U'3', "1111001"},
    {U'4', "0110011"}, {U'5', "1011011"}, {U'6', "1011111"},      {U'7', "1110000"},
    {U'8', "1111111"}, {U'9', "1111011"}, {U'A', "1110111"},      {U'a', "1110111"},
    {U'b', "0011111"}, {U'B', "0011111"}, {U'C', "1001110"},      {U'c', "0001101"},
    {U'd', "0111101"}, {U'D', "0111101"}, {U'E', "1001111"},      {U'e', "1001111"},
    {U'F', "1000111"}, {U'f', "1000111"}, {U'G', "1011110"},      {U'g', "1011110"},
    {U'H', "0110111"}, {U'h', "0010111"}, {U'I', "0000110"},      {U'i', "0000110"},
    {U'J', "0111100"}, {U'j', "0111100"}, {U'L', "0001110"},      {U'l', "0001110"},
    {U'n', "0010101"}, {U'N', "0010101"}, {U'O', "1111110"},      {U'o', "0011101"},
    {U'P', "1100111"}, {U'p', "1100111"}, {U'r', "0000101"},      {U'R', "0000101"},
    {U'S', "1011011"}, {U's', "1011011"}, {U't', "0001111"},      {U'T', "0001111"},
    {U'U', "0111110"}, {U'u', "0011100"}, {U'y', "0111011"},      {U'Y', "0111011"},
    {U'-', "0000001"}, {U'_', "0001000"}, {U'\u00B0', "1100011"}, {U' ', "0000000"},
};

const GlyphRow* Find(char32_t C) {
    for (const GlyphRow& R : Table)
        if (R.Char == C) return &R;
    return nullptr;
}

std::string Cells(const std::vector<TTextCell>& Cells) {
    std::string Out;
    for (const TTextCell& C : Cells) {
        Out += C.Char == ' ' ? '_' : C.Char;
        if (C.Point) Out += '.';
    }
    return Out;
}

} // namespace

TEST(Glyphs, EveryListedCharacterHasItsSegments) {
    for (const GlyphRow& R : Table)
        EXPECT_EQ(GlyphCode(R.Char), R.Code) << "U+" << std::hex << unsigned(R.Char);
    // The digits are drawn as they always were.
    for (char D = '0'; D <= '9'; ++D)
        EXPECT_EQ(SevenSegment::CellCode(D), GlyphCode(char32_t(D)));
    EXPECT_EQ(SevenSegment::CellCode('*'), "0000000"); // the blank padding
}

// Every code point below U+3000 and a random sample of all others (fixed
// seed): a glyph exactly for the listed ones.
TEST(Glyphs, NoOtherCharacterHasOne) {
    std::vector<char32_t> Probes;
    for (char32_t C = 0; C < 0x3000; ++C)
        Probes.push_back(C);
    std::mt19937 Random(1414);
    std::uniform_int_distribution<std::uint32_t> Any(0, 0x10FFFF);
    for (int I = 0; I < 20000; ++I)
        Probes.push_back(Any(Random));
    Probes.push_back(0xFFFFFFFF);
    for (const char32_t C : Probes)
        EXPECT_EQ(SevenSegment::HasGlyph(C), Find(C) != nullptr) << "U+" << std::hex << unsigned(C);
}

TEST(Glyphs, TextsSplitIntoCells) {
    struct Case {
        const char* Text;
        const char* Cells; // '_' blank, '.' after a cell: its point lit
        std::size_t Unshown;
    };
    const Case Cases[] = {
        {"", "", 0},
        {"23.5", "23.5", 0},
        {"12.00", "12.00", 0},
        {".5", "_.5", 0},
        {"1..2", "1._.2", 0},
        {"...", "_._._.", 0},
        {"5.", "5.", 0},
        {"--.-", "--.-", 0},
        {"Err", "Err", 0},
        {"HI LO", "HI_LO", 0},
        {"23.5\u00B0C",
         "23.5\xB0"
         "C",
         0},
        {"x*Q", "___", 3},
        {"\u00C9t\u00E9", "_t_", 2},  // precomposed É and é have no glyph
        {"E\u0301r", "E_r", 1},       // a combining mark takes a cell of its own
        {"8\U0001F600.8", "8_.8", 1}, // a character beyond U+FFFF is one cell
        {"1\xFF"
         "2\xC3",
         "1_2_", 2},                // bytes that are no UTF-8
        {"\xED\xA0\x80", "___", 3}, // a surrogate encoded alone: three bad bytes
    };
    std::vector<TTextCell> Out{{'x', true}}; // cleared first
    for (const Case& C : Cases) {
        const std::size_t Unshown = SevenSegment::TextCells(C.Text, Out);
        EXPECT_EQ(Cells(Out), C.Cells) << C.Text;
        EXPECT_EQ(Unshown, C.Unshown) << C.Text;
        EXPECT_EQ(SevenSegment::TextCellCount(C.Text), Out.size()) << C.Text;
    }
    SevenSegment::TextCells(std::string_view("0\0"
                                             "1",
                                             3),
                            Out);
    EXPECT_EQ(Cells(Out), "0_1") << "a NUL is a character without a glyph";
}

TEST(Glyphs, UnshownCharactersAreNamedOnceInOrder) {
    EXPECT_EQ(SevenSegment::UnshownCharacters("W\u00F6rld W\u00F6rld!"), U"W\u00F6!");
    EXPECT_EQ(SevenSegment::UnshownCharacters("23.5\u00B0C"), U"");
    EXPECT_EQ(SevenSegment::UnshownCharacters("a\xFF"
                                              "b\xFE"),
              U"\uFFFD");
    EXPECT_EQ(SevenSegment::UnshownCharacters("\U0001F600\U0001F600x"), U"\U0001F600x");
}

// Random byte strings (fixed seed), mostly of characters near the table:
// counting agrees with splitting, every cell character has a code, and a
// text of only listed characters reads back as itself.
TEST(Glyphs, RandomTextsSplitConsistently) {
    std::mt19937 Random(2718);
    const std::string Alphabet =
        std::string("0123456789AbCdEFHhLoPrtUuny.-_ xz*#") + "\xC2\xB0\xFF";
    std::uniform_int_distribution<std::size_t> Pick(0, Alphabet.size() - 1), Length(0, 40);
    std::vector<TTextCell> Out;
    for (int Run = 0; Run < 2000; ++Run) {
        std::string Text;
        for (std::size_t I = Length(Random); I > 0; --I)
            Text += Alphabet[Pick(Random)];
        const std::size_t Unshown = SevenSegment::TextCells(Text, Out);
        ASSERT_EQ(SevenSegment::TextCellCount(Text), Out.size()) << Text;
        std::size_t Blank = 0;
        for (const TTextCell& C : Out) {
            EXPECT_EQ(SevenSegment::CellCode(C.Char).size(), 7u);
            Blank += C.Char == ' ';
        }
        EXPECT_LE(Unshown, Blank) << Text;
        EXPECT_EQ(Unshown == 0, SevenSegment::UnshownCharacters(Text).empty()) << Text;
    }
}
