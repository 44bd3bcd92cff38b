#pragma once

#include "batch/InputWorld.h"
#include "generator/Dice.h"
#include "generator/RandomSource.h"
#include "generator/RunEconomy.h"
#include "generator/RunTrace.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kolvane {

// Where a batch's dice come from.
struct DiceChoice {
    // Dice that follow from the seed, the world and which of its runs it is,
    // whatever else the batch holds and in whatever order.
    std::optional<std::uint64_t> seed;
    // One run's seven dice, replayed for a single world.
    std::optional<DiceResults> replay;
    // Neither: fresh dice from the clock for every run.
};

// What one run of a world produced, as the outputs see it.
struct WorldResult {
    const InputWorld& input;
    const RunOutcome& outcome;
    const RunTrace* trace;  // only when the batch keeps the steps

    const World& world() const { return input.world; }
};

// Rolls the worlds of a batch, each as often as asked, and hands every run to
// a callback as it is made: the one loop every front end rolls worlds with,
// so the same seed gives the same economies in each.
class BatchRun {
public:
    // keepTrace: record the steps of each run, for an explanation.
    BatchRun(const DiceChoice& dice, bool keepTrace);

    // Rolls runs 0 to runs - 1 of a world, calling onRun(const WorldResult&)
    // after each. With a seed, run k of a world has the same dice alone, in
    // any batch, and as the first of any number of runs.
    template <typename OnRun>
    void RollWorld(const InputWorld& world, std::uint64_t runs, OnRun&& onRun) {
        SelectWorld(world);
        for (std::uint64_t repetition = 0; repetition < runs; ++repetition) {
            if (keyed_) keyed_->SelectRepetition(repetition);
            const RunOutcome outcome = RunEconomy(world.world, *source_, trace_.get());
            onRun(WorldResult{world, outcome, trace_.get()});
        }
    }

private:
    void SelectWorld(const InputWorld& world);

    std::optional<DiceResults> replay_;
    std::unique_ptr<RandomSource> source_;
    KeyedRandomSource* keyed_ = nullptr;
    std::unique_ptr<RunTrace> trace_;
};

}  // namespace kolvane
