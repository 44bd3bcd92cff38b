#pragma once

#include "generator/WorldProfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// A profile cell that a spreadsheet program took for a number and wrote back
// as one: "0833833" loses its leading zero ("833833"), and a profile with
// tech level E such as "766E200" is read as 766 x 10^200 and written in
// scientific notation ("7.66E+202", "7,66E+202", "7.66e202") or in full
// when it is short enough ("864E011" as "86400000000000").
struct SpreadsheetNumber {
    // What the spreadsheet probably did to the profile.
    enum class Change { DroppedLeadingZeros, ScientificNotation };
    Change change = Change::DroppedLeadingZeros;
    // Every valid profile the spreadsheet would have turned into this number,
    // in text order: one when the profile can be read back, none or several
    // when it cannot.
    std::vector<std::string> profiles;
    // Of several, the one the number most likely was: the profile of digits
    // alone for a number written without an exponent ("0" was 0000000).
    std::string likely;
};

// What a cell that is no profile may have been, when it is a number a
// spreadsheet could have made of one; nothing for any other text, and for a
// seven-character text of digits and 'E', which is written as a profile is.
std::optional<SpreadsheetNumber> AsSpreadsheetNumber(std::string_view cell);

}  // namespace kolvane
