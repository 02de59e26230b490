/*
 * Fills a component from a form's text: it creates the nested objects, sets their properties and
 * binds their events to methods of the root. ReadComponent runs a TReader in two steps. Read
 * parses the text with one token of lookahead and applies each line at once to the innermost open
 * object; Finish then calls Loaded and commits. When an error leaves before the commit, the
 * reader's destructor deletes the created components and clears the fields it set, but values
 * already set on the root remain. Syntax errors and framework exceptions from creating or setting
 * are raised as EReadError with their position.
 */
#include "SevenSegment/framework/core/FormReader.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormLexer.h"
#include "SevenSegment/framework/core/NamedColors.h"
#include "SevenSegment/framework/core/Resources.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace SevenSegment::fw {

EReadError::EReadError(int ALine, int AColumn, const std::string& What)
    : Exception(IntToStr(ALine) + ":" + IntToStr(AColumn) + ": " + What), FLine(ALine),
      FColumn(AColumn) {}

namespace {

// Nesting has no meaning of its own (every component belongs to the root), so
// a modest limit costs nothing and keeps absurd input from growing the stack
// of open objects without end.
constexpr std::size_t MaxDepth = 64;

std::string Q(std::string_view Text) {
    return Quoted(Text);
}

std::string Describe(const TToken& T) {
    if (T.Kind == TTokenKind::LineEnd) return "end of line";
    if (T.Kind == TTokenKind::End) return "end of text";
    return Q(T.Text);
}

// Elements is read for the Enumeration and Set kinds only, so properties of those kinds must have
// a table.
std::string Needs(const TPropertyInfo& P) {
    switch (P.Kind) {
    case TPropertyKind::Integer:
        return "an integer";
    case TPropertyKind::Float:
        return "a number";
    case TPropertyKind::Boolean:
        return "True or False";
    case TPropertyKind::Color:
        return "a colour";
    case TPropertyKind::String:
        return "a string";
    case TPropertyKind::Enumeration:
        return "a " + P.Elements->Name + " value";
    case TPropertyKind::Set:
        return "a set of " + P.Elements->Name;
    }
    return "a value";
}

// The integer an Integer token stands for: decimal or $hexadecimal, with an
// optional sign; nullopt when it does not fit in 64 signed bits.
std::optional<std::int64_t> IntegerOf(std::string_view Text) {
    // The caller passes the text of an Integer token, so after an optional sign there is a digit
    // or '$' and front() does not meet an empty text.
    bool Negative = false;
    if (Text.front() == '-' || Text.front() == '+') {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    int Base = 10;
    if (Text.front() == '$') {
        Base = 16;
        Text.remove_prefix(1);
    }
    // Parsed without the sign because the magnitude of the smallest value, 2^63, does not fit in a
    // signed number. $FF244024 gives 4280565796, not a negative value.
    std::uint64_t Magnitude = 0;
    auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Magnitude, Base);
    if (Error != std::errc() || End != Text.data() + Text.size()) return std::nullopt;
    constexpr auto Limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (Negative) {
        if (Magnitude > Limit + 1) return std::nullopt;
        return Magnitude == Limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(Magnitude);
    }
    if (Magnitude > Limit) return std::nullopt;
    return static_cast<std::int64_t>(Magnitude);
}

// One reading of one description. FTok is the token under examination, FOpen the stack of
// unfinished objects with the root at the bottom, and FCreated and FFieldsSet record what Rollback
// must undo. The text must outlive the reader, since names and tokens are views into it.
class TReader {
public:
    TReader(TComponent& ARoot, std::string_view Text) : FRoot(ARoot), FLexer(Text) {}
    ~TReader() {
        if (!FCommitted) Rollback();
    }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    void Read();
    // Loaded() on every created component; after this the form stands.
    void Finish();

private:
    struct TOpen {
        TComponent* Component;
        const TClassInfo* Class;
        std::string_view Name;
    };

