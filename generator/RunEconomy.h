#pragma once

#include "generator/Dice.h"
#include "generator/EconomyRecord.h"
#include "generator/RandomSource.h"
#include "generator/RunTrace.h"
#include "generator/World.h"

namespace kolvane {

// What one generation run produced: the record and the seven dice it drew.
struct RunOutcome {
    EconomyRecord record;
    DiceResults dice{};
};

// One generation run on a world: reseeds the source and takes the steps of
// kRunSteps in order (the extensions and their digits, the demand, the
// details), drawing exactly seven dice. It starts from a fresh record and
// changes nothing but the source; the steps it took go to the trace when
// one is given (emptied first).
RunOutcome RunEconomy(const World& world, RandomSource& source, RunTrace* trace = nullptr);

}  // namespace kolvane
