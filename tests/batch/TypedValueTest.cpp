#include "batch/TypedValue.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

struct TypedCase {
    ColumnRole role;
    const char* typed;
    TypedState state;
    const char* text;
};

// What a cell's editor lets through as it is typed, key by key: a profile
// digit by digit, each one its place offers, in capitals; lists name by
// name, the last one maybe half typed; a name, anything.
TEST(TypedValueTest, LetsThroughWhatCanBecomeAValue) {
    const TypedCase cases[] = {
        {ColumnRole::Profile, "", TypedState::Intermediate, ""},
        {ColumnRole::Profile, "766a", TypedState::Intermediate, "766A"},
        {ColumnRole::Profile, "766a500", TypedState::Acceptable, "766A500"},
        {ColumnRole::Profile, "766A5001", TypedState::Invalid, "766A5001"},
        {ColumnRole::Profile, "B", TypedState::Invalid, "B"},        // population goes to A
        {ColumnRole::Profile, "76XA", TypedState::Invalid, "76XA"},  // law level 0-A
        {ColumnRole::Profile, "7\xc3\xa9", TypedState::Invalid, "7\xc3\xa9"},
        {ColumnRole::Codes, "Ag,Ri", TypedState::Acceptable, "Ag,Ri"},
        {ColumnRole::Codes, "Ag,R", TypedState::Intermediate, "Ag,R"},
        {ColumnRole::Codes, "Ag,", TypedState::Acceptable, "Ag,"},  // as a table's cell reads it
        {ColumnRole::Codes, "Ax,Ri", TypedState::Invalid, "Ax,Ri"},
        {ColumnRole::Codes, "ag,r", TypedState::Intermediate, "ag,r"},
        {ColumnRole::Codes, "Ag,,Ri", TypedState::Acceptable, "Ag,,Ri"},
        {ColumnRole::Starports, "a,b", TypedState::Acceptable, "A,B"},
        {ColumnRole::Starports, "a,", TypedState::Acceptable, "A,"},
        {ColumnRole::Starports, "AB", TypedState::Invalid, "AB"},
        {ColumnRole::Starports, "a,-,", TypedState::Invalid, "A,-,"},  // no list goes on from "none"
        {ColumnRole::Codes, "Ag;R", TypedState::Intermediate, "Ag;R"},
        {ColumnRole::Starports, "E", TypedState::Invalid, "E"},
        {ColumnRole::Name, "ירושלים 🚀", TypedState::Acceptable, "ירושלים 🚀"},
    };
    for (const TypedCase& c : cases) {
        const TypedValue checked = CheckTypedValue(c.role, c.typed);
        EXPECT_EQ(checked.state, c.state) << c.typed;
        EXPECT_EQ(checked.text, c.text) << c.typed;
    }
}

}  // namespace
}  // namespace kolvane
