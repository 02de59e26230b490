/*
 * Turns the text of a form description into tokens, one for each call of Next. The constructor
 * first walks the whole text and refuses NUL bytes and malformed UTF-8, and the scanning code
 * relies on that: Peek can use NUL to mean the end of the text, and columns can be counted by
 * skipping continuation bytes. Next picks the token's kind from its first character and leaves
 * numbers and strings to Number and QuotedString. Token texts are views into the caller's text,
 * while decoded strings are built in Value.
 */
#include "SevenSegment/framework/core/FormLexer.h"

#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <cstdint>

namespace SevenSegment::fw {

namespace {

bool IsLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
bool IsHexDigit(char C) {
    return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}
bool IsWordChar(char C) {
    return IsLetter(C) || IsDigit(C);
}
bool IsContinuation(unsigned char B) {
    return (B & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view Text, std::size_t At) {
    auto Byte = [&](std::size_t I) -> unsigned {
        // Past the end this gives 0x100, which lies in none of the ranges below, so a sequence cut
        // off by the end of the text fails without a length check.
        return At + I < Text.size() ? static_cast<unsigned char>(Text[At + I]) : 0x100;
    };
    auto In = [](unsigned B, unsigned Lo, unsigned Hi) { return B >= Lo && B <= Hi; };
    const unsigned B0 = Byte(0);
    if (B0 < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (In(B0, 0xC2, 0xDF)) return In(Byte(1), 0x80, 0xBF) ? 2 : 0;
    if (In(B0, 0xE0, 0xEF)) {
        // No overlong forms (E0 needs A0…) and no surrogates (ED needs …9F).
        const unsigned Lo = B0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned Hi = B0 == 0xED ? 0x9F : 0xBF;
        return In(Byte(1), Lo, Hi) && In(Byte(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (In(B0, 0xF0, 0xF4)) {
        // F0 needs 90 or more, as less would be an overlong form, and F4 allows at most 8F, which
        // ends at U+10FFFF.
        const unsigned Lo = B0 == 0xF0 ? 0x90 : 0x80;
        const unsigned Hi = B0 == 0xF4 ? 0x8F : 0xBF;
        return In(Byte(1), Lo, Hi) && In(Byte(2), 0x80, 0xBF) && In(Byte(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

namespace {

// Code must already be a valid code point; QuotedString checks that. For example 233 ($E9) gives
// the bytes C3 A9.
void AppendUtf8(std::string& Out, std::uint32_t Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

std::string HexByte(unsigned char B) {
    const char* Digits = "0123456789ABCDEF";
    return {'$', Digits[B >> 4], Digits[B & 15]};
}

} // namespace

std::size_t FindInvalidUtf8(std::string_view Text) {
    for (std::size_t I = 0; I < Text.size();) {
        const std::size_t N = Utf8SequenceLength(Text, I);
        if (N == 0) return I;
        I += N;
    }
    return std::string_view::npos;
}

std::string Quoted(std::string_view Text) {
    constexpr int MaxChars = 40;
    std::size_t Cut = 0;
    int Chars = 0;
    while (Cut < Text.size()) {
        // Only the first byte of a character counts, and the loop stops in front of the 41st one,
        // so the cut does not split a sequence and a text of exactly 40 characters stays whole.
        if (!IsContinuation(static_cast<unsigned char>(Text[Cut])) && ++Chars > MaxChars) break;
        ++Cut;
    }
    std::string Out = "'";
    Out.append(Text.substr(0, Cut));
    if (Cut < Text.size()) Out += "...";
    Out += '\'';
    return Out;
}

TFormLexer::TFormLexer(std::string_view AText) : FText(AText) {
    // Checked up front so that everything after may take the text as UTF-8
    // without NULs, also inside strings and in the text of error messages.
    int Line = 1;
    int Column = 1;
    for (std::size_t I = 0; I < FText.size();) {
        const unsigned char B = static_cast<unsigned char>(FText[I]);
        if (B == 0) Fail(Line, Column, "NUL byte in the text");
        const std::size_t N = Utf8SequenceLength(FText, I);
        if (N == 0) Fail(Line, Column, "invalid UTF-8 (byte " + HexByte(B) + ")");
        if (B == '\n') {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
        I += N;
    }
    // Skipped by position alone, so the first token still stands at column 1.
    if (FText.starts_with("\xEF\xBB\xBF")) FPos = 3; // a byte order mark
}

char TFormLexer::Peek(std::size_t Ahead) const {
    return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
}

// Must not be called at the end of the text. A character of several bytes moves the column once,
// at its first byte.
void TFormLexer::Advance() {
    const char C = FText[FPos++];
    if (C == '\n') {
        ++FLine;
        FColumn = 1;
    } else if (!IsContinuation(static_cast<unsigned char>(C))) {
        ++FColumn;
    }
}

void TFormLexer::Fail(int Line, int Column, const std::string& What) const {
    throw EReadError(Line, Column, What);
}

TToken TFormLexer::Next() {
    while (FPos < FText.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r'))
        Advance();
    TToken T;
    T.Line = FLine;
    T.Column = FColumn;
    const std::size_t Start = FPos;
    const char C = Peek();
    if (FPos >= FText.size()) {
        T.Kind = TTokenKind::End;
    } else if (C == '\n') {
        T.Kind = TTokenKind::LineEnd;
        Advance();
    } else if (IsLetter(C)) {
        T.Kind = TTokenKind::Identifier;
        for (;;) {
            while (IsWordChar(Peek()))
                Advance();
            // A dot joins two parts only when a letter follows: Position.X is one token, while the
            // dot of 'Name.' stays behind and fails in the next call.
            if (Peek() != '.' || !IsLetter(Peek(1))) break;
            Advance();
        }
    } else if (IsDigit(C) || C == '$' ||
               ((C == '-' || C == '+') && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
        Number(T);
    } else if (C == '\'' || C == '#') {
        QuotedString(T);
    } else if (C == '=' || C == ':' || C == '[' || C == ']' || C == ',') {
        T.Kind = TTokenKind::Symbol;
        Advance();
    } else {
        const unsigned char B = static_cast<unsigned char>(C);
        const std::size_t N = Utf8SequenceLength(FText, FPos);
        Fail(T.Line, T.Column,
             B < 0x20 || B == 0x7F ? "unexpected character #" + IntToStr(B)
                                   : "unexpected character " + Quoted(FText.substr(FPos, N)));
    }
    T.Text = FText.substr(Start, FPos - Start);
    return T;
}

void TFormLexer::Number(TToken& T) {
    const std::size_t Start = FPos;
    T.Kind = TTokenKind::Integer;
    if (Peek() == '-' || Peek() == '+') Advance();
    if (Peek() == '$') {
        Advance();
        while (IsHexDigit(Peek()))
            Advance();
    } else {
        while (IsDigit(Peek()))
            Advance();
        if (Peek() == '.' && IsDigit(Peek(1))) {
            T.Kind = TTokenKind::Float;
            Advance();
            while (IsDigit(Peek()))
                Advance();
        }
        // The exponent is taken only when a digit follows, directly or after a sign. In '12E' the
        // E stays behind and the check at the end refuses the whole word.
        const char Sign = Peek(1);
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Sign) || ((Sign == '-' || Sign == '+') && IsDigit(Peek(2))))) {
            T.Kind = TTokenKind::Float;
            Advance();
            if (!IsDigit(Peek())) Advance();
            while (IsDigit(Peek()))
                Advance();
        }
    }
    // "12abc", "$", "1.", "$FG": one bad number rather than two odd tokens.
    const bool NoDigits = FText[FPos - 1] == '$';
    if (NoDigits || IsWordChar(Peek()) || Peek() == '.') {
        while (IsWordChar(Peek()) || Peek() == '.')
            Advance();
        Fail(T.Line, T.Column, "bad number " + Quoted(FText.substr(Start, FPos - Start)));
    }
}

// Joins adjacent quoted parts and character codes into one value until something else follows:
// 'it''s'#10'ok' gives it's, a line feed and ok.
void TFormLexer::QuotedString(TToken& T) {
    T.Kind = TTokenKind::String;
    for (;;) {
        if (Peek() == '\'') {
            Advance();
            for (;;) {
                if (FPos >= FText.size() || Peek() == '\n')
                    Fail(T.Line, T.Column, "unterminated string");
                if (Peek() == '\'') {
                    // A quote directly after this one stands for a single quote in the value;
                    // otherwise the part ends here.
                    Advance();
                    if (Peek() != '\'') break;
                }
                T.Value += Peek();
                Advance();
            }
        } else if (Peek() == '#') {
            const int Line = FLine;
            const int Column = FColumn;
            const std::size_t Start = FPos;
            Advance();
            std::uint32_t Code = 0;
            bool Digits = false;
            while (IsDigit(Peek())) {
                Digits = true;
                // Stops growing once past the limit, so a long run of digits cannot wrap round to
                // a valid code; the largest value reached is 11141119, which fits in 32 bits.
                if (Code <= 0x10FFFF) Code = Code * 10 + static_cast<std::uint32_t>(Peek() - '0');
                Advance();
            }
            const std::string_view Text = FText.substr(Start, FPos - Start);
            if (!Digits) Fail(Line, Column, "bad character code " + Quoted(Text));
            if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
                Fail(Line, Column, "character code " + Quoted(Text) + " is out of range");
            // #0 is accepted, so Value can hold a NUL even though the text cannot.
            AppendUtf8(T.Value, Code);
        } else {
            return;
        }
    }
}

} // namespace SevenSegment::fw
