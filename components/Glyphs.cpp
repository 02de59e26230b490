#include "SevenSegment/components/Glyphs.h"

#include "SevenSegment/components/Glyphs14.h"
#include "SevenSegment/components/Glyphs16.h"
#include "SevenSegment/framework/core/FormLexer.h"

#include <algorithm>
#include <array>

namespace SevenSegment {

namespace {

// The table of the header, in its order. The digits' codes are the ones a
// value has always been drawn with.
constexpr TGlyph Glyphs[] = {
    {U'0', "1111110"}, {U'1', "0110000"}, {U'2', "1101101"},      {U'3', "1111001"},
    {U'4', "0110011"}, {U'5', "1011011"}, {U'S', "1011011"},      {U's', "1011011"},
    {U'6', "1011111"}, {U'7', "1110000"}, {U'8', "1111111"},      {U'9', "1111011"},
    {U'A', "1110111"}, {U'a', "1110111"}, {U'b', "0011111"},      {U'B', "0011111"},
    {U'C', "1001110"}, {U'c', "0001101"}, {U'd', "0111101"},      {U'D', "0111101"},
    {U'E', "1001111"}, {U'e', "1001111"}, {U'F', "1000111"},      {U'f', "1000111"},
    {U'G', "1011110"}, {U'g', "1011110"}, {U'H', "0110111"},      {U'h', "0010111"},
    {U'I', "0000110"}, {U'i', "0000110"}, {U'J', "0111100"},      {U'j', "0111100"},
    {U'L', "0001110"}, {U'l', "0001110"}, {U'n', "0010101"},      {U'N', "0010101"},
    {U'O', "1111110"}, {U'o', "0011101"}, {U'P', "1100111"},      {U'p', "1100111"},
    {U'r', "0000101"}, {U'R', "0000101"}, {U't', "0001111"},      {U'T', "0001111"},
    {U'U', "0111110"}, {U'u', "0011100"}, {U'y', "0111011"},      {U'Y', "0111011"},
    {U'-', "0000001"}, {U'_', "0001000"}, {U'\u00B0', "1100011"}, {U' ', "0000000"},
};

constexpr std::string_view BlankCode = "0000000";

// Every glyph's character is below 256, so a cell character (a byte) finds
// its code by one index, as a paint needs.
constexpr std::array<std::string_view, 256> MakeByteTable() {
    std::array<std::string_view, 256> Table{};
    for (const TGlyph& G : Glyphs)
        Table[G.Char] = G.Code;
    return Table;
}
constexpr std::array<std::string_view, 256> ByteTable = MakeByteTable();
static_assert(std::all_of(std::begin(Glyphs), std::end(Glyphs),
                          [](const TGlyph& G) { return G.Char < 256 && G.Code.size() == 7; }));

// A byte table of each larger kind, made once from its table: every glyph's
// character is below 256 there too.
struct TByteCodes {
    std::array<std::string_view, 256> Codes{};
    std::string_view Blank;
};

TByteCodes MakeByteCodes(std::span<const TGlyph> Table, std::string_view Blank) {
    TByteCodes Made;
    for (const TGlyph& G : Table)
        Made.Codes[G.Char] = G.Code;
    Made.Blank = Blank;
    return Made;
}

const TByteCodes& ByteCodes(int Segments) {
    static const TByteCodes Codes14 = MakeByteCodes(Glyphs14(), "00000000000000");
    static const TByteCodes Codes16 = MakeByteCodes(Glyphs16(), "0000000000000000");
    return Segments == 16 ? Codes16 : Codes14;
}

constexpr char32_t Replacement = 0xFFFD;

// The code point at Text[At] and its length in bytes; a byte that starts no
// well-formed sequence is U+FFFD of length 1.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view Text, std::size_t At) {
    const std::size_t N = fw::Utf8SequenceLength(Text, At);
    if (N == 0) return {Replacement, 1};
    const auto Byte = [&](std::size_t I) {
        return char32_t(static_cast<unsigned char>(Text[At + I]));
    };
    if (N == 1) return {Byte(0), 1};
    char32_t Code = Byte(0) & (0xFFu >> (N + 1));
    for (std::size_t I = 1; I < N; ++I)
        Code = (Code << 6) | (Byte(I) & 0x3F);
    return {Code, N};
}

} // namespace

std::string_view GlyphCode(char32_t Ch) noexcept {
    return Ch < ByteTable.size() ? ByteTable[Ch] : std::string_view();
}

