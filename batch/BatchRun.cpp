/*
 * Picks the batch's dice source when it is built; a replay instead gets a fresh replaying source
 * for each world in SelectWorld.
 */
#include "batch/BatchRun.h"

namespace kolvane {

BatchRun::BatchRun(const DiceChoice& dice, bool keepTrace)
    : replay_(dice.replay), trace_(keepTrace ? std::make_unique<RunTrace>() : nullptr) {
    if (dice.seed) {
        auto keyed = std::make_unique<KeyedRandomSource>(*dice.seed);
        // Raw pointer taken before the move, so worlds and runs can still be selected on the keyed
        // source.
        keyed_ = keyed.get();
        source_ = std::move(keyed);
    } else if (!replay_) {
        source_ = std::make_unique<ClockRandomSource>();
    }
}

void BatchRun::SelectWorld(const InputWorld& world) {
    // Which die each result belongs to depends on the world's codes.
    if (replay_) source_ = std::make_unique<ReplayRandomSource>(*replay_, RunDice(world.world.codes));
    if (keyed_) keyed_->SelectWorld(world.Identity());
}

}  // namespace kolvane
