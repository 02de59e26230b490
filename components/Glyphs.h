#pragma once

#include "SevenSegment/ComponentsExport.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SevenSegment {

/// The characters a seven-segment cell can show, and the segments each
/// lights: a code of seven characters, segments a to g ('1' lit), as
/// TSevSeg::Encode gives for the cell characters of a value. The cells of 14
/// and 16 segments have tables of their own, listed in Glyphs14.h and
/// Glyphs16.h; the functions below that take a count of segments read the
/// table of that kind of cell.
///
///     a          character     code      lit
///   f   b        0             1111110   a b c d e f
///     g          1             0110000   b c
///   e   c        2             1101101   a b d e g
///     d          3             1111001   a b c d g
///                4             0110011   b c f g
///                5  S s        1011011   a c d f g
///                6             1011111   a c d e f g
///                7             1110000   a b c
///                8             1111111   all seven
///                9             1111011   a b c d f g
///                A a           1110111   a b c e f g
///                b B           0011111   c d e f g
///                C             1001110   a d e f
///                c             0001101   d e g
///                d D           0111101   b c d e g
///                E e           1001111   a d e f g
///                F f           1000111   a e f g
///                G g           1011110   a c d e f
///                H             0110111   b c e f g
///                h             0010111   c e f g
///                I i           0000110   e f
///                J j           0111100   b c d e
///                L l           0001110   d e f
///                n N           0010101   c e g
///                O             1111110   a b c d e f (as 0)
///                o             0011101   c d e g
///                P p           1100111   a b e f g
///                r R           0000101   e g
///                t T           0001111   d e f g
///                U             0111110   b c d e f
///                u             0011100   c d e
///                y Y           0111011   b c d f g
///                - (minus)     0000001   g
///                _             0001000   d
///                ° (U+00B0)    1100011   a b f g
///                space         0000000   none
///
/// Where a letter has one legible form, both cases give it (b for B, d for D,
/// A for a); C and c, H and h, O and o, U and u differ. Every other character
/// has no glyph. '.' is no cell character either: it lights a cell's decimal
/// point (see TextCells). ':' and '\'' are marks, not glyphs: where a face
/// asks for narrow marks they take a narrow cell of their own (see
/// IsNarrowMark), else they have no glyph.
///
/// The code of Ch, or an empty view when Ch has no glyph.
SEVSEG_COMPONENTS_EXPORT std::string_view GlyphCode(char32_t Ch) noexcept;

/// Whether Ch is listed above.
inline bool HasGlyph(char32_t Ch) noexcept {
    return !GlyphCode(Ch).empty();
}

/// One row of a glyph table: a character and its code, one character per
/// segment in the order of the cell's kind ('1' lit).
struct TGlyph {
    /// The character shown.
    char32_t Char;
    /// Its segments.
    std::string_view Code;
};

/// The kind of cell a count of segments asks for: 16 for 16 or more, 14 for
/// 14 or 15, else 7. A face or a stored form with any other number still
/// draws one of the three kinds.
constexpr int CellSegments(int Count) noexcept {
    return Count >= 16 ? 16 : Count >= 14 ? 14 : 7;
}

/// The glyph table of the kind CellSegments(Segments), in the order its
/// header lists it (this one, Glyphs14.h, Glyphs16.h).
SEVSEG_COMPONENTS_EXPORT std::span<const TGlyph> GlyphTable(int Segments) noexcept;

/// The code of Ch on a cell of CellSegments(Segments) segments (as many
/// characters), or an empty view when Ch has no glyph there.
SEVSEG_COMPONENTS_EXPORT std::string_view GlyphCode(char32_t Ch, int Segments) noexcept;

/// Whether Ch has a glyph on a cell of CellSegments(Segments) segments.
inline bool HasGlyph(char32_t Ch, int Segments) noexcept {
    return !GlyphCode(Ch, Segments).empty();
}

