#include "generator/RunEconomy.h"

#include "generator/RunSteps.h"

namespace kolvane {

RunOutcome RunEconomy(const World& world, RandomSource& source, RunTrace* trace) {
    if (trace) trace->Clear();
    RunOutcome outcome;
    source.Reseed();
    DiceCup dice(source);
    for (const RunStep& step : kRunSteps) step.take(world, dice, outcome.record, trace);
    outcome.dice = dice.Results();
    return outcome;
}

}  // namespace kolvane
