#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// A profile digit is one character, "0"-"9" then "A"-"G", standing for 0-16.
using ProfileDigit = std::string;

inline constexpr int kHighestDigitValue = 16;

// Digit text to its value. Only an exact, upper-case, single-character digit
// has a value; anything else yields no result.
std::optional<int> ConversionA(std::string_view digit);

// Whole value 0-16 to its digit; anything else (out of range, fractional, NaN)
// yields no result.
std::optional<ProfileDigit> ConversionB(double value);

// The one character of a digit, for callers that build text without allocating.
char DigitChar(int value);

// Values are clamped once, after every addition to them is done, so
// intermediate sums may leave the range.
constexpr int Clamp16(int value) {
    return value < 0 ? 0 : (value > kHighestDigitValue ? kHighestDigitValue : value);
}

}  // namespace kolvane
