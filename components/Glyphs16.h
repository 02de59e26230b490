#pragma once

#include "SevenSegment/ComponentsExport.h"

#include "SevenSegment/components/Glyphs.h"

#include <span>

namespace SevenSegment {

/// The glyphs of a 16-segment cell: a 14-segment cell (Glyphs14.h) whose top
/// and bottom bars are split in two as well (a1 and d1 on the left, a2 and
/// d2 on the right). A code has sixteen characters, in this order ('1' lit):
///
///      -- a1 - a2 --
///     |\     |     /|
///     | h    i    j |
///     f  \   |   /  b
///     |    \ | /    |
///      -- g1 - g2 --
///     |    / | \    |
///     e  /   |   \  c
///     | k    l    m |
///     |/     |     \|
///      -- d1 - d2 --
///
///     a1 a2 b c d1 d2 e f g1 g2 h i j k l m
///
/// The glyphs are those of 14 segments with each whole bar drawn as its two
/// halves, except where a half bar makes a better form: the lower-case a, f,
/// t and z, the brackets [ ] { } (narrow, on the middle verticals) and the
/// degree sign (a small ring in the upper right). A few signs share a form
/// (listed together). '.' is no cell character: it lights the cell's decimal
/// point (see TextCells).
///
///     character    code               lit
///     space        0000000000000000   none
///     !            0011000000000000   b c
///     "            0000000100010000   f i
///     #            0011110011010010   b c d1 d2 g1 g2 i l
///     $            1101110111010010   a1 a2 c d1 d2 f g1 g2 i l
///     %            0001000111001100   c f g1 g2 j k
///     &            1100111010101001   a1 a2 d1 d2 e g1 h j m
///     '            0000000000010000   i
///     ( <          0000000000001001   j m
///     ) >          0000000000100100   h k
///     *            0000000011111111   g1 g2 h i j k l m
///     +            0000000011010010   g1 g2 i l
///     ,            0000000000000100   k
///     -            0000000011000000   g1 g2
///     /            0000000000001100   j k
///     0            1111111100001100   a1 a2 b c d1 d2 e f j k
///     1            0011000000001000   b c j
///     2            1110111011000000   a1 a2 b d1 d2 e g1 g2
///     3            1111110011000000   a1 a2 b c d1 d2 g1 g2
///     4            0011000111000000   b c f g1 g2
///     5            1101110111000000   a1 a2 c d1 d2 f g1 g2
///     6            1101111111000000   a1 a2 c d1 d2 e f g1 g2
///     7            1111000000000000   a1 a2 b c
///     8            1111111111000000   a1 a2 b c d1 d2 e f g1 g2
///     9            1111110111000000   a1 a2 b c d1 d2 f g1 g2
///     : |          0000000000010010   i l
///     ;            0000000000010100   i k
///     =            0000110011000000   d1 d2 g1 g2
///     ?            1110000001000010   a1 a2 b g2 l
///     @            1110111101010000   a1 a2 b d1 d2 e f g2 i
///     A            1111001111000000   a1 a2 b c e f g1 g2
///     B            1111110001010010   a1 a2 b c d1 d2 g2 i l
///     C            1100111100000000   a1 a2 d1 d2 e f
///     D            1111110000010010   a1 a2 b c d1 d2 i l
///     E            1100111110000000   a1 a2 d1 d2 e f g1
///     F            1100001110000000   a1 a2 e f g1
///     G g          1101111101000000   a1 a2 c d1 d2 e f g2
///     H            0011001111000000   b c e f g1 g2
///     I            1100110000010010   a1 a2 d1 d2 i l
///     J j          0011111000000000   b c d1 d2 e
///     K            0000001110001001   e f g1 j m
///     L            0000111100000000   d1 d2 e f
///     M            0011001100101000   b c e f h j
///     N            0011001100100001   b c e f h m
///     O            1111111100000000   a1 a2 b c d1 d2 e f
///     P p          1110001111000000   a1 a2 b e f g1 g2
///     Q            1111111100000001   a1 a2 b c d1 d2 e f m
///     R            1110001111000001   a1 a2 b e f g1 g2 m
///     S s          1101110001100000   a1 a2 c d1 d2 g2 h
///     T            1100000000010010   a1 a2 i l
///     U            0011111100000000   b c d1 d2 e f
///     V v          0000001100001100   e f j k
///     W            0011001100000101   b c e f k m
///     X x          0000000000101101   h j k m
///     Y            0000000000101010   h j l
///     Z            1100110000001100   a1 a2 d1 d2 j k
///     [            0100010000010010   a2 d2 i l
///     \            0000000000100001   h m
///     ]            1000100000010010   a1 d1 i l
///     ^            0000000000000101   k m
///     _            0000110000000000   d1 d2
///     `            0000000000100000   h
///     a            0000101010000010   d1 e g1 l
///     b            0001111111000000   c d1 d2 e f g1 g2
///     c            0000111011000000   d1 d2 e g1 g2
///     d            0011111011000000   b c d1 d2 e g1 g2
///     e            1110111111000000   a1 a2 b d1 d2 e f g1 g2
///     f            0100000011010010   a2 g1 g2 i l
///     h            0001001111000000   c e f g1 g2
///     i            0000000000000010   l
///     k            0000000000011011   i j l m
///     l            0000001100000000   e f
///     m            0001001011000010   c e g1 g2 l
///     n            0001001011000000   c e g1 g2
///     o            0001111011000000   c d1 d2 e g1 g2
///     q            1111000111000000   a1 a2 b c f g1 g2
///     r            0000001010000000   e g1
///     t            0000010011010010   d2 g1 g2 i l
///     u            0001111000000000   c d1 d2 e
///     w            0001001000000101   c e k m
///     y            0011110111000000   b c d1 d2 f g1 g2
///     z            0000100010000100   d1 g1 k
///     {            0100010010010010   a2 d2 g1 i l
///     }            1000100001010010   a1 d1 g2 i l
///     ~            0010001011000000   b e g1 g2
///     ° (U+00B0)   0110000001010000   a2 b g2 i
///
/// The table, in the order above (one row per character).
SEVSEG_COMPONENTS_EXPORT std::span<const TGlyph> Glyphs16() noexcept;

} // namespace SevenSegment
