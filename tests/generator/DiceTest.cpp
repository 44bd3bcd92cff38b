/*
 * Checks the dice layer from three sides. Roll must turn a source value r in [0, 1) into int(r ×
 * sides) + offset, reaching each die's lowest and highest result and never going past it. RunDice
 * must pick the seven dice of a run from the trade codes. ReplayRandomSource must turn a list of
 * wanted results back into r values that replay them: it checks each result against its die when
 * built and throws once the list is used up.
 */
#include "generator/Dice.h"

#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace kolvane {
namespace {

using test::ScriptedRandomSource;

// One die under test: a name for failure messages, the shape, and the smallest and largest result
// Roll must give on it.
struct DieCase {
    const char* name;
    DieShape die;
    int lowest;
    int highest;
};

// Every die the rules draw, with the results the rules expect from it.
constexpr DieCase kDice[] = {
    {"0-11", kD12From0, 0, 11}, {"0-5", kD6From0, 0, 5},    {"1-6", kD6From1, 1, 6},
    {"2-13", kD12From2, 2, 13}, {"1-10", kD10From1, 1, 10},
};

// Scripts a source with r alone, so Roll consumes exactly that value; kD12From2 with r = 0.5 gives
// int(0.5 × 12) + 2 = 8.
int RollOnce(DieShape die, double r) {
    ScriptedRandomSource source({r});
    return Roll(source, die);
}

TEST(Roll, ZeroGivesTheLowestResult) {
    for (const auto& c : kDice) EXPECT_EQ(RollOnce(c.die, 0.0), c.lowest) << c.name;
}

TEST(Roll, JustBelowOneGivesTheHighestResultAndNeverOneMore) {
    // The largest r a source may return, in double and in single precision.
    const double justBelowOne = std::nextafter(1.0, 0.0);
    const double justBelowOneSingle = std::nextafter(1.0f, 0.0f);
    // Truncation must keep r × sides below sides even for the largest r, where rounding the
    // product up would give one more than the highest result.
    for (const auto& c : kDice) {
        EXPECT_EQ(RollOnce(c.die, justBelowOne), c.highest) << c.name;
        EXPECT_EQ(RollOnce(c.die, justBelowOneSingle), c.highest) << c.name;
    }
}

// 11.5 / 12 sits in the middle of the top slot, so 11 + 2 = 13; just below 11 / 12 the product
// falls under 11 and truncates to 10, so 12.
TEST(Roll, TheFlatTwelveFromTwoReachesThirteenNotFourteen) {
    EXPECT_EQ(RollOnce(kD12From2, 11.5 / 12), 13);
    EXPECT_EQ(RollOnce(kD12From2, std::nextafter(1.0, 0.0)), 13);
    EXPECT_EQ(RollOnce(kD12From2, std::nextafter(11.0 / 12, 0.0)), 12);
}

TEST(DieShape, RangesMatchTheRolls) {
    for (const auto& c : kDice) {
        EXPECT_EQ(c.die.Min(), c.lowest) << c.name;
        EXPECT_EQ(c.die.Max(), c.highest) << c.name;
    }
}

// RunDice returns the dice in draw order: Resources, Infrastructure and Culture follow the codes,
// and the last four are the same for every world, as the expected array shows.
TEST(RunDice, PoorAndBarrenWorldsChangeTheFirstThreeDice) {
    struct Case {
        const char* name;
        TradeCodeSet codes;
        DieShape resources, infrastructure, culture;
    };
    const Case cases[] = {
        {"no code", {}, kD12From0, kD12From0, kD12From2},
        {"As", TradeCodeSet({TradeCode::As}), kD6From0, kD12From0, kD12From2},
        {"Po", TradeCodeSet({TradeCode::Po}), kD6From0, kD12From0, kD12From2},
        {"Ba", TradeCodeSet({TradeCode::Ba}), kD6From0, kD6From1, kD6From1},
        // As rules the Resources die even beside codes that raise Resources.
        {"As Ag Ri", TradeCodeSet({TradeCode::As, TradeCode::Ag, TradeCode::Ri}), kD6From0, kD12From0, kD12From2},
        {"all but As Ba Po",
         TradeCodeSet({TradeCode::Ag, TradeCode::De, TradeCode::Fl, TradeCode::Hi, TradeCode::Ic, TradeCode::In,
                       TradeCode::Lo, TradeCode::Na, TradeCode::Ni, TradeCode::Ri, TradeCode::Va, TradeCode::Wa}),
         kD12From0, kD12From0, kD12From2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dice = RunDice(c.codes);
        EXPECT_EQ(ResourcesDie(c.codes), c.resources);
        EXPECT_EQ(InfrastructureDie(c.codes), c.infrastructure);
        EXPECT_EQ(CultureDie(c.codes), c.culture);
        const std::array<DieShape, kDrawCount> expected = {c.resources, c.infrastructure, c.culture, kD12From2,
                                                           kD12From2,   kD10From1,        kD12From2};
        EXPECT_EQ(dice, expected);
    }
}

// For every result of every die, all draws are set to that result on that die, and each replayed r
// must lie in [0, 1) and truncate back to it.
TEST(ReplayRandomSource, GivesBackEveryResultOfEveryDie) {
    for (const auto& c : kDice) {
        for (int result = c.lowest; result <= c.highest; ++result) {
            SCOPED_TRACE(std::string(c.name) + " result " + std::to_string(result));
            DiceResults results;
            results.fill(result);
            std::array<DieShape, kDrawCount> dice;
            dice.fill(c.die);
            ReplayRandomSource source(results, dice);
            source.Reseed();
            for (std::size_t draw = 0; draw < kDrawCount; ++draw) {
                const double r = source.Next();
                EXPECT_GE(r, 0.0);
                EXPECT_LT(r, 1.0);
                EXPECT_EQ(static_cast<int>(r * c.die.sides) + c.die.offset, result);
            }
        }
    }
}

// Three passes show that Reseed goes back to the first result instead of carrying on from where
// the last pass stopped.
TEST(ReplayRandomSource, ReseedRewindsToTheFirstDie) {
    const DiceResults results = {3, 7, 11, 5, 12, 9, 2};
    const auto dice = RunDice({});
    ReplayRandomSource source(results, dice);
    for (int run = 0; run < 3; ++run) {
        source.Reseed();
        for (std::size_t draw = 0; draw < kDrawCount; ++draw) {
            EXPECT_EQ(Roll(source, dice[draw]), results[draw]) << "run " << run << " draw " << draw;
        }
    }
}

// No Reseed is called, so a fresh source starts at the first draw; seven calls use the whole list
// and the eighth must throw.
TEST(ReplayRandomSource, AnEighthDrawIsAnError) {
    ReplayRandomSource source({0, 0, 2, 2, 2, 1, 2}, RunDice({}));
    for (std::size_t draw = 0; draw < kDrawCount; ++draw) source.Next();
    EXPECT_THROW(source.Next(), std::logic_error);
}

// Building the source already rejects a result outside the die at its position with
// std::out_of_range. Each case puts just one value out, such as Culture 1 below the 2-13 die or
// barren Infrastructure 0 below its 1-6 die.
TEST(ReplayRandomSource, RejectsResultsItsDieCannotGive) {
    const auto plain = RunDice({});
    const auto barren = RunDice(TradeCodeSet({TradeCode::Ba}));
    struct Case {
        const char* name;
        DiceResults results;
        std::array<DieShape, kDrawCount> dice;
    };
    const Case cases[] = {
        {"Resources 12", {12, 0, 2, 2, 2, 1, 2}, plain},
        {"Resources -1", {-1, 0, 2, 2, 2, 1, 2}, plain},
        {"barren Resources 6", {6, 1, 1, 2, 2, 1, 2}, barren},
        {"barren Infrastructure 0", {0, 0, 1, 2, 2, 1, 2}, barren},
        {"barren Culture 7", {0, 1, 7, 2, 2, 1, 2}, barren},
        {"Culture 1", {0, 0, 1, 2, 2, 1, 2}, plain},
        {"Culture 14", {0, 0, 14, 2, 2, 1, 2}, plain},
        {"demand 14", {0, 0, 2, 14, 2, 1, 2}, plain},
        {"starport 0", {0, 0, 2, 2, 2, 0, 2}, plain},
        {"starport 11", {0, 0, 2, 2, 2, 11, 2}, plain},
        {"interstellar 1", {0, 0, 2, 2, 2, 1, 1}, plain},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ReplayRandomSource(c.results, c.dice), std::out_of_range) << c.name;
    }
}

}  // namespace
}  // namespace kolvane