/// One cell of a text: the character it shows and whether its decimal point
/// is lit. Every character with a glyph fits a byte (the degree sign is 0xB0,
/// its Latin-1 code); a character without one is kept as a space.
struct SEVSEG_COMPONENTS_EXPORT TTextCell {
    /// The character shown, a key of CellCode.
    char Char = ' ';
    /// Whether the cell's decimal point is lit.
    bool Point = false;
    /// The same character and point.
    friend bool operator==(const TTextCell&, const TTextCell&) = default;
};

/// The code of a cell character (a TTextCell's Char, or a value's '0' to '9',
/// '-' and '*' for blank); the blank code for anything else.
SEVSEG_COMPONENTS_EXPORT std::string_view CellCode(char Ch) noexcept;

/// The code of a cell character on a cell of CellSegments(Segments)
/// segments; the blank code for a character without a glyph there. On 14
/// and 16 segments '*' is the asterisk: a blank cell is ' '.
SEVSEG_COMPONENTS_EXPORT std::string_view CellCode(char Ch, int Segments) noexcept;

/// Whether a cell character is a mark that takes a narrow cell: the colon
/// ':' (two dots, as on a clock) and the apostrophe '\'' (one dot at the
/// top). Such cells exist only in texts split with narrow marks.
inline bool IsNarrowMark(char Ch) noexcept {
    return Ch == ':' || Ch == '\'';
}

/// Splits UTF-8 text into the cells that show it, into Cells (which is
/// cleared first, so its storage is reused). Every character takes one cell,
/// except a '.' that follows a cell whose point is not lit yet: it lights that
/// point. So "23.5" takes three cells, ".5" two (a blank one with its point)
/// and "1..2" three. A character without a glyph, combining marks and each
/// code point of a surrogate pair included, takes a blank cell, and so does
/// each byte that is not part of well-formed UTF-8. Returns how many cells
/// stand for such characters.
SEVSEG_COMPONENTS_EXPORT std::size_t TextCells(std::string_view Text,
                                               std::vector<TTextCell>& Cells);
/// The same for cells of CellSegments(Segments) segments: a character takes
/// a blank cell where that kind of cell has no glyph for it. With
/// NarrowMarks, ':' and '\'' take a narrow cell each (Char ':' or '\''),
/// whose point a '.' never lights: "12:30" is four digit cells and a
/// colon's; without, they are characters as any other (a glyph on 14 and 16
/// segments, none on 7). Both are spelt out, so that neither can be taken
/// for the other.
SEVSEG_COMPONENTS_EXPORT std::size_t TextCells(std::string_view Text, std::vector<TTextCell>& Cells,
                                               int Segments, bool NarrowMarks);

/// How many cells TextCells makes of Text, without keeping them.
SEVSEG_COMPONENTS_EXPORT std::size_t TextCellCount(std::string_view Text) noexcept;

/// The cells TextCells makes of Text, told apart: the digit cells, and the
/// narrow cells of the marks.
struct SEVSEG_COMPONENTS_EXPORT TCellCount {
    /// Cells as wide as a digit.
    std::size_t Wide = 0;
    /// Narrow cells (':' and '\'' with NarrowMarks).
    std::size_t Narrow = 0;
};
/// See TCellCount.
SEVSEG_COMPONENTS_EXPORT TCellCount CountTextCells(std::string_view Text,
                                                   bool NarrowMarks) noexcept;

/// The characters of UTF-8 Text that have no glyph, each once, in the order
/// they first appear; a byte that is not well-formed UTF-8 is U+FFFD.
SEVSEG_COMPONENTS_EXPORT std::u32string UnshownCharacters(std::string_view Text);
/// The same for cells of CellSegments(Segments) segments; with NarrowMarks,
/// ':' and '\'' are shown.
SEVSEG_COMPONENTS_EXPORT std::u32string UnshownCharacters(std::string_view Text, int Segments,
                                                          bool NarrowMarks);

} // namespace SevenSegment