    [[noreturn]] static void Fail(const TToken& At, const std::string& What) {
        throw EReadError(At.Line, At.Column, What);
    }
    void Advance() { FTok = FLexer.Next(); }
    bool IsSymbol(char C) const {
        return FTok.Kind == TTokenKind::Symbol && FTok.Text.size() == 1 && FTok.Text[0] == C;
    }
    bool IsWord(std::string_view W) const {
        return FTok.Kind == TTokenKind::Identifier && FTok.Text == W;
    }
    void SkipLineEnds() {
        while (FTok.Kind == TTokenKind::LineEnd)
            Advance();
    }
    // Only checks and leaves the token in place; Read skips line ends before the next line. The
    // end of the text also passes, so a last line needs no line break.
    void ExpectLineEnd() {
        if (FTok.Kind != TTokenKind::LineEnd && FTok.Kind != TTokenKind::End)
            Fail(FTok, "expected end of line, found " + Describe(FTok));
    }
    // Refuses dotted words, which the lexer returns as one token: names and class names have a
    // single part.
    TToken ExpectIdentifier(std::string_view What) {
        if (FTok.Kind != TTokenKind::Identifier || FTok.Text.find('.') != std::string_view::npos)
            Fail(FTok, "expected " + std::string(What) + ", found " + Describe(FTok));
        TToken T = FTok;
        Advance();
        return T;
    }
    void ExpectSymbol(char C, std::string_view After) {
        if (!IsSymbol(C))
            Fail(FTok, std::string("expected '") + C + "' after " + Q(After) + ", found " +
                           Describe(FTok));
        Advance();
    }

    const TClassInfo& RegisteredClass(const TToken& ClassTok) const {
        const TClassInfo* Class = FindClass(ClassTok.Text);
        if (!Class) Fail(ClassTok, "class " + Q(ClassTok.Text) + " is not registered");
        return *Class;
    }

    // "object Name: TClass" and its line end, the class looked up.
    struct THeader {
        TToken Name;
        TToken Class;
        const TClassInfo& Info;
    };
    THeader ObjectHeader();
    void RootObject();
    void NestedObject();
    void PropertyLine();
    TPropertyValue Value(const TPropertyInfo& P);
    [[noreturn]] static void WrongType(const TPropertyInfo& P, const TToken& T) {
        Fail(T, Q(P.Name) + " needs " + Needs(P) + ", found " + Describe(T));
    }
    std::int64_t Integer(const TPropertyInfo& P, const TToken& T) const;
    std::int64_t SetValue(const TPropertyInfo& P);
    void Rollback() noexcept;

