#include "report/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string_view>

namespace kolvane {
namespace {

// Large enough for the fixed form of the largest double with four decimals
// and its separators.
using Buffer = std::array<char, kMaxNumberText>;

std::string_view ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const auto result = std::to_chars(first, last, value, format, precision);
    if (result.ec != std::errc{}) throw std::length_error("number too long to format");
    return {first, static_cast<std::size_t>(result.ptr - first)};
}

// The library's fixed text of a negative value too small to show ("-0.0000").
bool RoundsToNothing(std::string_view text) {
    return text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos;
}

// Writes the whole part with optional grouping, then the decimals (one to
// four of them, already cut), and returns the end.
char* WriteFixed(char* out, bool negative, std::string_view whole, std::string_view decimals,
                 const NumberSeparators& separators, bool grouped) {
    if (negative) *out++ = '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) *out++ = *separators.thousands;
        *out++ = whole[i];
    }
    *out++ = separators.decimal;
    for (char c : decimals) *out++ = c;
    return out;
}

std::string_view CutDecimals(std::string_view decimals) {
    while (decimals.size() > 1 && decimals.back() == '0') decimals.remove_suffix(1);
    return decimals;
}

// Exact rounding of the binary value to four decimals, by the library.
char* FixedByLibrary(char* out, double value, const NumberSeparators& separators, bool grouped) {
    Buffer digits;
    std::string_view text = ToChars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 4);
    // A negative value that rounds to nothing prints as plain 0.0.
    if (RoundsToNothing(text)) text.remove_prefix(1);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto point = text.find('.');
    return WriteFixed(out, negative, text.substr(0, point), CutDecimals(text.substr(point + 1)), separators, grouped);
}

// Below this size value * 10000 carries an error far under 0.0001 of a unit,
// so rounding it gives the exactly rounded result unless it sits near a tie.
constexpr double kFastFixedLimit = 1e7;
constexpr double kTieMargin = 1e-4;

