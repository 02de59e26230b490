#pragma once

#include "SevenSegment/ComponentsExport.h"

#include <cstdint>
#include <string_view>

/// How the Qt faces write numbers, without Qt and without the heap: whole
/// numbers in a mode (hexadecimal, decimal, octal, binary), real values in
/// fixed point with a number of decimals, rounded half away from zero as they
/// read in decimal, and the nearest 32-bit integer of a real value.

namespace SevenSegment {

/// How a whole number is written; in QLCDNumber's order, so that a Qt face
/// maps its modes one to one.
enum class TNumberMode : std::uint8_t {
    Hex, ///< hexadecimal, capital letters
    Dec, ///< decimal
    Oct, ///< octal
    Bin, ///< binary
};

/// A whole number's text, held without the heap: at most a sign and 32
/// binary digits.
struct SEVSEG_COMPONENTS_EXPORT TNumberText {
    /// The characters; the first Length count.
    char Chars[34];
    /// How many characters there are.
    std::uint8_t Length = 0;
    /// The text.
    std::string_view View() const { return {Chars, Length}; }
};

/// Value as a sign and its magnitude in the mode's digits, capital letters,
/// no prefix and no leading zeros: -31 is "-31", "-1F", "-37" or "-11111";
/// the most negative value is "-80000000" in hexadecimal.
SEVSEG_COMPONENTS_EXPORT TNumberText WriteInteger(std::int32_t Value, TNumberMode Mode) noexcept;

/// The most digits after the point a face writes; more are taken as this. It
/// bounds the text of any real value (see TRealText) and is far more than a
/// row of cells a person reads.
inline constexpr int MaxDecimals = 99;

/// Decimals kept within 0 … MaxDecimals.
SEVSEG_COMPONENTS_EXPORT int ClampDecimals(int Decimals) noexcept;

/// A real value's fixed-point text, held without the heap: at most a sign,
/// 309 digits before the point (DBL_MAX), the point and MaxDecimals digits.
struct SEVSEG_COMPONENTS_EXPORT TRealText {
    /// The characters; the first Length count.
    char Chars[1 + 309 + 1 + 1 + MaxDecimals];
    /// How many characters there are.
    std::uint16_t Length = 0;
    /// The text.
    std::string_view View() const { return {Chars, Length}; }
};

/// Writes finite Value with ClampDecimals(Decimals) digits after a point (no
/// point for 0), rounded half away from zero as Value reads in decimal, that
/// is its shortest text that reads back as the same double: 2.675 gives
/// "2.68" and 0.125 "0.13" with 2 decimals, -2.5 gives "-3" with none. A
/// result of zero has no sign ("0.0" for -0.04). NaN and the infinities have
/// no such text: false, and Out is left empty.
SEVSEG_COMPONENTS_EXPORT bool WriteReal(double Value, int Decimals, TRealText& Out) noexcept;

/// Whether Value rounds (half away from zero) to a 32-bit integer.
SEVSEG_COMPONENTS_EXPORT bool RoundsToInt32(double Value) noexcept;

/// The nearest 32-bit integer, half away from zero; beyond the range the
/// nearest end of it; NaN gives 0.
SEVSEG_COMPONENTS_EXPORT std::int32_t NearestInt32(double Value) noexcept;

/// The mode numbered Number in the order of the Qt faces' Mode enums (Hex,
/// Dec, Oct, Bin, as in QLCDNumber); any other number is Dec.
inline TNumberMode NumberModeOf(int Number) {
    return Number >= 0 && Number <= int(TNumberMode::Bin) ? static_cast<TNumberMode>(Number)
                                                          : TNumberMode::Dec;
}

} // namespace SevenSegment
