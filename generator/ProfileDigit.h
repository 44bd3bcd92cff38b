#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace kolvane {

// A profile digit is one character, "0"-"9" then "A"-"G", standing for 0-16.
// It is held in place, so a run's four digits cost no string of their own; a
// digit no run has filled is the empty text.
class ProfileDigit {
public:
    constexpr ProfileDigit() = default;
    constexpr explicit ProfileDigit(char digit) : character_(digit), size_(1) {}
    // A one-character literal: record.CultureDigit = "C".
    constexpr ProfileDigit(const char (&text)[2]) : ProfileDigit(text[0]) {}  // NOLINT(google-explicit-constructor)

    constexpr std::string_view View() const { return {&character_, size_}; }
    // Reads as the text it is wherever text is wanted.
    constexpr operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
    constexpr bool empty() const { return size_ == 0; }

    // Compares with another digit or any text, by the text.
    friend constexpr bool operator==(const ProfileDigit& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ProfileDigit& digit) { return out << digit.View(); }

private:
    char character_ = '\0';
    std::uint8_t size_ = 0;
};

inline constexpr int kHighestDigitValue = 16;

// The value of one digit character ('0'-'9', 'A'-'G'), or -1 for a
// character that is no digit; inline for reading profiles at a glance.
constexpr int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'A' + (kHighestDigitValue - 10)) return c - 'A' + 10;
    return -1;
}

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
