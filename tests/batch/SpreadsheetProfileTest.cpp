#include "batch/SpreadsheetProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

using Change = SpreadsheetNumber::Change;

struct Case {
    const char* cell;
    Change change;
    std::vector<std::string> profiles;
};

TEST(AsSpreadsheetNumber, FindsEveryProfileThatGivesTheNumberBack) {
    const std::vector<Case> cases = {
        // Leading zeros dropped: a population-0 world, and one with government 0 too.
        {"833833", Change::DroppedLeadingZeros, {"0833833"}},
        {"33833", Change::DroppedLeadingZeros, {"0033833"}},
        {"0", Change::DroppedLeadingZeros, {}},  // filled in below: every 000E... and 0000000
        // Tech level E read as an exponent, as LibreOffice, other programs and locales write it back.
        {"7.66E+202", Change::ScientificNotation, {"766E200"}},
        {"7,66E+202", Change::ScientificNotation, {"766E200"}},
        {"7.66e202", Change::ScientificNotation, {"766E200"}},
        {"7.12E+102", Change::ScientificNotation, {"712E100"}},
        {"8.64E+13", Change::ScientificNotation, {"864E011"}},
        {"86400000000000", Change::ScientificNotation, {"864E011"}},
        // Several profiles give these back.
        {"100", Change::DroppedLeadingZeros, {"0000100", "001E002", "010E001", "100E000"}},
        {"7E+102", Change::ScientificNotation, {"007E102", "070E101", "700E100"}},
        // No profile gives these back.
        {"1.23456E+20", Change::ScientificNotation, {}},
        {"99999999", Change::DroppedLeadingZeros, {}},
    };
    for (const auto& [cell, change, profiles] : cases) {
        const auto number = AsSpreadsheetNumber(cell);
        ASSERT_TRUE(number) << cell;
        EXPECT_EQ(number->change, change) << cell;
        if (std::string(cell) == "0") {
            EXPECT_GT(number->profiles.size(), 100u);
            EXPECT_EQ(number->profiles.front(), "0000000");
            continue;
        }
        EXPECT_EQ(number->profiles, profiles) << cell;
    }
}

TEST(AsSpreadsheetNumber, LeavesWhatNoSpreadsheetMadeAlone) {
    // Profiles as written, words, and texts that are no number.
    for (const char* cell : {"766E200", "766A500", "1234567", "Regina", "", "7.66E", "E+202", "7..6", "-766", "0x12"}) {
        EXPECT_FALSE(AsSpreadsheetNumber(cell)) << cell;
    }
}

}  // namespace
}  // namespace kolvane
