#pragma once

#include "ValueParsing.h"
#include "WorldDescription.h"
#include "WorldRunner.h"
#include "generator/Dice.h"

namespace kolvane::testing {

// The generation run's worked example: profile 766A500, no trade code,
// starport A, and the seven dice 10, 10, 4, 8, 7, 1, 7.
inline WorldDescription WorkedExampleWorld() {
    return MakeWorldDescription(ParseProfile("766A500"), TradeCodeSet{}, ParseStarports("A"));
}
inline constexpr DiceResults kWorkedExampleDice = {10, 10, 4, 8, 7, 1, 7};

// A world run once on the dice given, holding what the run needs alive.
struct ReplayedRun {
    ReplayedRun(WorldDescription described, const DiceResults& dice)
        : world(std::move(described)), source(dice, RunDice(world.codes)), runner(source), result(runner.Run(world)) {}

    WorldDescription world;
    ReplayRandomSource source;
    WorldRunner runner;
    WorldResult result;
};

}  // namespace kolvane::testing
