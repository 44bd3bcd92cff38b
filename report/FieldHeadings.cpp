/*
 * Gives a reader's heading for a record field or a world member by its index. Both lookups use
 * at(), so an index past the table throws std::out_of_range instead of reading beyond it.
 */
#include "report/FieldHeadings.h"

#include "batch/InputWorld.h"
#include "generator/RecordFields.h"

#include <array>

namespace kolvane {
namespace {

// In the record's order; the units are those the report prints after the figure.
constexpr std::array<std::string_view, kRecordFieldCount> kFieldHeadings = {
    "Resources",
    "Resources digit",
    "Labor",
    "Labor digit",
    "Infrastructure",
    "Infrastructure digit",
    "Culture",
    "Culture digit",
    "Demand base",
    "Planetary demand (RA)",
    "Surplus",
    "Excess trade factor",
    "Excess trade",
    "Shortfall",
    "Deficit trade factor",
    "Deficit trade",
    "Resource trade",
    "Trade balance",
    "Population factor",
    "Base GWP (RU)",
    "Starport development",
    "Finished goods multiplier",
    "Interstellar demand multiplier",
    "Final GWP (RU)",
    "Government tax base",
    "Law and culture tax",
    "Taxation rate",
    "Government budget (RU)",
    "Government spending factor",
    "Civilian expenses (RU)",
};

// In kWorldMembers' order, the same order the CSV writers put the name, profile, trade codes and
// starports cells in.
constexpr std::array<std::string_view, kWorldMembers.size()> kMemberHeadings = {"Name", "Profile", "Trade codes",
                                                                                "Starports"};

}  // namespace

// The index counts fields in record order, the order in which kFieldHeadings is listed.
std::string_view FieldHeading(std::size_t field) {
    return kFieldHeadings.at(field);
}

std::string_view MemberHeading(std::size_t member) {
    return kMemberHeadings.at(member);
}

}  // namespace kolvane
