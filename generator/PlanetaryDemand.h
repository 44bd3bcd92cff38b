#pragma once

#include "generator/Dice.h"
#include "generator/EconomyRecord.h"
#include "generator/RunTrace.h"

#include <array>

namespace kolvane {

// Demand modifier of a value (population or culture): 0-1 -3, 2-3 -2, 4-5 -1,
// 6 0, 7-8 +1, 9-10 +2, 11 or more +3. Indexed by the value up to 11.
inline constexpr std::array<int, 12> kDemandModifiers = {-3, -3, -2, -2, -1, -1, 0, +1, +1, +2, +2, +3};
int DemandModifier(int value);

// The total demand table: rows are the demand base 0-14 and "15 or more";
// columns are the demand roll "0 or less", 1-14, and "15 or more". The steps
// between cells are uneven on purpose; every cell is as the table gives it.
inline constexpr int kDemandRows = 16;
inline constexpr int kDemandColumns = 16;
inline constexpr std::array<std::array<int, kDemandColumns>, kDemandRows> kTotalDemand = {{
    //  <=0 1  2  3  4  5  6  7  8  9 10 11 12 13 14 >=15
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
}};

// Up to this population the demand rests on the population itself.
inline constexpr int kSmallPopulation = 3;

// A small world's demand rests on its population; a larger one's on the
// larger of Resources and Infrastructure.
void SelectDemandBase(EconomyRecord& record, int population, RunTrace* trace = nullptr);

// Draws the demand roll (one die), modifies it by population and the final
// Culture, and reads the planetary demand from the table.
void TotalDemandTable(EconomyRecord& record, int population, DiceCup& dice, RunTrace* trace = nullptr);

}  // namespace kolvane
