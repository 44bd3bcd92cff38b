#pragma once

#include "generator/Dice.h"
#include "generator/EconomyRecord.h"
#include "generator/RunTrace.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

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

// From this tech level on, planetoid belts and gas giants add to Resources.
inline constexpr int kBeltsAndGiantsTechLevel = 8;

// Rolls Resources, Labor, Infrastructure and Culture, in that order, drawing
// exactly three dice (Labor draws none).
void RollEconomicExtensions(const ProfileValues& profile, const TradeCodeSet& codes, DiceCup& dice,
                            EconomyRecord& record, RunTrace* trace = nullptr);

// The four extensions as profile digits, for the report's first lines.
void WriteExtensionDigits(EconomyRecord& record);

}  // namespace kolvane
