#include "report/NumberText.h"

#include "report/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kolvane {

bool IsPlainInteger(double value) {
    // Up to 2^53 every whole double is exact as a 64-bit integer.
    constexpr double kExactIntegers = 9007199254740992.0;
    return std::fabs(value) < kExactIntegers && value == std::trunc(value);
}

namespace {

// The longest shortest-form double, "-2.2250738585072014e-308", has 24
// characters; a Real form adds at most ".0".
constexpr std::size_t kLongestNumber = CachedNumberText::kRoom;

std::size_t FormatExact(char* buffer, double value) {
    std::to_chars_result result;
    if (IsPlainInteger(value)) {
        result = std::to_chars(buffer, buffer + kLongestNumber, static_cast<std::int64_t>(value));
    } else {
        result = std::to_chars(buffer, buffer + kLongestNumber, value);
    }
    return static_cast<std::size_t>(result.ptr - buffer);
}

std::size_t FormatReal(char* buffer, double value) {
    std::size_t size = FormatExact(buffer, value);
    // Whole numbers, and large ones the shortest form gives without an
    // exponent ("12345678901234567000"), get their fraction; "inf" and "nan"
    // are no numbers to give one.
    const std::string_view text(buffer, size);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string_view::npos) {
        buffer[size++] = '.';
        buffer[size++] = '0';
    }
    return size;
}

std::size_t Format(char* buffer, double value, NumberForm form) {
    value = WithoutNegativeZero(value);
    return form == NumberForm::Real ? FormatReal(buffer, value) : FormatExact(buffer, value);
}

}  // namespace

void AppendNumber(std::string& out, double value, NumberForm form) {
    char buffer[kLongestNumber];
    out.append(buffer, Format(buffer, value, form));
}

void AppendExactNumber(std::string& out, double value) {
    AppendNumber(out, value, NumberForm::Exact);
}

void AppendRealNumber(std::string& out, double value) {
    AppendNumber(out, value, NumberForm::Real);
}

void CachedNumberText::Fill(Entry& entry, std::uint64_t bits, double value) const {
    char buffer[kLongestNumber];
    const std::size_t size = Format(buffer, value, form_);
    std::memcpy(entry.text, buffer, size);
    entry.length = static_cast<std::uint8_t>(size);
    entry.bits = bits;
}

}  // namespace kolvane
