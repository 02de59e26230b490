#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SevenSegment::fw {

/// Base of every error the framework and its run-time routines raise. The
/// message is what the error report shows.
///
/// \code
/// try {
///     Digits.SetValue(fw::StrToInt(Text));
/// } catch (const fw::Exception& E) {
///     fw::ReportError(E);   // "'12a' is not a valid integer value" in a box
/// }
/// \endcode
class SEVSEG_CORE_EXPORT Exception : public std::runtime_error {
public:
    /// The error with that message.
    explicit Exception(const std::string& AMessage)
        : std::runtime_error(AMessage), FMessage(AMessage) {}
    /// The whole message; what() stops at the first NUL a quoted text may hold.
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

/// A text that is not a number of the kind asked for.
class SEVSEG_CORE_EXPORT EConvertError : public Exception {
public:
    /// The error with that message.
    using Exception::Exception;
};

/// A floating-point value that has no result of the kind asked for (NaN, out of range).
class SEVSEG_CORE_EXPORT EInvalidOp : public Exception {
public:
    /// The error with that message.
    using Exception::Exception;
};

/// Decimal text of an integer without touching the heap: at most 20 characters
/// (the sign and 19 digits of the most negative 64-bit value).
struct SEVSEG_CORE_EXPORT TIntText {
    char Chars[20];          ///< The characters; only the first Length count.
    std::uint8_t Length = 0; ///< How many characters there are.
    /// The text as a view into Chars.
    std::string_view View() const { return {Chars, Length}; }
};

/// Value in decimal, "-" in front when negative, without the heap.
SEVSEG_CORE_EXPORT TIntText IntToText(std::int64_t Value) noexcept;
/// Value in decimal, "-" in front when negative: IntToStr(-42) is "-42".
SEVSEG_CORE_EXPORT std::string IntToStr(std::int64_t Value);

/// Accepts: leading spaces (code 32 only), at most one sign, then decimal digits
/// or a hexadecimal number after "$", "x", "X", "0x" or "0X"; nothing after the
/// digits. Decimal must fit in 32 signed bits; hexadecimal in 32 bits, read as
/// two's complement. Anything else raises EConvertError naming the whole text.
SEVSEG_CORE_EXPORT std::int32_t StrToInt(std::string_view S);

/// The error StrToInt raises for S, for callers that reject a text themselves.
[[noreturn]] SEVSEG_CORE_EXPORT void ThrowNotAnInteger(std::string_view S);

/// Count copies of Ch; none for a Count of 0 or below.
SEVSEG_CORE_EXPORT std::string StringOfChar(char Ch, std::int64_t Count);

/// Equality with tolerance. With Epsilon 0 the tolerance is
/// max(min(|A|, |B|) * 1E-4, 1E-4), rounded to float; the difference itself is
/// formed in extended precision and compared unrounded.
SEVSEG_CORE_EXPORT bool SameValue(float A, float B, float Epsilon = 0) noexcept;

/// Nearest integer, a half going to the even neighbour. NaN, infinities and
/// values beyond 64 bits raise EInvalidOp.
SEVSEG_CORE_EXPORT std::int64_t Round(double Value);

} // namespace SevenSegment::fw
