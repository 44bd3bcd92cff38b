/*
 * Holds the exact counts of a world's economy to brute force. For each world in kWorlds,
 * CountEveryOutcome rolls every combination of dice and tallies each numeric field by its value's
 * bits, along with the deficits. ExactEconomy's outcome count, its sorted distribution for each
 * figure and its deficit count must then match that tally. The single-figure and deficit-only
 * counts, and StandingOf for two rolled economies, are checked against the same tallies. A
 * separate test checks the progress callback and stopping.
 */
#include "exact/ExactEconomy.h"

#include "exact/OutcomeCount.h"
#include "tests/exact/BruteForce.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kolvane {
namespace {

// A world in the text forms the parsers take, with a name that only labels the test instance.
struct WorldCase {
    const char* name;  // what the world reaches
    const char* profile;
    const char* codes;
    const char* starports;
};

// Lets gtest print a failing instance as its three texts rather than as raw bytes.
void PrintTo(const WorldCase& c, std::ostream* out) {
    *out << c.profile << " " << c.codes << " " << c.starports;
}

// Each parse result is dereferenced unchecked, so every case's texts must parse.
World MakeWorld(const WorldCase& c) {
    return {*ParseProfile(c.profile), *ParseTradeCodes(c.codes), *ParseStarports(c.starports)};
}

// Worlds that between them take every branch of the rules: each trade code
// that changes a die (As, Ba, Po) and all three at once, every code's
// modifiers, the clamps at 0 and at 16, population 0 and A, a demand base
// from the population and from the extensions up to the table's last row,
// the table's first and last columns, no starport, one, and all four.
const WorldCase kWorlds[] = {
    {"PlainWorldClassA", "766A500", "-", "A"},
    {"EmptyAsteroidNoStarport", "0000000", "As", "-"},
    {"RichIndustrialAllStarportsClampedAt16", "A8AF935", "Hi,In,Ri", "A,B,C,D"},
    {"BarrenSmallPopulationClassC", "3425100", "Ba", "C"},
    {"PoorLowTechClampedAtZeroClassD", "5A77335", "Po,Na,Ni", "D"},
    {"EveryOtherModifierClassB", "9C9F912", "Ag,De,Fl,Ic,Lo,Va,Wa", "B"},
    {"AsteroidBarrenPoorTogether", "1D03000", "As,Ba,Po", "A,C"},
};

class AgainstEveryOutcome : public testing::TestWithParam<WorldCase> {};

TEST_P(AgainstEveryOutcome, EveryFigureHasTheCountsOfEveryOutcomeRolled) {
    const World world = MakeWorld(GetParam());
    const test::BruteForceCounts every = test::CountEveryOutcome(world);
    const ExactEconomy exact(world);

    // This is an ASSERT because every per-field count below is compared with this total.
    ASSERT_EQ(exact.Outcomes(), every.outcomes);
    EXPECT_EQ(OutcomeCount(world), every.outcomes);
    EXPECT_EQ(exact.DeficitOutcomes(), every.deficits);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        const RecordField& field = ExactEconomy::Field(i);
        const FigureDistribution distribution = exact.Figure(i).Sorted();
        const auto& expected = every.values[kNumericFields[i]];
        EXPECT_EQ(distribution.Outcomes(), every.outcomes) << field.name;
        // Equal sizes, together with each value found in the tally at the same count, make the two
        // distributions equal.
        ASSERT_EQ(distribution.Values().size(), expected.size()) << field.name;
        for (std::size_t v = 0; v < distribution.Values().size(); ++v) {
            // CountOf gives 0 for bits never rolled, and BitsOf folds negative zero into zero, so
            // a signed zero cannot miss its entry.
            const std::uint64_t times = expected.CountOf(test::BitsOf(distribution.Values()[v]));
            ASSERT_NE(times, 0u) << field.name << " " << distribution.Values()[v];
            EXPECT_EQ(distribution.Counts()[v], times) << field.name << " " << distribution.Values()[v];
            if (v > 0) {
                // Strictly ascending values also prove that no value appears twice.
                EXPECT_LT(distribution.Values()[v - 1], distribution.Values()[v]) << field.name;
            }
        }
    }
    // One figure alone, and the deficit alone, count only what they need and
    // come to the same.
    for (const FigureMember member : {&EconomyRecord::Culture, &EconomyRecord::PlanetaryDemand,
                                      &EconomyRecord::StarportDevelopment, &EconomyRecord::CivilianExpenses}) {
        const FigureDistribution alone = ExactDistribution(world, member);
        const FigureDistribution all = exact.Figure(member).Sorted();
        EXPECT_EQ(alone.Values(), all.Values()) << FieldOf(member).name;
        EXPECT_EQ(alone.Counts(), all.Counts()) << FieldOf(member).name;
    }
    EXPECT_EQ(DeficitOutcomes(world), every.deficits);

