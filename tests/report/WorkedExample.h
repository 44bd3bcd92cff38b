#pragma once

#include "generator/Dice.h"
#include "generator/RunEconomy.h"
#include "generator/World.h"
#include "report/WorldWriter.h"

namespace kolvane::testing {

// A world from its text forms, which the test knows to be good.
inline World MakeWorld(const char* profile, const char* codes, const char* starports) {
    return {*ParseProfile(profile), *ParseTradeCodes(codes), *ParseStarports(starports)};
}

// The generation run's worked example: profile 766A500, no trade code,
// starport A, and the seven dice 10, 10, 4, 8, 7, 1, 7.
inline World WorkedExampleWorld() {
    return MakeWorld("766A500", "-", "A");
}
inline constexpr DiceResults kWorkedExampleDice = {10, 10, 4, 8, 7, 1, 7};

// A world run once on the dice given, holding what the run needs alive.
struct ReplayedRun {
    ReplayedRun(const World& described, const DiceResults& dice, std::string name = {})
        : world{described, std::move(name), {}},
          source(dice, RunDice(world.world.codes)),
          outcome(RunEconomy(world.world, source, &trace)),
          result{world, outcome, &trace} {}

    InputWorld world;
    ReplayRandomSource source;
    RunTrace trace;
    RunOutcome outcome;
    WorldResult result;
};

}  // namespace kolvane::testing
