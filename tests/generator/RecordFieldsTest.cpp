/*
 * Checks kRecordFields, the table that describes each member of EconomyRecord through its name,
 * key, kind and a pointer to the member. It also checks FieldText, which renders a digit or label
 * field as text. Numeric entries point at a double, digit entries at a ProfileDigit, and the rest
 * at a string. The tests write a distinct value through every pointer and read it back, so two
 * entries sharing one member, or an entry aimed at the wrong member, shows up.
 */
#include "generator/RecordFields.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace kolvane {
namespace {

TEST(RecordFields, EveryKeyIsItsFieldsNameInLowerCamelCase) {
    for (const auto& field : kRecordFields) {
        std::string expected(field.name);
        // Only the first character is lowered, so the key for DemandBase is expected to be
        // demandBase.
        expected[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(expected[0])));
        EXPECT_EQ(field.key, expected);
    }
}

TEST(RecordFields, EveryFieldReadsItsOwnMember) {
    // A record whose every field holds a different value shows whether two
    // entries share a member or one points at the wrong one.
    EconomyRecord record;
    double next = 1;
    for (const auto& field : kRecordFields) {
        if (field.IsNumber()) {
            // Numbers count up from 1 in table order, so each numeric field holds its position
            // among the numeric fields. The checks below rely on that: Resources is first and
            // CivilianExpenses is the twenty-fifth and last.
            record.*field.number = next++;
        } else if (field.kind == FieldKind::Digit) {
            record.*field.digit = ProfileDigit(field.name[0]);
        } else {
            // The leading blank matches how the record stores the trade balance label; FieldText
            // must drop it and give back the bare name.
            record.*field.text = " " + std::string(field.name);
        }
    }
    std::set<double> numbers;
    for (const auto& field : kRecordFields) {
        if (field.IsNumber()) {
            EXPECT_TRUE(numbers.insert(record.*field.number).second) << field.name;
            EXPECT_EQ(&FieldOf(field.number), &field);
        } else if (field.kind == FieldKind::Digit) {
            EXPECT_EQ(FieldText(field, record), field.name.substr(0, 1));
        } else {
            EXPECT_EQ(FieldText(field, record), field.name);
        }
    }
    EXPECT_EQ(record.Resources, 1);
    EXPECT_EQ(record.Labor, 2);
    EXPECT_EQ(record.DemandBase, 5);
    EXPECT_EQ(record.TradeBalanceLabel, " TradeBalanceLabel");
    EXPECT_EQ(record.PopulationFactor, 14);
    EXPECT_EQ(record.CivilianExpenses, 25);
    EXPECT_EQ(kNumericFieldCount, 25u);
}

TEST(RecordFields, KindsFollowWhatTheRulesPutInEachField) {
    const std::set<std::string_view> whole = {"Resources", "Labor",      "Infrastructure",
                                              "Culture",   "DemandBase", "PlanetaryDemand"};
    for (const auto& field : kRecordFields) {
        if (field.name.ends_with("Digit")) {
            EXPECT_EQ(field.kind, FieldKind::Digit) << field.name;
        } else if (field.name == "TradeBalanceLabel") {
            EXPECT_EQ(field.kind, FieldKind::Label);
        } else {
            EXPECT_EQ(field.kind, whole.contains(field.name) ? FieldKind::Whole : FieldKind::Real) << field.name;
        }
        EXPECT_EQ(field.IsNumber(), field.kind == FieldKind::Whole || field.kind == FieldKind::Real) << field.name;
    }
}

TEST(FieldText, GivesTheBalanceWithoutTheReportsBlank) {
    EconomyRecord record;
    record.CultureDigit = "C";
    // The index is checked by name before use, so a reordered table stops the test here instead of
    // testing some other field.
    const RecordField& label = kRecordFields[17];
    ASSERT_EQ(label.name, "TradeBalanceLabel");
    for (const char* text : {" Excess", " Deficit"}) {
        record.TradeBalanceLabel = text;
        EXPECT_EQ(FieldText(label, record), std::string_view(text).substr(1));
        EXPECT_EQ(record.TradeBalanceLabel, text) << "the record keeps its blank";
    }
    EXPECT_EQ(FieldText(kRecordFields[7], record), "C");
}

}  // namespace
}  // namespace kolvane