std::string_view CellCode(char Ch) noexcept {
    const std::string_view Code = ByteTable[static_cast<unsigned char>(Ch)];
    return Code.empty() ? BlankCode : Code;
}

std::span<const TGlyph> GlyphTable(int Segments) noexcept {
    switch (CellSegments(Segments)) {
    case 14:
        return Glyphs14();
    case 16:
        return Glyphs16();
    default:
        return Glyphs;
    }
}

std::string_view GlyphCode(char32_t Ch, int Segments) noexcept {
    Segments = CellSegments(Segments);
    if (Segments == 7) return GlyphCode(Ch);
    return Ch < 256 ? ByteCodes(Segments).Codes[Ch] : std::string_view();
}

std::string_view CellCode(char Ch, int Segments) noexcept {
    Segments = CellSegments(Segments);
    if (Segments == 7) return CellCode(Ch);
    const TByteCodes& Codes = ByteCodes(Segments);
    const std::string_view Code = Codes.Codes[static_cast<unsigned char>(Ch)];
    return Code.empty() ? Codes.Blank : Code;
}

namespace {

bool IsMark(char32_t Code, bool NarrowMarks) {
    return NarrowMarks && (Code == U':' || Code == U'\'');
}

// Calls Cell(Char) for each character that takes a cell and Point() for each
// '.' that lights the point of the cell before it. A narrow mark has no point
// to light.
template <class C, class P>
void Walk(std::string_view Text, bool NarrowMarks, C&& Cell, P&& Point) {
    bool PointFree = false; // the last cell's point is not lit yet
    for (std::size_t At = 0; At < Text.size();) {
        const auto [Code, Length] = CodePointAt(Text, At);
        At += Length;
        if (Code == U'.' && PointFree) {
            Point();
            PointFree = false;
        } else {
            Cell(Code);
            PointFree = Code != U'.' && !IsMark(Code, NarrowMarks);
        }
    }
}

} // namespace

std::size_t TextCells(std::string_view Text, std::vector<TTextCell>& Cells) {
    return TextCells(Text, Cells, 7, false);
}

std::size_t TextCells(std::string_view Text, std::vector<TTextCell>& Cells, int Segments,
                      bool NarrowMarks) {
    Cells.clear();
    std::size_t Unshown = 0;
    Walk(
        Text, NarrowMarks,
        [&](char32_t Code) {
            if (Code == U'.') {
                Cells.push_back({' ', true});
            } else if (HasGlyph(Code, Segments) || IsMark(Code, NarrowMarks)) {
                Cells.push_back({static_cast<char>(Code), false});
            } else {
                ++Unshown;
                Cells.push_back({' ', false});
            }
        },
        [&] { Cells.back().Point = true; });
    return Unshown;
}

std::size_t TextCellCount(std::string_view Text) noexcept {
    std::size_t Count = 0;
    Walk(
        Text, false, [&](char32_t) { ++Count; }, [] {});
    return Count;
}

std::u32string UnshownCharacters(std::string_view Text) {
    return UnshownCharacters(Text, 7, false);
}

TCellCount CountTextCells(std::string_view Text, bool NarrowMarks) noexcept {
    TCellCount Count;
    Walk(
        Text, NarrowMarks,
        [&](char32_t Code) { ++(IsMark(Code, NarrowMarks) ? Count.Narrow : Count.Wide); }, [] {});
    return Count;
}

std::u32string UnshownCharacters(std::string_view Text, int Segments, bool NarrowMarks) {
    // Each with the place it was first seen: sorted by character, then back
    // into the order of the text, so that a long text of many different
    // characters costs n log n.
    std::vector<std::pair<char32_t, std::size_t>> Seen;
    for (std::size_t At = 0; At < Text.size();) {
        const auto [Code, Length] = CodePointAt(Text, At);
        if (Code != U'.' && !HasGlyph(Code, Segments) && !IsMark(Code, NarrowMarks))
            Seen.emplace_back(Code, At);
        At += Length;
    }
    std::stable_sort(Seen.begin(), Seen.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    Seen.erase(std::unique(Seen.begin(), Seen.end(),
                           [](const auto& A, const auto& B) { return A.first == B.first; }),
               Seen.end());
    std::sort(Seen.begin(), Seen.end(),
              [](const auto& A, const auto& B) { return A.second < B.second; });
    std::u32string Unshown;
    for (const auto& [Code, At] : Seen)
        Unshown += Code;
    return Unshown;
}

} // namespace SevenSegment
