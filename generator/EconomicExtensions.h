#pragma once

#include "EconomyRecord.h"
#include "RandomSource.h"
#include "RunTrace.h"
#include "TradeCodes.h"
#include "WorldProfile.h"

#include <array>

namespace kolvane {

// What one ticked trade code adds to each extension it touches.
struct TradeCodeModifier {
    int resources;
    int infrastructure;
    int culture;
};

// In trade-code order, Ag to Wa.
inline constexpr std::array<TradeCodeModifier, kTradeCodeCount> kTradeCodeModifiers = {{
    {+1, 0, -1},   // Ag
    {0, -1, +1},   // As
    {0, 0, 0},     // Ba
    {-1, 0, +1},   // De
    {-1, 0, +1},   // Fl
    {+1, +1, 0},   // Hi
    {-1, 0, +1},   // Ic
    {+2, +2, 0},   // In
    {0, -1, 0},    // Lo
    {-1, 0, -1},   // Na
    {0, -1, -1},   // Ni
    {0, -2, +1},   // Po
    {+1, +2, +1},  // Ri
    {-1, 0, +1},   // Va
    {0, -1, 0},    // Wa
}};

// A barren world's d6 for Infrastructure and Culture, mapped by these tables
// (index = the d6, 1-6).
inline constexpr std::array<int, 7> kBarrenInfrastructure = {0, 0, 0, 1, 1, 1, 2};
inline constexpr std::array<int, 7> kBarrenCulture = {0, 0, 0, 0, 0, 1, 1};

// Rolls Resources, Labor, Infrastructure and Culture, in that order, drawing
// exactly three numbers (Labor draws none). Reads the numeric profile values.
void RollEconomicExtensions(const WorldProfile& profile, const TradeCodeSet& codes, RandomSource& source,
                            EconomyRecord& record, RunTrace* trace = nullptr);

}  // namespace kolvane
