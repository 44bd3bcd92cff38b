/*
 * Converts between profile digit text and the values 0-16 through one digit string. That string is
 * checked at compile time against DigitValue, so reading a digit and writing one always agree.
 */
#include "generator/ProfileDigit.h"

#include <cmath>

namespace kolvane {
namespace {
constexpr std::string_view kDigits = "0123456789ABCDEFG";
// Reading a digit and writing one agree on every value.
static_assert([] {
    for (int value = 0; value <= kHighestDigitValue; ++value) {
        if (DigitValue(kDigits[static_cast<std::size_t>(value)]) != value) return false;
    }
    return kDigits.size() == kHighestDigitValue + 1;
}());
}  // namespace

std::optional<int> ConversionA(std::string_view digit) {
    // This rejects "", "AB" and other multi-character text; a lower-case 'a' fails next because
    // DigitValue returns -1.
    if (digit.size() != 1) return std::nullopt;
    const int value = DigitValue(digit.front());
    if (value < 0) return std::nullopt;
    return value;
}

std::optional<ProfileDigit> ConversionB(double value) {
    // The negated range test also rejects NaN, since any comparison with NaN is false. The floor
    // test rejects 3.5.
    if (!(value >= 0 && value <= kHighestDigitValue) || std::floor(value) != value) return std::nullopt;
    return ProfileDigit(kDigits[static_cast<std::size_t>(value)]);
}

char DigitChar(int value) {
    return kDigits.at(static_cast<std::size_t>(value));
}

}  // namespace kolvane
