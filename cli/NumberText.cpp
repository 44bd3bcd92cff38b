#include "cli/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kolvane {

bool IsPlainInteger(double value) {
    // Up to 2^53 every whole double is exact as a 64-bit integer.
    constexpr double kExactIntegers = 9007199254740992.0;
    return std::fabs(value) < kExactIntegers && value == std::trunc(value);
}

namespace {

// The longest shortest-form double, "-2.2250738585072014e-308", has 24 characters.
constexpr std::size_t kLongestNumber = CachedNumberText::kRoom;

std::size_t FormatExact(char (&buffer)[kLongestNumber], double value) {
    std::to_chars_result result;
    if (IsPlainInteger(value)) {
        // -0.0 is whole too and prints as 0.
        result = std::to_chars(buffer, buffer + kLongestNumber, static_cast<std::int64_t>(value));
    } else {
        result = std::to_chars(buffer, buffer + kLongestNumber, value);
    }
    return static_cast<std::size_t>(result.ptr - buffer);
}

}  // namespace

void AppendExactNumber(std::string& out, double value) {
    char buffer[kLongestNumber];
    out.append(buffer, FormatExact(buffer, value));
}

void CachedNumberText::Fill(Entry& entry, std::uint64_t bits, double value) {
    char buffer[kLongestNumber];
    const std::size_t size = FormatExact(buffer, value);
    std::memcpy(entry.text, buffer, size);
    entry.length = static_cast<std::uint8_t>(size);
    entry.bits = bits;
}

}  // namespace kolvane