    TComponent& FRoot;
    const TClassInfo* FRootClass = nullptr;
    TFormLexer FLexer;
    TToken FTok;
    std::vector<TOpen> FOpen;
    std::vector<TComponent*> FCreated;
    std::vector<const TFieldInfo*> FFieldsSet;
    std::unordered_set<std::string_view> FNames; // of the root's components
    bool FCommitted = false;
};

// Keeps open objects on FOpen instead of recursing; the loop ends when the root's own 'end'
// empties it, and only line ends may follow.
void TReader::Read() {
    Advance();
    SkipLineEnds();
    RootObject();
    while (!FOpen.empty()) {
        SkipLineEnds();
        if (FTok.Kind == TTokenKind::End)
            Fail(FTok, "missing 'end' of object " + Q(FOpen.back().Name));
        // 'end' and 'object' are tested before property names, so neither can name a property.
        if (IsWord("end")) {
            Advance();
            ExpectLineEnd();
            FOpen.pop_back();
        } else if (IsWord("object")) {
            NestedObject();
        } else if (FTok.Kind == TTokenKind::Identifier) {
            PropertyLine();
        } else {
            Fail(FTok, "expected a property, 'object' or 'end', found " + Describe(FTok));
        }
    }
    SkipLineEnds();
    if (FTok.Kind != TTokenKind::End)
        Fail(FTok, "text after the end of the root object: " + Describe(FTok));
}

TReader::THeader TReader::ObjectHeader() {
    if (!IsWord("object")) Fail(FTok, "expected 'object', found " + Describe(FTok));
    Advance();
    const TToken NameTok = ExpectIdentifier("a name");
    ExpectSymbol(':', NameTok.Text);
    const TToken ClassTok = ExpectIdentifier("a class name");
    ExpectLineEnd();
    // The class is looked up last, so a malformed header is reported before an unknown class.
    return {NameTok, ClassTok, RegisteredClass(ClassTok)};
}

void TReader::RootObject() {
    const auto [NameTok, ClassTok, Named] = ObjectHeader();
    if (!Named.IsInstance(FRoot)) {
        const TClassInfo* Own = ClassOf(FRoot);
        Fail(ClassTok, "class " + Q(ClassTok.Text) + " does not fit the root object" +
                           (Own ? ", a " + Own->Name() : std::string()));
    }
    // Fields, methods and properties come from the root's own class when it
    // is registered; a description may name a base of it.
    FRootClass = ClassOf(FRoot);
    if (!FRootClass) FRootClass = &Named;
    FRoot.SetName(std::string(NameTok.Text));
    FOpen.push_back({&FRoot, FRootClass, NameTok.Text});
    // A set rather than FindComponent: a long description stays linear.
    for (const TComponent* C : FRoot.Components())
        FNames.insert(C->Name());
}

void TReader::NestedObject() {
    // The root counts as well: 64 objects may be open at once and the next one is refused.
    if (FOpen.size() >= MaxDepth)
        Fail(FTok, "objects nested deeper than " + IntToStr(MaxDepth) + " levels");
    const auto [NameTok, ClassTok, Class] = ObjectHeader();
    if (!Class.IsCreatable()) Fail(ClassTok, "class " + Q(ClassTok.Text) + " cannot be created");
    // One insertion both tests and reserves the name. Names are unique among the root's
    // components, not per parent, since nested objects belong to the root too.
    if (!FNames.insert(NameTok.Text).second)
        Fail(NameTok, "a component named " + Q(NameTok.Text) + " already exists");

    TComponent* C = nullptr;
    try {
        // The root is the owner even of an object nested in another one. Exceptions of other types
        // pass through without a position, and the destructor still rolls back.
        C = Class.Create(&FRoot);
    } catch (const Exception& E) {
        Fail(ClassTok, "creating " + Q(NameTok.Text) + ": " + E.Message());
    }
    // Recorded before the steps below, so that an error in one of them still gets the component
    // deleted.
    FCreated.push_back(C);
    C->SetName(std::string(NameTok.Text));
    // A component whose name matches a field of the root's class is stored in that field; having
    // no such field is not an error.
    if (const TFieldInfo* Field = FRootClass->FindField(NameTok.Text)) {
        if (!Field->Assign(FRoot, C)) {
            const TClassInfo* Needed = FindClass(Field->Type);
            Fail(ClassTok, "class " + Q(ClassTok.Text) + " is not of the kind field " +
                               Q(Field->Name) + " needs" +
                               (Needed ? " (" + Needed->Name() + ")" : std::string()));
        }
        // Noted only after success, so Rollback clears just the fields this reader filled.
        FFieldsSet.push_back(Field);
    }
    FOpen.push_back({C, &Class, NameTok.Text});
}

// Handles 'Name = value'. Properties are tried before events, and a name that is neither is
// reported as a missing property.
void TReader::PropertyLine() {
    const TToken NameTok = FTok;
    Advance();
    ExpectSymbol('=', NameTok.Text);
    const TOpen& Open = FOpen.back();
    const TToken ValueTok = FTok;

    if (const TPropertyInfo* P = Open.Class->FindProperty(NameTok.Text)) {
        TPropertyValue V = Value(*P);
        // Checked before the setter runs, so a line with trailing text does not set the property.
        ExpectLineEnd();
        try {
            P->Set(*Open.Component, V);
        } catch (const Exception& E) {
            Fail(ValueTok, Q(P->Name) + ": " + E.Message());
        }
        return;
    }
    const TEventInfo* Event = Open.Class->FindEvent(NameTok.Text);
    if (!Event)
        Fail(NameTok, "class " + Q(Open.Class->Name()) + " has no property " + Q(NameTok.Text));
    if (FTok.Kind != TTokenKind::Identifier)
        Fail(FTok, "event " + Q(Event->Name) + " needs a method name, found " + Describe(FTok));
    // Handlers are methods of the root, whichever component raises the event, so the lookup uses
    // the root's class.
    const TMethodInfo* Method = FRootClass->FindMethod(FTok.Text);
    if (!Method) Fail(FTok, "class " + Q(FRootClass->Name()) + " has no method " + Q(FTok.Text));
    if (Method->Signature != Event->Signature)
        Fail(FTok, "method " + Q(Method->Name) + " does not fit event " + Q(Event->Name));
    Advance();
    ExpectLineEnd();
    Event->Bind(*Open.Component, Method->Handler(FRoot), Method->Name);
}

TPropertyValue TReader::Value(const TPropertyInfo& P) {
    const TToken T = FTok;
    // A set spans several tokens, so SetValue takes them itself, starting at '['; the other kinds
    // are a single token.
    if (P.Kind == TPropertyKind::Set) return TPropertyValue(SetValue(P));
    Advance();
    switch (P.Kind) {
    case TPropertyKind::Integer:
        if (T.Kind != TTokenKind::Integer) WrongType(P, T);
        return TPropertyValue(Integer(P, T));
    case TPropertyKind::Float: {
        // A whole number such as 16 is accepted, but hexadecimal is not.
        if ((T.Kind != TTokenKind::Integer && T.Kind != TTokenKind::Float) ||
            T.Text.find('$') != std::string_view::npos)
            WrongType(P, T);
        std::string_view Text = T.Text;
        if (Text.front() == '+') Text.remove_prefix(1); // from_chars takes no plus
        float F = 0;
        auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), F);
        if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(F))
            Fail(T, Q(T.Text) + " is out of range for " + Q(P.Name));
        return TPropertyValue(std::in_place_type<float>, F);
    }
    case TPropertyKind::Boolean:
        if (T.Kind == TTokenKind::Identifier && (T.Text == "True" || T.Text == "False"))
            return TPropertyValue(std::in_place_type<bool>, T.Text == "True");
        WrongType(P, T);
    case TPropertyKind::Color:
        if (T.Kind == TTokenKind::Identifier) {
            if (auto Color = ColorFromName(T.Text)) return TPropertyValue(std::int64_t{*Color});
            Fail(T, Q(T.Text) + " is not a colour name");
        }
        if (T.Kind != TTokenKind::Integer) WrongType(P, T);
        return TPropertyValue(Integer(P, T));
    case TPropertyKind::String:
        if (T.Kind != TTokenKind::String) WrongType(P, T);
        return TPropertyValue(std::in_place_type<std::string>, T.Value);
    case TPropertyKind::Enumeration:
        if (T.Kind != TTokenKind::Identifier) WrongType(P, T);
        if (const TEnumElement* E = P.Elements->Find(T.Text)) return TPropertyValue(E->Value);
        Fail(T, Q(T.Text) + " is not a " + P.Elements->Name + " value");
    case TPropertyKind::Set:
        break;
    }
    WrongType(P, T);
}

