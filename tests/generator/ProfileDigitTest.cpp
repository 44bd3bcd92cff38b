/*
 * Checks the conversions between the seventeen profile digits and their values in both directions,
 * and the clamp that holds a value to the digit range. ConversionA reads one character of text as
 * an optional value. ConversionB turns a number into optional digit text. Both give no result for
 * anything outside the table of digits.
 */
#include "generator/ProfileDigit.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string_view>

namespace kolvane {
namespace {

// The seventeen digits; a digit's position is its value.
constexpr std::array<std::string_view, 17> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8",
                                                      "9", "A", "B", "C", "D", "E", "F", "G"};

TEST(ConversionA, EachDigitGivesItsValue) {
    for (int value = 0; value < static_cast<int>(kDigits.size()); ++value) {
        EXPECT_EQ(ConversionA(kDigits[value]), value) << kDigits[value];
    }
}

TEST(ConversionB, EachWholeValueGivesItsDigit) {
    for (int value = 0; value < static_cast<int>(kDigits.size()); ++value) {
        EXPECT_EQ(ConversionB(value), std::string(kDigits[value])) << value;
    }
}

TEST(ConversionA, TextThatIsNoDigitGivesNoResult) {
    // Lower case, empty, two characters, past "G", padded, signed.
    for (std::string_view text : {"a", "g", "", "10", "AA", "H", " 1", "1 ", "-1", "+1"}) {
        EXPECT_EQ(ConversionA(text), std::nullopt) << '"' << text << '"';
    }
}

// A hair either side of 16 and the non-finite values must all be refused, so a ConversionB that
// rounded or truncated instead of demanding an exact whole value in range fails here.
TEST(ConversionB, ValueOutsideTheDigitsOrNotWholeGivesNoResult) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (double value : {17.0, 2.5, -1.0, -0.5, 16.000001, 15.999999, kNaN, kInfinity, -kInfinity}) {
        EXPECT_EQ(ConversionB(value), std::nullopt) << value;
    }
}

// Both ends clamp: -3 gives 0, and 22 gives 16, the value of G, the highest digit.
TEST(Clamp16, KeepsValuesInTheDigitRange) {
    struct Case {
        int value;
        int clamped;
    };
    for (const auto& [value, clamped] :
         {Case{-3, 0}, Case{-1, 0}, Case{0, 0}, Case{7, 7}, Case{16, 16}, Case{17, 16}, Case{19, 16}, Case{22, 16}}) {
        EXPECT_EQ(Clamp16(value), clamped) << value;
    }
}

}  // namespace
}  // namespace kolvane
