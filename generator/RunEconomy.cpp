/*
 * Runs one generation on a fresh record: empties the trace, reseeds the source before any die,
 * then takes the extensions, demand and details stages in that order.
 */
#include "generator/RunEconomy.h"

#include "generator/RunSteps.h"

namespace kolvane {

RunOutcome RunEconomy(const World& world, RandomSource& source, RunTrace* trace) {
    if (trace) trace->Clear();
    RunOutcome outcome;
    source.Reseed();
    DiceCup dice(source);
    TakeStage<RunStage::Extensions>(world, dice, outcome.record, trace);
    TakeStage<RunStage::Demand>(world, dice, outcome.record, trace);
    TakeDetails(world, dice, outcome.record, trace);
    outcome.dice = dice.Results();
    return outcome;
}

}  // namespace kolvane