std::int64_t TReader::Integer(const TPropertyInfo& P, const TToken& T) const {
    std::optional<std::int64_t> V = IntegerOf(T.Text);
    // Min and Max are themselves allowed. A number too big for 64 bits gives the same message.
    if (!V || *V < P.Min || *V > P.Max) Fail(T, Q(T.Text) + " is out of range for " + Q(P.Name));
    return *V;
}

// Line ends are allowed between the elements. '[]' gives 0, a repeated element changes nothing,
// and '[akLeft,]' is refused because an element must follow a comma: ']' in that place is accepted
// only while First holds.
std::int64_t TReader::SetValue(const TPropertyInfo& P) {
    if (!IsSymbol('[')) WrongType(P, FTok);
    Advance();
    std::uint64_t Mask = 0;
    bool First = true;
    for (;;) {
        SkipLineEnds();
        if (IsSymbol(']') && First) break;
        if (FTok.Kind != TTokenKind::Identifier)
            Fail(FTok, "expected a " + P.Elements->Name + " element, found " + Describe(FTok));
        const TEnumElement* E = P.Elements->Find(FTok.Text);
        if (!E) Fail(FTok, Q(FTok.Text) + " is not a " + P.Elements->Name + " element");
        Mask |= static_cast<std::uint64_t>(E->Value);
        Advance();
        SkipLineEnds();
        First = false;
        if (IsSymbol(']')) break;
        if (!IsSymbol(',')) Fail(FTok, "expected ',' or ']', found " + Describe(FTok));
        Advance();
    }
    Advance();
    return static_cast<std::int64_t>(Mask);
}

// Calls Loaded in order of creation, so an outer object comes before those nested in it, and the
// root comes last. The commit stands before the root's call: an error from a created component's
// Loaded deletes the created components, one from the root's leaves them in place.
void TReader::Finish() {
    for (TComponent* C : FCreated)
        C->Loaded();
    FCommitted = true;
    FRoot.Loaded();
}

void TReader::Rollback() noexcept {
    // Fields are cleared first so that none of them is left pointing to a deleted component.
    for (const TFieldInfo* F : FFieldsSet)
        F->Assign(FRoot, nullptr);
    // Newest first, as an owner frees them.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It)
        delete *It;
}

} // namespace

void ReadComponent(TComponent& Root, std::string_view Text) {
    TReader Reader(Root, Text);
    Reader.Read();
    Reader.Finish();
}

void ReadComponentResource(TComponent& Root, std::string_view ResourceName) {
    const TResource* R = FindResource(ResourceName);
    if (!R) throw EResNotFound("Resource " + std::string(ResourceName) + " not found");
    // Reads the resource's bytes in place, without a copy, so they are held to the lexer's rules:
    // UTF-8 and no NUL bytes.
    ReadComponent(Root,
                  std::string_view(reinterpret_cast<const char*>(R->Data.data()), R->Data.size()));
}

} // namespace SevenSegment::fw
