#pragma once

#include <cstddef>
#include <string_view>

namespace kolvane {

// The headings a person reads over a table's columns of an economy, in
// words and with the report's unit where the report gives one ("Final GWP
// (RU)"); the files a table is saved as keep the program's keys.
//
// A record field's heading, by its index in kRecordFields.
std::string_view FieldHeading(std::size_t field);
// The heading of a line file world's member, by its index in kWorldMembers.
std::string_view MemberHeading(std::size_t member);
// The heading of a run's seven dice.
inline constexpr std::string_view kDiceHeading = "Dice";

}  // namespace kolvane