char* WriteFixedNumber(char* out, double value, const NumberSeparators& separators, bool grouped) {
    if (!std::isfinite(value)) {
        return out + ToChars(out, out + 32, value, std::chars_format::general, 15).size();
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= kFastFixedLimit) return FixedByLibrary(out, value, separators, grouped);
    const double scaled = magnitude * 10000.0;
    // Below 10^11, so the whole part is that of a 64-bit integer.
    const double fraction = scaled - static_cast<double>(static_cast<std::uint64_t>(scaled));
    if (std::fabs(fraction - 0.5) < kTieMargin) return FixedByLibrary(out, value, separators, grouped);
    // Not near a tie, so adding a half and dropping the fraction rounds correctly.
    const auto units = static_cast<std::uint64_t>(scaled + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    std::array<char, 24> whole{};
    const auto wholeEnd = std::to_chars(whole.data(), whole.data() + whole.size(), units / 10000).ptr;
    std::array<char, 4> decimals{};
    auto rest = units % 10000;
    for (int i = 3; i >= 0; --i) {
        decimals[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    const bool negative = value < 0 && units != 0;
    return WriteFixed(out, negative, {whole.data(), static_cast<std::size_t>(wholeEnd - whole.data())},
                      CutDecimals({decimals.data(), decimals.size()}), separators, grouped);
}

// A value that some decimal with at most eight places reads back as exactly
// has that decimal as its 15-digit rounding too (no two such decimals can
// read back as the same double). Finds it without the library's general
// conversion, for the usual figures such as 1.02 or 5.2.
char* WriteShortDecimal(char* out, double value, const NumberSeparators& separators) {
    const double magnitude = std::fabs(value);
    double scale = 1;
    for (int places = 1; places <= 8; ++places) {
        scale *= 10;
        const double units = std::nearbyint(magnitude * scale);
        if (units / scale != magnitude) continue;
        const auto whole = static_cast<std::uint64_t>(units) / static_cast<std::uint64_t>(scale);
        auto fraction = static_cast<std::uint64_t>(units) % static_cast<std::uint64_t>(scale);
        if (value < 0) *out++ = '-';
        out = std::to_chars(out, out + 24, whole).ptr;
        *out++ = separators.decimal;
        std::array<char, 8> digits{};
        for (int i = places - 1; i >= 0; --i) {
            digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        const std::string_view decimals = CutDecimals({digits.data(), static_cast<std::size_t>(places)});
        std::memcpy(out, decimals.data(), decimals.size());
        return out + decimals.size();
    }
    return nullptr;
}

char* WriteGeneralForm(char* out, double value, const NumberSeparators& separators) {
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && std::floor(value) == value) {
        // Whole numbers (demand, most trades) need no decimal work.
        return std::to_chars(out, out + kMaxNumberText, static_cast<std::int64_t>(value)).ptr;
    }
    if (magnitude >= 1e-4 && magnitude < 1e7) {
        if (char* end = WriteShortDecimal(out, value, separators)) return end;
    }
    const std::string_view text = ToChars(out, out + kMaxNumberText, value, std::chars_format::general, 15);
    char* end = out + text.size();
    for (char* c = out; c != end; ++c) {
        if (*c == '.')
            *c = separators.decimal;
        else if (*c == 'e')
            *c = 'E';
    }
    return end;
}

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// The locale the numeric settings come from, as the C library picks it.
std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

bool HasNoNumberSettings(std::string_view name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.");
}

NumberSeparators LoadEnvironmentSeparators() {
    const std::string name = NumericLocaleName();
    if (HasNoNumberSettings(name)) return NumberSeparators::English();
    try {
        return NumberSeparators::FromLocale(std::locale(name));
    } catch (const std::runtime_error&) {
        return NumberSeparators::English();
    }
}

}  // namespace

NumberSeparators NumberSeparators::FromLocale(const std::locale& locale) {
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    NumberSeparators separators;
    separators.decimal = IsAscii(punct.decimal_point()) ? punct.decimal_point() : '.';
    separators.thousands.reset();
    const char thousands = IsAscii(punct.thousands_sep()) ? punct.thousands_sep() : ' ';
    if (!punct.grouping().empty() && punct.thousands_sep() != '\0' && thousands != separators.decimal) {
        separators.thousands = thousands;
    }
    return separators;
}

const NumberSeparators& NumberSeparators::FromEnvironment() {
    static const NumberSeparators separators = LoadEnvironmentSeparators();
    return separators;
}

char* WriteGeneral(char* out, double value, const NumberSeparators& separators) {
    return WriteGeneralForm(out, WithoutNegativeZero(value), separators);
}

char* WriteMoney(char* out, double value, const NumberSeparators& separators) {
    return WriteFixedNumber(out, WithoutNegativeZero(value), separators, separators.thousands.has_value());
}

char* WriteMultiplier(char* out, double value, const NumberSeparators& separators) {
    return WriteFixedNumber(out, WithoutNegativeZero(value), separators, false);
}

void AppendCount(std::string& out, std::uint64_t count, const NumberSeparators& separators) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
    const std::string_view whole(digits.data(), static_cast<std::size_t>(end - digits.data()));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (separators.thousands && i > 0 && (whole.size() - i) % 3 == 0) out += *separators.thousands;
        out += whole[i];
    }
}

std::string FormatCount(std::uint64_t count, const NumberSeparators& separators) {
    std::string out;
    AppendCount(out, count, separators);
    return out;
}

void AppendGeneral(std::string& out, double value, const NumberSeparators& separators) {
    Buffer buffer;
    out.append(buffer.data(), WriteGeneral(buffer.data(), value, separators));
}

void AppendMoney(std::string& out, double value, const NumberSeparators& separators) {
    Buffer buffer;
    out.append(buffer.data(), WriteMoney(buffer.data(), value, separators));
}

void AppendMultiplier(std::string& out, double value, const NumberSeparators& separators) {
    Buffer buffer;
    out.append(buffer.data(), WriteMultiplier(buffer.data(), value, separators));
}

std::string FormatGeneral(double value, const NumberSeparators& separators) {
    std::string out;
    AppendGeneral(out, value, separators);
    return out;
}

std::string FormatMoney(double value, const NumberSeparators& separators) {
    std::string out;
    AppendMoney(out, value, separators);
    return out;
}

std::string FormatMultiplier(double value, const NumberSeparators& separators) {
    std::string out;
    AppendMultiplier(out, value, separators);
    return out;
}

}  // namespace kolvane
