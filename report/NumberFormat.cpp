#include "NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <string_view>

namespace kolvane {
namespace {

// Large enough for the fixed form of the largest double with four decimals.
using Buffer = std::array<char, 400>;

std::string_view ToChars(Buffer& buffer, double value, std::chars_format format, int precision) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (result.ec != std::errc{}) throw std::length_error("number too long to format");
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

bool IsNegativeZeroText(std::string_view text) {
    return text.size() > 1 && text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos;
}

// The fixed form with four decimals, cut back to between one and four.
void AppendFixed(std::string& out, double value, const NumberSeparators& separators, bool grouped) {
    Buffer buffer;
    if (!std::isfinite(value)) {
        out += ToChars(buffer, value, std::chars_format::general, 15);
        return;
    }
    std::string_view text = ToChars(buffer, value, std::chars_format::fixed, 4);
    while (text.back() == '0' && text[text.size() - 2] != '.') text.remove_suffix(1);
    // A negative value that rounds to nothing prints as plain 0.0.
    if (IsNegativeZeroText(text)) text.remove_prefix(1);

    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += separators.thousands;
        out += whole[i];
    }
    out += separators.decimal;
    out += text.substr(point + 1);
}

NumberSeparators LoadEnvironmentSeparators() {
    try {
        const std::locale locale("");
        const auto& punct = std::use_facet<std::numpunct<char>>(locale);
        if (punct.grouping().empty() || punct.thousands_sep() == '\0') return NumberSeparators::English();
        NumberSeparators separators{punct.decimal_point(), punct.thousands_sep()};
        // A separator outside ASCII is one byte of a longer character (a
        // narrow no-break space, say); a plain space stands in for it.
        if (static_cast<unsigned char>(separators.thousands) >= 0x80) separators.thousands = ' ';
        if (static_cast<unsigned char>(separators.decimal) >= 0x80) separators.decimal = '.';
        return separators;
    } catch (const std::runtime_error&) {
        return NumberSeparators::English();
    }
}

}  // namespace

const NumberSeparators& NumberSeparators::FromEnvironment() {
    static const NumberSeparators separators = LoadEnvironmentSeparators();
    return separators;
}

void AppendGeneral(std::string& out, double value, const NumberSeparators& separators) {
    Buffer buffer;
    std::string_view text = ToChars(buffer, value, std::chars_format::general, 15);
    if (IsNegativeZeroText(text)) text.remove_prefix(1);
    for (char c : text) {
        if (c == '.') c = separators.decimal;
        else if (c == 'e') c = 'E';
        out += c;
    }
}

void AppendMoney(std::string& out, double value, const NumberSeparators& separators) {
    AppendFixed(out, value, separators, true);
}

void AppendMultiplier(std::string& out, double value, const NumberSeparators& separators) {
    AppendFixed(out, value, separators, false);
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
