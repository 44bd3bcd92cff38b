/*
 * Checks planetary demand in its steps. DemandModifier turns a value into -3 to +3, and
 * SelectDemandBase picks a base from population, Resources and Infrastructure. TotalDemandTable
 * rolls the 2-13 die once, adds the population and Culture modifiers, and reads kExpectedDemand at
 * the base's row and the roll's column. Bases past 15 reuse the last row, and rolls below 0 or
 * above 15 reuse the end columns, as the indexing in the full-table test shows.
 */
#include "generator/PlanetaryDemand.h"

#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace kolvane {
namespace {

using test::ScriptedRandomSource;
using test::ValueFor;

// The total demand table as the rules give it. Rows: demand base 0-14 and
// "15 or more"; columns: roll "0 or less", 1-14, "15 or more".
constexpr int kExpectedDemand[16][16] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},                // 0
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2},                // 1
    {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4},                // 2
    {1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 5, 5, 5},                // 3
    {2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 7},                // 4
    {2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 6, 6, 7, 7, 8, 8},                // 5
    {3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 7, 7, 8, 8, 9, 9},                // 6
    {3, 4, 5, 5, 6, 6, 7, 7, 7, 7, 8, 8, 9, 9, 10, 11},              // 7
    {4, 5, 6, 6, 7, 7, 8, 8, 8, 8, 9, 9, 10, 10, 11, 12},            // 8
    {4, 5, 6, 7, 8, 8, 9, 9, 9, 9, 10, 10, 11, 11, 12, 13},          // 9
    {5, 6, 7, 8, 9, 9, 10, 10, 10, 10, 11, 11, 12, 12, 13, 15},      // 10
    {5, 6, 8, 9, 10, 10, 11, 11, 11, 11, 12, 12, 13, 13, 14, 16},    // 11
    {6, 8, 9, 10, 11, 11, 12, 12, 12, 12, 13, 14, 15, 16, 17, 18},   // 12
    {6, 8, 10, 11, 12, 12, 13, 13, 13, 13, 14, 15, 16, 17, 18, 19},  // 13
    {7, 9, 11, 12, 13, 13, 14, 14, 14, 14, 15, 16, 17, 18, 19, 21},  // 14
    {7, 9, 11, 13, 14, 14, 15, 15, 15, 15, 16, 17, 18, 19, 20, 22},  // 15 or more
};

TEST(DemandModifier, FollowsTheBandsOfItsValue) {
    // 0-1 -3, 2-3 -2, 4-5 -1, 6 0, 7-8 +1, 9-10 +2, 11 or more +3.
    constexpr int kExpected[17] = {-3, -3, -2, -2, -1, -1, 0, +1, +1, +2, +2, +3, +3, +3, +3, +3, +3};
    for (int value = 0; value <= 16; ++value) {
        EXPECT_EQ(DemandModifier(value), kExpected[value]) << "value " << value;
    }
}

// Population 3 or less gives the population itself; from 4 up the base is the larger of Resources
// and Infrastructure.
TEST(SelectDemandBase, SmallWorldsUsePopulationOthersTheLargerOfResourcesAndInfrastructure) {
    struct Case {
        int population, resources, infrastructure, base;
    };
    const Case cases[] = {
        {0, 9, 9, 0}, {3, 12, 0, 3}, {3, 0, 12, 3},   {4, 5, 9, 9},
        {4, 9, 5, 9}, {7, 7, 7, 7},  {10, 16, 3, 16}, {10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EconomyRecord record;
        record.Resources = c.resources;
        record.Infrastructure = c.infrastructure;
        SelectDemandBase(record, c.population);
        EXPECT_EQ(record.DemandBase, c.base)
            << "population " << c.population << ", R " << c.resources << ", I " << c.infrastructure;
    }
}

struct DemandRun {
    int demand;
    std::size_t draws;
};

// Scripts the one die result and reports the demand with the number of draws, which must be one.
DemandRun RunDemand(int base, int population, int culture, int die) {
    EconomyRecord record;
    record.DemandBase = base;
    record.Culture = culture;
    ScriptedRandomSource source({ValueFor(kD12From2, die)});
    DiceCup dice(source);
    TotalDemandTable(record, population, dice);
    return {static_cast<int>(record.PlanetaryDemand), source.Draws()};
}

TEST(TotalDemandTable, EveryCellForEveryBaseAndRoll) {
    // Population 0 with Culture 0 takes 6 off the die (rolls -4 to 7);
    // population 10 with Culture 16 adds 5 (rolls 7 to 18).
    for (int base = 0; base <= 16; ++base) {
        for (int roll = -4; roll <= 18; ++roll) {
            const bool low = roll <= 7;
            const int population = low ? 0 : 10;
            const int culture = low ? 0 : 16;
            // The die undoes the modifiers: low rolls add 6 to offset -3 and -3, and high rolls
            // take off 5 for +2 and +3. Every die stays within 2-13; roll -4 uses die 2 and roll
            // 18 uses die 13.
            const int die = low ? roll + 6 : roll - 5;
            const int row = std::min(base, 15);
            const int column = std::clamp(roll, 0, 15);
            const auto run = RunDemand(base, population, culture, die);
            EXPECT_EQ(run.demand, kExpectedDemand[row][column]) << "base " << base << ", roll " << roll;
            EXPECT_EQ(run.draws, 1u);
        }
    }
}

TEST(TotalDemandTable, PopulationAndCultureModifyTheDie) {
    // Demand base 10: the die and both modifiers move the column.
    struct Case {
        int population, culture, die, demand;
    };
    const Case cases[] = {
        {6, 6, 5, 9},    // 5 + 0 + 0: column 5
        {7, 4, 8, 10},   // 8 + 1 - 1: column 8
        {2, 6, 5, 8},    // 5 - 2 + 0: column 3
        {6, 3, 5, 8},    // 5 + 0 - 2: column 3
        {9, 11, 9, 13},  // 9 + 2 + 3: column 14
        {1, 6, 3, 5},    // 3 - 3 + 0: column 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunDemand(10, c.population, c.culture, c.die).demand, c.demand)
            << "population " << c.population << ", culture " << c.culture << ", die " << c.die;
    }
}

// With modifiers -3 and -3 the roll is at most 13 − 6 = 7, and row 0 holds 0 up to column 9.
TEST(TotalDemandTable, AnEmptyWorldWithBaseZeroHasNoDemand) {
    for (int die = 2; die <= 13; ++die) EXPECT_EQ(RunDemand(0, 0, 0, die).demand, 0) << "die " << die;
}

// Base 16 reads the 15-or-more row. Die 13 + 5 = 18 and die 10 + 5 = 15 both land in its last
// column, 22, while base 14's last column holds 21.
TEST(TotalDemandTable, TheLargestDemandIsTwentyTwo) {
    EXPECT_EQ(RunDemand(16, 10, 16, 13).demand, 22);
    EXPECT_EQ(RunDemand(15, 10, 16, 10).demand, 22);
    EXPECT_EQ(RunDemand(14, 10, 16, 13).demand, 21);
}

}  // namespace
}  // namespace kolvane
