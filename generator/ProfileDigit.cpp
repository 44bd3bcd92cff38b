#include "generator/ProfileDigit.h"

#include <cmath>

namespace kolvane {
namespace {
constexpr std::string_view kDigits = "0123456789ABCDEFG";
}

std::optional<int> ConversionA(std::string_view digit) {
    if (digit.size() != 1) return std::nullopt;
    const auto at = kDigits.find(digit.front());
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<int>(at);
}

std::optional<ProfileDigit> ConversionB(double value) {
    if (!(value >= 0 && value <= kHighestDigitValue) || std::floor(value) != value) return std::nullopt;
    return ProfileDigit(kDigits[static_cast<std::size_t>(value)]);
}

char DigitChar(int value) {
    return kDigits.at(static_cast<std::size_t>(value));
}

}  // namespace kolvane
