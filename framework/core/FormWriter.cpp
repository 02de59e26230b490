/*
 * Turns a component and everything it owns into nested text, one line per property or bound event.
 * WriteComponent starts a TWriter at level 0; Object writes the heading, properties and events,
 * then calls itself for the children, appending to one shared string. The free helpers spell
 * single values and keep no state. A value that cannot be spelled raises an Exception, and since
 * the string is handed out only at the end, a caller gets the whole text or none.
 */
#include "SevenSegment/framework/core/FormWriter.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormLexer.h"
#include "SevenSegment/framework/core/NamedColors.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <charconv>
#include <cmath>

namespace SevenSegment::fw {

namespace {

// Compares against ASCII ranges, so the result does not depend on the locale. An empty name is
// refused before front() is read.
bool IsIdentifier(std::string_view S) {
    auto Letter = [](char C) {
        return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
    };
    if (S.empty() || !Letter(S.front())) return false;
    for (char C : S)
        if (!Letter(C) && !(C >= '0' && C <= '9')) return false;
    return true;
}

// Shortest decimal that reads back to the same float; the exponent, when the
// shortest form has one, without '+' and leading zeros: 1E-4, 1E10.
std::string FloatText(float F) {
    // The shortest form of a float, such as -1.1754944e-38, stays well below 32 characters, so the
    // conversion cannot run out of room.
    char Buffer[32];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, F);
    std::string_view S(Buffer, static_cast<std::size_t>(Result.ptr - Buffer));
    const std::size_t E = S.find('e');
    if (E == std::string_view::npos) return std::string(S);
    std::string Out(S.substr(0, E));
    std::string_view Exponent = S.substr(E + 1);
    Out += 'E';
    // For 0.0001 to_chars gives "1e-04": the minus is copied, then sign and leading zero are
    // dropped, leaving 1E-4. The loop below keeps at least one digit.
    if (Exponent.front() == '-') Out += '-';
    if (Exponent.front() == '-' || Exponent.front() == '+') Exponent.remove_prefix(1);
    while (Exponent.size() > 1 && Exponent.front() == '0')
        Exponent.remove_prefix(1);
    Out += Exponent;
    return Out;
}

// Switches between quoted runs and #n codes: a, line feed, b becomes 'a'#10'b'. Bytes from 0x80 up
// are copied unchanged, which keeps UTF-8 sequences whole.
std::string StringText(std::string_view S) {
    std::string Out;
    bool InQuotes = false;
    for (char C : S) {
        const auto B = static_cast<unsigned char>(C);
        if (B < 0x20 || B == 0x7F) {
            if (InQuotes) Out += '\'';
            InQuotes = false;
            Out += '#';
            Out += IntToStr(B);
            continue;
        }
        if (!InQuotes) Out += '\'';
        InQuotes = true;
        Out += C;
        if (C == '\'') Out += '\'';
    }
    if (InQuotes) Out += '\'';
    // An empty string still needs a pair of quotes, or nothing would follow the equals sign.
    return Out.empty() ? "''" : Out;
}

std::string ColorText(std::int64_t Value) {
    const auto Color = static_cast<TAlphaColor>(Value);
    const std::string_view Name = ColorName(Color);
    if (!Name.empty()) return "cla" + std::string(Name);
    const char* Digits = "0123456789ABCDEF";
    std::string Out = "$";
    // Eight steps of four bits, highest first, so leading zeros are kept: 0x00FF0010 gives
    // $00FF0010.
    for (int Shift = 28; Shift >= 0; Shift -= 4)
        Out += Digits[(Color >> Shift) & 15];
    return Out;
}

class TWriter {
public:
    std::string Out;

