#pragma once

#include "SevenSegment/ComponentsExport.h"

#include "SevenSegment/components/Glyphs.h"

#include <span>

namespace SevenSegment {

/// The glyphs of a 14-segment ("starburst") cell: the seven segments' a to f,
/// the middle bar split in two (g1 left, g2 right), the two middle verticals
/// (i above the middle, l below) and the four diagonals (h, j above, k, m
/// below). A code has fourteen characters, in this order ('1' lit):
///
///      ----- a -----
///     |\     |     /|
///     | h    i    j |
///     f  \   |   /  b
///     |    \ | /    |
///      -- g1 - g2 --
///     |    / | \    |
///     e  /   |   \  c
///     | k    l    m |
///     |/     |     \|
///      ----- d -----
///
///     a b c d e f g1 g2 h i j k l m
///
/// Every printable ASCII character has one, and the degree sign. A digit
/// keeps its seven-segment form, but for the zero, slashed so that it is
/// not the letter O, and the one, with a flag so that it is not an I; S, B
/// and Z differ from 5, 8 and 2. Where a lower-case letter has a legible form
/// of its own it has it (a b c d e h i k l m n o q r t u w y z); the others
/// show the capital. A few signs share a form (listed together): a cell has
/// no narrower bracket than < and >, no colon of its own and no bracket
/// other than C's frame. '.' is no cell character: it lights the cell's
/// decimal point (see TextCells).
///
///     character    code             lit
///     space        00000000000000   none
///     !            01100000000000   b c
///     "            00000100010000   f i
///     #            01110011010010   b c d g1 g2 i l
///     $            10110111010010   a c d f g1 g2 i l
///     %            00100111001100   c f g1 g2 j k
///     &            10011010101001   a d e g1 h j m
///     '            00000000010000   i
///     ( <          00000000001001   j m
///     ) >          00000000100100   h k
///     *            00000011111111   g1 g2 h i j k l m
///     +            00000011010010   g1 g2 i l
///     ,            00000000000100   k
///     -            00000011000000   g1 g2
///     /            00000000001100   j k
///     0            11111100001100   a b c d e f j k
///     1            01100000001000   b c j
///     2            11011011000000   a b d e g1 g2
///     3            11110011000000   a b c d g1 g2
///     4            01100111000000   b c f g1 g2
///     5            10110111000000   a c d f g1 g2
///     6            10111111000000   a c d e f g1 g2
///     7            11100000000000   a b c
///     8            11111111000000   a b c d e f g1 g2
///     9            11110111000000   a b c d f g1 g2
///     : |          00000000010010   i l
///     ;            00000000010100   i k
///     =            00010011000000   d g1 g2
///     ?            11000001000010   a b g2 l
///     @            11011101010000   a b d e f g2 i
///     A            11101111000000   a b c e f g1 g2
///     B            11110001010010   a b c d g2 i l
///     C [          10011100000000   a d e f
///     D            11110000010010   a b c d i l
///     E            10011110000000   a d e f g1
///     F f          10001110000000   a e f g1
///     G g          10111101000000   a c d e f g2
///     H            01101111000000   b c e f g1 g2
///     I            10010000010010   a d i l
///     J j          01111000000000   b c d e
///     K            00001110001001   e f g1 j m
///     L            00011100000000   d e f
///     M            01101100101000   b c e f h j
///     N            01101100100001   b c e f h m
///     O            11111100000000   a b c d e f
///     P p          11001111000000   a b e f g1 g2
///     Q            11111100000001   a b c d e f m
///     R            11001111000001   a b e f g1 g2 m
///     S s          10110001100000   a c d g2 h
///     T            10000000010010   a i l
///     U            01111100000000   b c d e f
///     V v          00001100001100   e f j k
///     W            01101100000101   b c e f k m
///     X x          00000000101101   h j k m
///     Y            00000000101010   h j l
///     Z            10010000001100   a d j k
///     \            00000000100001   h m
///     ]            11110000000000   a b c d
///     ^            00000000000101   k m
///     _            00010000000000   d
///     `            00000000100000   h
///     a            00011010000010   d e g1 l
///     b            00111111000000   c d e f g1 g2
///     c            00011011000000   d e g1 g2
///     d            01111011000000   b c d e g1 g2
///     e            11011111000000   a b d e f g1 g2
///     h            00101111000000   c e f g1 g2
///     i            00000000000010   l
///     k            00000000011011   i j l m
///     l            00001100000000   e f
///     m            00101011000010   c e g1 g2 l
///     n            00101011000000   c e g1 g2
///     o            00111011000000   c d e g1 g2
///     q            11100111000000   a b c f g1 g2
///     r            00001010000000   e g1
///     t            00011110000000   d e f g1
///     u            00111000000000   c d e
///     w            00101000000101   c e k m
///     y            01110111000000   b c d f g1 g2
///     z            00010010000100   d g1 k
///     {            10010010010010   a d g1 i l
///     }            10010001010010   a d g2 i l
///     ~            01001011000000   b e g1 g2
///     ° (U+00B0)   11000111000000   a b f g1 g2
///
/// The table, in the order above (one row per character).
SEVSEG_COMPONENTS_EXPORT std::span<const TGlyph> Glyphs14() noexcept;

} // namespace SevenSegment