    // Where a rolled economy stands: for each figure the outcomes below,
    // at and above its value, as every outcome rolled counts them.
    const auto dice = RunDice(world.codes);
    // In one set of rolled dice the first three dice sit at opposite ends of their ranges from the
    // other set; the remaining four results are fixed.
    for (const DiceResults& rolledDice : {DiceResults{dice[0].Min(), dice[1].Max(), dice[2].Min(), 7, 2, 10, 13},
                                          DiceResults{dice[0].Max(), dice[1].Min(), dice[2].Max(), 13, 9, 1, 2}}) {
        ReplayRandomSource source(rolledDice, dice);
        const EconomyRecord rolled = RunEconomy(world, source).record;
        const EconomyStanding standing = StandingOf(world, rolled);
        EXPECT_EQ(standing.outcomes, every.outcomes);
        EXPECT_EQ(standing.deficitOutcomes, every.deficits);
        EXPECT_EQ(standing.deficit, rolled.TradeBalanceLabel == kDeficitLabel);
        for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
            const RecordField& field = ExactEconomy::Field(i);
            const double value = rolled.*field.number;
            FigureStanding expected;
            // Turns each stored bit pattern back into a double and adds its count to below,
            // exactly or above, depending on how it compares with the rolled value.
            every.values[kNumericFields[i]].ForEach([&](std::uint64_t bits, std::uint64_t count) {
                double other;
                std::memcpy(&other, &bits, sizeof other);
                (other < value ? expected.below : other > value ? expected.above : expected.exactly) += count;
            });
            const FigureStanding& got = standing.figures[i];
            EXPECT_EQ(got.value, value) << field.name;
            EXPECT_EQ(got.below, expected.below) << field.name;
            EXPECT_EQ(got.exactly, expected.exactly) << field.name;
            EXPECT_EQ(got.above, expected.above) << field.name;
            // The rolled record is itself one of the outcomes, so its own value is counted at
            // least once.
            EXPECT_GE(got.exactly, 1u) << field.name << ": the rolled value is one of the outcomes";
        }
        // The standing of one figure asked for alone must split the outcomes just as the full
        // standing does.
        const FigureStanding product = StandingOf(world, rolled, &EconomyRecord::FinalGrossWorldProduct);
        const FigureStanding& all = standing.Of(&EconomyRecord::FinalGrossWorldProduct);
        EXPECT_EQ(std::tie(product.below, product.exactly, product.above), std::tie(all.below, all.exactly, all.above));
    }
}

TEST(ExactEconomy, ReportsItsProgressAndStopsWhenTold) {
    const World world = MakeWorld(kWorlds[0]);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    // The callback returns true to go on. The reports must not go down, must keep the first
    // report's total, and must stay short of that total.
    const ExactEconomy counted(world, [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
        return true;
    });
    ASSERT_GT(reports.size(), 10u);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(reports[i].second, reports[0].second);
        EXPECT_LT(reports[i].first, reports[i].second);
    }
    int asked = 0;
    // The callback answers false on its fifth call, so construction throws Cancelled and asks no
    // more; asked stays at 5.
    EXPECT_THROW(ExactEconomy(world, [&](std::uint64_t, std::uint64_t) { return ++asked < 5; }), Cancelled);
    EXPECT_EQ(asked, 5);
}

// Each instance is named after its world case's name field.
INSTANTIATE_TEST_SUITE_P(Worlds, AgainstEveryOutcome, testing::ValuesIn(kWorlds),
                         [](const testing::TestParamInfo<WorldCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvane
