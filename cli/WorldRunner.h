#pragma once

#include "WorldDescription.h"
#include "generator/EconomyRecord.h"
#include "generator/RandomSource.h"
#include "generator/RunTrace.h"

namespace kolvane {

// What one generation run produced, as the output writers see it.
struct WorldResult {
    const WorldDescription& world;
    const WorldProfile& profile;  // the run has filled its numeric values
    const EconomyRecord& record;
    const RunTrace& trace;
};

// Runs worlds one after another on a single record, profile and trace, each
// reset before the run, so a batch of any size allocates nothing per run.
class WorldRunner {
public:
    explicit WorldRunner(RandomSource& source) : source_(source) {}

    // The result stays valid until the next call.
    WorldResult Run(const WorldDescription& world);

private:
    RandomSource& source_;
    WorldProfile profile_;
    EconomyRecord record_;
    RunTrace trace_;
};

// Empties a trace for the next run but keeps the room its lists have grown.
void ClearTrace(RunTrace& trace);

}  // namespace kolvane