    void Object(const TComponent& C, int Level) {
        const TClassInfo* Class = ClassOf(C);
        if (!IsIdentifier(C.Name()))
            throw Exception("Cannot store a component named " + Quoted(C.Name()));
        if (!Class)
            throw Exception("Cannot store " + Quoted(C.Name()) + ": its class is not registered");
        Line(Level, "object " + C.Name() + ": " + Class->Name());
        for (const TPropertyInfo* P : Class->Properties())
            if (P->IsStored(C) || DiffersFromStart(C, *Class, *P))
                Line(Level + 1, P->Name + " = " + ValueText(C, *P));
        for (const TEventInfo* E : Class->Events()) {
            const std::string Method = E->MethodName(C);
            if (!Method.empty()) Line(Level + 1, E->Name + " = " + Method);
        }
        // Children come after the parent's own lines and before its "end"; their order here is the
        // order in which a reader creates them.
        for (const TComponent* Child : C.Components())
            Object(*Child, Level + 1);
        Line(Level, "end");
    }

private:
    // A value the storage rule leaves out is still written when a new object
    // starts with another one: left out, it would read back as that other.
    static bool DiffersFromStart(const TComponent& C, const TClassInfo& Class,
                                 const TPropertyInfo& P) {
        // Without a start value the storage rule alone decides. If the rule omits 0 but the class
        // starts at 5, an object holding 0 is written, because 0 differs from 5.
        const TPropertyValue* Start = Class.StartValue(P.Name);
        return Start && !(P.Get(C) == *Start);
    }

    void Line(int Level, const std::string& Text) {
        Out.append(static_cast<std::size_t>(Level) * 2, ' ');
        Out += Text;
        Out += '\n';
    }

    static std::string ValueText(const TComponent& C, const TPropertyInfo& P) {
        const TPropertyValue V = P.Get(C);
        auto Cannot = [&](const std::string& Why) {
            return Exception("Cannot store " + C.Name() + "." + P.Name + ": " + Why);
        };
        switch (P.Kind) {
        case TPropertyKind::Integer:
            return IntToStr(std::get<std::int64_t>(V));
        case TPropertyKind::Float: {
            const float F = std::get<float>(V);
            if (!std::isfinite(F)) throw Cannot("the value is not finite");
            return FloatText(F);
        }
        case TPropertyKind::Boolean:
            return std::get<bool>(V) ? "True" : "False";
        case TPropertyKind::Color:
            return ColorText(std::get<std::int64_t>(V));
        case TPropertyKind::String: {
            const std::string& S = std::get<std::string>(V);
            // Checked here because StringText copies high bytes without looking at them.
            if (FindInvalidUtf8(S) != std::string_view::npos) throw Cannot("the text is not UTF-8");
            return StringText(S);
        }
        case TPropertyKind::Enumeration: {
            const std::int64_t Value = std::get<std::int64_t>(V);
            if (const TEnumElement* E = P.Elements->Find(Value)) return E->Name;
            throw Cannot(IntToStr(Value) + " is no " + P.Elements->Name + " value");
        }
        case TPropertyKind::Set: {
            const auto Mask = static_cast<std::uint64_t>(std::get<std::int64_t>(V));
            std::uint64_t Unnamed = Mask;
            std::string Out = "[";
            for (const TEnumElement& E : P.Elements->Elements) {
                const auto Bit = static_cast<std::uint64_t>(E.Value);
                // A zero element would match every mask, so it is skipped; an element of several
                // bits is listed only when all of them are set. With A=1, B=2, C=4, mask 5 gives
                // [A, C] and Unnamed goes 5, 4, 0.
                if (Bit == 0 || (Mask & Bit) != Bit) continue;
                if (Out.size() > 1) Out += ", ";
                Out += E.Name;
                Unnamed &= ~Bit;
            }
            if (Unnamed != 0) throw Cannot("the set holds bits without a name");
            return Out + "]";
        }
        }
        throw Cannot("unknown kind of property");
    }
};

} // namespace

std::string WriteComponent(const TComponent& C) {
    TWriter W;
    W.Object(C, 0);
    // Out is a member, not a local variable, so without the move the whole text would be copied.
    return std::move(W.Out);
}

} // namespace SevenSegment::fw
