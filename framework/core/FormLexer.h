#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace SevenSegment::fw {

/// What a token of a form description is.
enum class TTokenKind : unsigned char {
    Identifier, ///< Letters, digits and '_', dotted parts included: Position.X
    Integer,    ///< -12, $FF244024
    Float,      ///< 16.5, 1E-4
    String,     ///< 'it''s'#10'ok' (Value holds the decoded UTF-8)
    Symbol,     ///< = : [ ] ,
    LineEnd,    ///< The end of a line.
    End,        ///< The end of the text.
};

/// One token of a form description, where it stands.
struct SEVSEG_CORE_EXPORT TToken {
    TTokenKind Kind = TTokenKind::End; ///< What it is.
    std::string_view Text;             ///< As written.
    int Line = 1;                      ///< Its line, from 1.
    int Column = 1;                    ///< Its first character's column, from 1.
    std::string Value;                 ///< String only: the decoded UTF-8.
};

/// Splits a form description into tokens. The whole text is checked first:
/// NUL bytes and anything that is not UTF-8 are errors wherever they stand.
/// Every error is raised as EReadError at its line and column.
///
/// \code
/// fw::TFormLexer Lexer("Value = 42\n");
/// for (fw::TToken T = Lexer.Next(); T.Kind != fw::TTokenKind::End; T = Lexer.Next())
///     std::printf("%d:%d %.*s\n", T.Line, T.Column, int(T.Text.size()), T.Text.data());
/// \endcode
class SEVSEG_CORE_EXPORT TFormLexer {
public:
    /// Checks the whole of AText; it must outlive the lexer and its tokens.
    explicit TFormLexer(std::string_view AText);
    /// The next token; End at the end of the text, and again after it.
    TToken Next();

private:
    char Peek(std::size_t Ahead = 0) const;
    void Advance();
    [[noreturn]] void Fail(int Line, int Column, const std::string& What) const;
    void Number(TToken& T);
    void QuotedString(TToken& T);

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    int FColumn = 1;
};

/// Length of the well-formed UTF-8 sequence that starts at Text[At] (1 to 4),
/// or 0 when none starts there (At past the end included).
SEVSEG_CORE_EXPORT std::size_t Utf8SequenceLength(std::string_view Text, std::size_t At);

/// Offset of the first byte of text that is not well-formed UTF-8 (overlong
/// forms, surrogates and code points past U+10FFFF included), or npos.
SEVSEG_CORE_EXPORT std::size_t FindInvalidUtf8(std::string_view Text);

/// Offending text for an error message: in single quotes, long text cut short.
SEVSEG_CORE_EXPORT std::string Quoted(std::string_view Text);

} // namespace SevenSegment::fw
