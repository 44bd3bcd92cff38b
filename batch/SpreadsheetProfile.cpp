#include "batch/SpreadsheetProfile.h"

#include "generator/World.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>

namespace kolvane {
namespace {

// A number as its significant digits (no leading or trailing zeros) and a
// power of ten: 7.66E+202 is {"766", 200}; zero is {"", 0}.
struct DecimalNumber {
    std::string digits;
    long exponent = 0;
    friend bool operator==(const DecimalNumber&, const DecimalNumber&) = default;
};

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

DecimalNumber Normalised(std::string digits, long exponent) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {};
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {digits, exponent};
}

// Digits, an optional decimal part after '.' or ',', an optional exponent
// after 'E' or 'e' with an optional sign: the forms spreadsheets write.
std::optional<DecimalNumber> ReadNumber(std::string_view text) {
    std::string digits;
    long exponent = 0;
    std::size_t at = 0;
    while (at < text.size() && IsDigit(text[at])) digits += text[at++];
    if (digits.empty()) return std::nullopt;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at])) digits += text[at++];
        if (at == start) return std::nullopt;
        exponent -= static_cast<long>(at - start);
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
        const std::size_t start = at;
        long power = 0;
        while (at < text.size() && IsDigit(text[at]) && at - start < 6) power = power * 10 + (text[at++] - '0');
        if (at == start) return std::nullopt;
        exponent += negative ? -power : power;
    }
    if (at != text.size()) return std::nullopt;
    return Normalised(std::move(digits), exponent);
}

bool IsValidProfile(const std::string& text) {
    return static_cast<bool>(ParseProfile(text));
}

std::string Padded(const std::string& digits, std::size_t width) {
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// The profile of digits alone whose whole-number value this is: the number
// with its leading zeros put back.
void AddPlainProfile(const DecimalNumber& number, std::vector<std::string>& profiles) {
    if (number.exponent < 0) return;
    const std::string whole = number.digits + std::string(static_cast<std::size_t>(number.exponent), '0');
    if (whole.size() > kProfileFieldCount) return;
    const std::string profile = Padded(whole, kProfileFieldCount);
    if (IsValidProfile(profile)) profiles.push_back(profile);
}

// The profiles "abcEdef" (tech level E) whose value abc x 10^def this is.
void AddExponentProfiles(const DecimalNumber& number, std::vector<std::string>& profiles) {
    for (int power = 0; power <= 999; ++power) {
        const long shift = number.exponent - power;
        if (shift < 0 || number.digits.size() + static_cast<std::size_t>(shift) > 3) continue;
        const std::string mantissa = number.digits + std::string(static_cast<std::size_t>(shift), '0');
        const std::string profile = Padded(mantissa, 3) + "E" + Padded(std::to_string(power), 3);
        if (IsValidProfile(profile)) profiles.push_back(profile);
    }
}

// A seven-character text of digits and upper-case E reads as a profile does.
bool LooksLikeAProfile(std::string_view cell) {
    if (cell.size() != kProfileFieldCount) return false;
    for (const char c : cell) {
        if (!IsDigit(c) && c != 'E') return false;
    }
    return true;
}

}  // namespace

std::optional<SpreadsheetNumber> AsSpreadsheetNumber(std::string_view cell) {
    if (LooksLikeAProfile(cell)) return std::nullopt;
    const auto number = ReadNumber(cell);
    if (!number) return std::nullopt;
    SpreadsheetNumber result;
    AddPlainProfile(*number, result.profiles);
    if (number->digits.empty()) {
        // Zero: "000E000" and its kin all read as 0, as does 0000000.
        for (int power = 0; power <= 999; ++power) {
            const std::string profile = "000E" + Padded(std::to_string(power), 3);
            if (IsValidProfile(profile)) result.profiles.push_back(profile);
        }
    } else {
        AddExponentProfiles(*number, result.profiles);
    }
    // Before sorting: the plain profile, if any, is the first found.
    if (!result.profiles.empty()) result.likely = result.profiles.front();
    std::sort(result.profiles.begin(), result.profiles.end());
    // What happened shows in the profile it was, where there is one; else
    // in the number's own form (8.64E+13, or 86400000000000 for 864E011).
    const bool exponent = result.profiles.size() == 1 ? result.profiles.front().find('E') != std::string::npos
                                                      : cell.find_first_not_of("0123456789") != std::string_view::npos;
    result.change =
        exponent ? SpreadsheetNumber::Change::ScientificNotation : SpreadsheetNumber::Change::DroppedLeadingZeros;
    return result;
}

}  // namespace kolvane
