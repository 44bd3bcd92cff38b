#pragma once

#include "Dice.h"
#include "TradeCodes.h"

#include <optional>
#include <vector>

namespace kolvane {

// What a generation run did on the way to its figures: the dice it drew and
// the intermediate steps, so that a referee can follow every figure. Filled
// only when the caller asks for it.

struct Addition {
    enum class Source { PlanetoidBelts, GasGiants, TradeCode };
    Source source;
    TradeCode code = TradeCode::Ag;  // when source is TradeCode
    int amount = 0;
};

struct ExtensionTrace {
    std::optional<DieShape> die;  // Labor draws no die
    int roll = 0;                 // the die as drawn
    int base = 0;                 // the starting value (the roll, or what Ba's table maps it to)
    std::vector<Addition> additions;
    int sum = 0;  // before the clamp
    int clamped = 0;
    bool zeroedByPopulation = false;  // Culture of a population-0 world
};

struct DemandTrace {
    bool baseFromPopulation = false;
    int die = 0;
    int populationModifier = 0;
    int cultureModifier = 0;
    int roll = 0;    // die plus both modifiers
    int row = 0;     // 0-15; the last row also serves bases of 16
    int column = 0;  // 0 is the column for rolls of 0 or less, 15 for 15 or more
};

struct DetailsTrace {
    int tradeFactorRoll = 0;
    int starportRoll = 0;
    int interstellarRoll = 0;
    std::optional<StarportType> decidingStarport;  // the last ticked class
};

struct RunTrace {
    DiceResults dice{};
    ExtensionTrace resources, labor, infrastructure, culture;
    DemandTrace demand;
    DetailsTrace details;
};

}  // namespace kolvane
