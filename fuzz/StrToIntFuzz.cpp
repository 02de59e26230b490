// libFuzzer target for StrToInt. Any bytes end in one of two ways: a value,
// whose decimal text reads back as the same value, or an EConvertError whose
// message quotes the whole text (a NUL or stray byte included), so that the
// error box shows what was typed. Nothing else may come out. The outcome is
// also checked against a second reading of the rules written the plain way:
// digits counted after leading zeros, then converted by the library.

#include "SevenSegment/framework/core/RunTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fw = SevenSegment::fw;

namespace {

[[noreturn]] void Broken(const char* What, std::string_view Text) {
    std::fprintf(stderr, "%s\n'%.*s'\n", What, static_cast<int>(Text.size()), Text.data());
    std::abort();
}

std::optional<std::int32_t> ReferenceValue(std::string_view S) {
    const std::size_t First = S.find_first_not_of(' ');
    if (First == std::string_view::npos) return std::nullopt;
    S.remove_prefix(First);
    bool Negative = false;
    if (S.front() == '+' || S.front() == '-') {
        Negative = S.front() == '-';
        S.remove_prefix(1);
    }
    int Base = 10;
    if (S.starts_with('$') || S.starts_with('x') || S.starts_with('X')) {
        Base = 16;
        S.remove_prefix(1);
    } else if (S.starts_with("0x") || S.starts_with("0X")) {
        Base = 16;
        S.remove_prefix(2);
    }
    if (S.empty()) return std::nullopt;
    const std::string_view Digits = Base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (S.find_first_not_of(Digits) != std::string_view::npos) return std::nullopt;
    const std::size_t Significant = S.find_first_not_of('0');
    S.remove_prefix(Significant == std::string_view::npos ? S.size() : Significant);
    if (S.size() > (Base == 16 ? 8u : 10u)) return std::nullopt;
    const std::uint64_t Magnitude = S.empty() ? 0 : std::stoull(std::string(S), nullptr, Base);
    if (Base == 10) {
        if (Magnitude > (Negative ? 2147483648u : 2147483647u)) return std::nullopt;
        return static_cast<std::int32_t>(Negative ? -static_cast<std::int64_t>(Magnitude)
                                                  : static_cast<std::int64_t>(Magnitude));
    }
    if (Magnitude > 0xFFFFFFFFu) return std::nullopt;
    const auto Bits = static_cast<std::uint32_t>(Magnitude);
    return static_cast<std::int32_t>(Negative ? 0u - Bits : Bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<std::int32_t> Expected = ReferenceValue(Text);
    std::int32_t Value = 0;
    try {
        Value = fw::StrToInt(Text);
    } catch (const fw::EConvertError& E) {
        if (Expected) Broken("rejected a text that is an integer:", Text);
        const std::string Quoted = "'" + std::string(Text) + "'";
        if (E.Message().compare(0, Quoted.size(), Quoted) != 0)
            Broken("the error does not quote the whole text:", E.Message());
        return 0;
    } catch (...) {
        Broken("something other than EConvertError came out for:", Text);
    }
    if (!Expected) Broken("accepted a text that is no integer:", Text);
    if (Value != *Expected) Broken("read a value other than the text's:", Text);
    if (fw::StrToInt(fw::IntToStr(Value)) != Value)
        Broken("the decimal text of the value reads back otherwise:", Text);
    return 0;
}
