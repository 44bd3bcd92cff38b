/*
 * Checks RollEconomicExtensions, which draws Resources, Infrastructure and Culture dice chosen by
 * the trade codes and sets Labor from population without a draw. It adds each code's modifiers,
 * plus belts and gas giants from tech level 8. Sums are clamped into 0-16 only once all additions
 * are made, and barren worlds map their six-sided rolls before any modifier. A world with no
 * population keeps no culture. RollWith feeds three scripted r values and compares the four fields
 * as whole numbers.
 */
#include "generator/EconomicExtensions.h"

#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kolvane {
namespace {

using test::DiceValues;
using test::ScriptedRandomSource;

// Population 7 gives Labor 6, and tech level 7 lies below the level at which belts and gas giants
// count.
struct World {
    int population = 7;
    int techLevel = 7;
    int belts = 0;
    int gasGiants = 0;
};

// Only these four profile fields are set; the rest keep ProfileValues' defaults.
ProfileValues Profile(const World& world) {
    ProfileValues profile;
    profile.Population = world.population;
    profile.TechLevel = world.techLevel;
    profile.PlanetoidBelts = world.belts;
    profile.GasGiants = world.gasGiants;
    return profile;
}

// Whole-number view of the four fields, printable so a failed comparison shows each one.
struct Extensions {
    int resources, labor, infrastructure, culture;
    friend bool operator==(const Extensions&, const Extensions&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Extensions& e) {
        return out << "{R " << e.resources << ", L " << e.labor << ", I " << e.infrastructure << ", C " << e.culture
                   << "}";
    }
};

// Rolls the extensions from three r values and checks that exactly those
// three were drawn.
Extensions RollWith(const World& world, const TradeCodeSet& codes, std::vector<double> values) {
    ScriptedRandomSource source(std::move(values));
    EconomyRecord record;
    DiceCup dice(source);
    RollEconomicExtensions(Profile(world), codes, dice, record);
    EXPECT_EQ(source.Draws(), 3u);
    return {static_cast<int>(record.Resources), static_cast<int>(record.Labor), static_cast<int>(record.Infrastructure),
            static_cast<int>(record.Culture)};
}

// With r = 0.5 a 0-11 die shows 6, a 0-5 die 3, a 1-6 die 4 and the 2-13 die
// 8. A barren world maps its 4 to Infrastructure 1 and Culture 0.
constexpr double kMiddle = 0.5;
// Die results before modifiers for three kMiddle draws, by the dice a code picks.
struct Bases {
    int resources, infrastructure, culture;
};
constexpr Bases kPlainBases{6, 6, 8};
// As and Po change only the Resources die, so Infrastructure and Culture match the plain bases.
constexpr Bases kPoorBases{3, 6, 8};
constexpr Bases kBarrenBases{3, 1, 0};

// Each code alone on the middle roll; Labor is 6 from the default population, and Ba adds nothing
// beyond its own dice.
TEST(RollEconomicExtensions, EachCodeAddsItsModifiers) {
    struct Row {
        TradeCode code;
        Bases bases;
        int resources, infrastructure, culture;  // the code's modifiers
    };
    const Row table[] = {
        {TradeCode::Ag, kPlainBases, +1, 0, -1},  {TradeCode::As, kPoorBases, 0, -1, +1},
        {TradeCode::Ba, kBarrenBases, 0, 0, 0},   {TradeCode::De, kPlainBases, -1, 0, +1},
        {TradeCode::Fl, kPlainBases, -1, 0, +1},  {TradeCode::Hi, kPlainBases, +1, +1, 0},
        {TradeCode::Ic, kPlainBases, -1, 0, +1},  {TradeCode::In, kPlainBases, +2, +2, 0},
        {TradeCode::Lo, kPlainBases, 0, -1, 0},   {TradeCode::Na, kPlainBases, -1, 0, -1},
        {TradeCode::Ni, kPlainBases, 0, -1, -1},  {TradeCode::Po, kPoorBases, 0, -2, +1},
        {TradeCode::Ri, kPlainBases, +1, +2, +1}, {TradeCode::Va, kPlainBases, -1, 0, +1},
        {TradeCode::Wa, kPlainBases, 0, -1, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(kTradeCodeNames[static_cast<std::size_t>(row.code)]));
        const Extensions expected{row.bases.resources + row.resources, 6, row.bases.infrastructure + row.infrastructure,
                                  row.bases.culture + row.culture};
        EXPECT_EQ(RollWith({}, TradeCodeSet({row.code}), {kMiddle, kMiddle, kMiddle}), expected);
    }
}

TEST(RollEconomicExtensions, ModifiersOfSeveralCodesAddUp) {
    // Ag, Hi, In and Ri: Resources +5, Infrastructure +5, Culture 0.
    const auto codes = TradeCodeSet({TradeCode::Ag, TradeCode::Hi, TradeCode::In, TradeCode::Ri});
    // Resources and Infrastructure both become 6 + 5 = 11; Culture stays at its base 8.
    EXPECT_EQ(RollWith({}, codes, {kMiddle, kMiddle, kMiddle}), (Extensions{11, 6, 11, 8}));
}

TEST(RollEconomicExtensions, ClampsOnlyAfterEveryAddition) {
    struct Case {
        const char* name;
        World world;
        TradeCodeSet codes;
        std::vector<double> values;
        Extensions expected;
    };
    // The upper clamp is 16: Resources 11 + 3 + 5 + In 2 + Ri 1 = 22 becomes 16, and Culture 13 +
    // 7 = 20 becomes 16. In the last case As's 0-5 die rolls 4, Ri adds 1 and four codes take off
    // 4, giving 1.
    const Case cases[] = {
        // Clamping after each step would turn 0 -1 -1 +2 into 2.
        {"Resources 0, De Fl In",
         {},
         TradeCodeSet({TradeCode::De, TradeCode::Fl, TradeCode::In}),
         DiceValues({{kD12From0, 0}, {kD12From0, 5}, {kD12From2, 7}}),
         {0, 6, 7, 9}},
        // Clamping after each step would turn 11 + 3 + 5 - 5 into 11.
        {"Resources 19 less 5",
         {.techLevel = 8, .belts = 3, .gasGiants = 5},
         TradeCodeSet({TradeCode::De, TradeCode::Fl, TradeCode::Ic, TradeCode::Na, TradeCode::Va}),
         DiceValues({{kD12From0, 11}, {kD12From0, 5}, {kD12From2, 7}}),
         {14, 6, 5, 10}},
        {"Resources 11 + 3 + 5 + In + Ri is 22",
         {.techLevel = 8, .belts = 3, .gasGiants = 5},
         TradeCodeSet({TradeCode::In, TradeCode::Ri}),
         DiceValues({{kD12From0, 11}, {kD12From0, 5}, {kD12From2, 7}}),
         {16, 6, 9, 8}},
        {"Resources 0 with five codes of -1",
         {},
         TradeCodeSet({TradeCode::De, TradeCode::Fl, TradeCode::Ic, TradeCode::Na, TradeCode::Va}),
         DiceValues({{kD12From0, 0}, {kD12From0, 5}, {kD12From2, 7}}),
         {0, 6, 5, 10}},
        {"Infrastructure 0 with Lo Ni Wa",
         {},
         TradeCodeSet({TradeCode::Lo, TradeCode::Ni, TradeCode::Wa}),
         DiceValues({{kD12From0, 4}, {kD12From0, 0}, {kD12From2, 7}}),
         {4, 6, 0, 6}},
        {"Infrastructure 11 with Hi In Ri reaches 16",
         {},
         TradeCodeSet({TradeCode::Hi, TradeCode::In, TradeCode::Ri}),
         DiceValues({{kD12From0, 4}, {kD12From0, 11}, {kD12From2, 7}}),
         {8, 6, 16, 8}},
        {"Culture 2 with Ag Na Ni",
         {},
         TradeCodeSet({TradeCode::Ag, TradeCode::Na, TradeCode::Ni}),
         DiceValues({{kD12From0, 4}, {kD12From0, 5}, {kD12From2, 2}}),
         {4, 6, 4, 0}},
        {"Culture 13 with seven codes of +1",
         {},
         TradeCodeSet(
             {TradeCode::As, TradeCode::De, TradeCode::Fl, TradeCode::Ic, TradeCode::Po, TradeCode::Ri, TradeCode::Va}),
         DiceValues({{kD6From0, 4}, {kD12From0, 5}, {kD12From2, 13}}),
         {1, 6, 4, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RollWith(c.world, c.codes, c.values), c.expected) << c.name;
    }
}

// At tech level 8 and above each belt and gas giant adds 1 to Resources, so 4 + 1 + 2 = 7; below
// that level the roll stays 4.
TEST(RollEconomicExtensions, BeltsAndGasGiantsCountFromTechLevelEight) {
    struct Case {
        int techLevel;
        int resources;
    };
    // Roll 4, one belt, two gas giants.
    for (const auto& [techLevel, resources] : {Case{0, 4}, Case{7, 4}, Case{8, 7}, Case{15, 7}}) {
        const World world{.techLevel = techLevel, .belts = 1, .gasGiants = 2};
        const auto values = DiceValues({{kD12From0, 4}, {kD12From0, 5}, {kD12From2, 7}});
        EXPECT_EQ(RollWith(world, {}, values).resources, resources) << "tech level " << techLevel;
    }
}

TEST(RollEconomicExtensions, LaborIsPopulationLessOneAndDrawsNothing) {
    // Populations 0 and 1 both give 0, so Labor never goes below zero.
    const int expectedLabor[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int population = 0; population <= 10; ++population) {
        const auto extensions = RollWith({.population = population}, {}, {kMiddle, kMiddle, kMiddle});
        EXPECT_EQ(extensions.labor, expectedLabor[population]) << "population " << population;
    }
}

// Top values push every die to its highest, and the raising codes add more culture, yet population
// 0 still gives 0.
TEST(RollEconomicExtensions, AnEmptyWorldHasNoCultureWhateverItsCodes) {
    const auto raising = TradeCodeSet(
        {TradeCode::As, TradeCode::De, TradeCode::Fl, TradeCode::Ic, TradeCode::Po, TradeCode::Ri, TradeCode::Va});
    const auto top = std::nextafter(1.0, 0.0);
    for (const auto& codes : {TradeCodeSet{}, raising}) {
        const auto empty = RollWith({.population = 0}, codes, {top, top, top});
        EXPECT_EQ(empty.culture, 0);
        EXPECT_EQ(empty.labor, 0);
        // A single inhabitant keeps the culture that the dice and codes give.
        EXPECT_GT(RollWith({.population = 1}, codes, {top, top, top}).culture, 0);
    }
}

TEST(RollEconomicExtensions, BarrenWorldsMapASixSidedDie) {
    struct Case {
        int die;
        int infrastructure;
        int culture;
    };
    // d6 results 1-2 give Infrastructure 0, 3-5 give 1 and 6 gives 2; Culture is 0 up to 4 and 1
    // from 5.
    const Case table[] = {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 1}, {6, 2, 1}};
    for (const auto& [die, infrastructure, culture] : table) {
        // Resources rolls 2 on the barren 0-5 die; the same d6 result goes to both mapped dice.
        const auto values = DiceValues({{kD6From0, 2}, {kD6From1, die}, {kD6From1, die}});
        const auto extensions = RollWith({}, TradeCodeSet({TradeCode::Ba}), values);
        EXPECT_EQ(extensions.infrastructure, infrastructure) << "d6 " << die;
        EXPECT_EQ(extensions.culture, culture) << "d6 " << die;
        EXPECT_EQ(extensions.resources, 2) << "d6 " << die;
    }
}

TEST(RollEconomicExtensions, BarrenMappingComesBeforeTheModifiers) {
    // d6 6 maps to 2 and 1; Ri then adds 2 and 1.
    const auto values = DiceValues({{kD6From0, 5}, {kD6From1, 6}, {kD6From1, 6}});
    // Resources 5 + Ri 1 = 6, Infrastructure 2 + 2 = 4, Culture 1 + 1 = 2.
    EXPECT_EQ(RollWith({}, TradeCodeSet({TradeCode::Ba, TradeCode::Ri}), values), (Extensions{6, 6, 4, 2}));
}

TEST(RollEconomicExtensions, PoorWorldsRollResourcesOnZeroToFive) {
    // The top of the die: 5 on the poor worlds' die, 11 on the usual one.
    const auto top = std::nextafter(1.0, 0.0);
    struct Case {
        const char* name;
        TradeCodeSet codes;
        Extensions expected;
    };
    // With top values, As gives Infrastructure 11 − 1 and Culture 13 + 1. Ag Ri gives Resources 11
    // + 1 + 1, Infrastructure 11 + 2 and Culture 13 − 1 + 1. Adding As still caps the Resources
    // roll at 5, so 5 + 2 = 7.
    const Case cases[] = {
        {"As", TradeCodeSet({TradeCode::As}), {5, 6, 10, 14}},
        {"Po", TradeCodeSet({TradeCode::Po}), {5, 6, 9, 14}},
        {"Ba", TradeCodeSet({TradeCode::Ba}), {5, 6, 2, 1}},
        {"As Ag Ri", TradeCodeSet({TradeCode::As, TradeCode::Ag, TradeCode::Ri}), {7, 6, 12, 14}},
        {"Ag Ri", TradeCodeSet({TradeCode::Ag, TradeCode::Ri}), {13, 6, 13, 13}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RollWith({}, c.codes, {top, top, top}), c.expected) << c.name;
    }
}

TEST(RollEconomicExtensions, DrawsResourcesThenInfrastructureThenCulture) {
    // Distinct results 2, 9 and 5 show which die each draw reached.
    const auto values = DiceValues({{kD12From0, 2}, {kD12From0, 9}, {kD12From2, 5}});
    EXPECT_EQ(RollWith({}, {}, values), (Extensions{2, 6, 9, 5}));
}

}  // namespace
}  // namespace kolvane
