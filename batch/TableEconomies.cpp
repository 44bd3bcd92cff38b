#include "batch/TableEconomies.h"

#include "batch/BatchRun.h"

#include <random>

namespace kolvane {

namespace {

// Often enough for a bar to move and a Cancel to be heard at once, seldom
// enough to cost nothing beside the rolling.
constexpr std::uint64_t kRunsPerReport = 4096;

}  // namespace

TableEconomies RollEconomies(const std::vector<InputRow>& rows, std::uint64_t seed, std::uint64_t runs,
                             const Progress& progress) {
    TableEconomies economies;
    economies.seed = seed;
    economies.outcomes.resize(rows.size());
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    BatchTotal total(runs);
    // Progress counts runs, not worlds: with many runs a world alone takes
    // long enough that Cancel must be heard inside it.
    const std::uint64_t allRuns = static_cast<std::uint64_t>(rows.size()) * runs;
    std::uint64_t runsDone = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (const InputWorld* world = rows[index].World()) {
            std::uint64_t repetition = 0;
            batch.RollWorld(*world, runs, [&](const WorldResult& result) {
                if (repetition == 0) economies.outcomes[index] = result.outcome;
                total.Add(repetition++, result.outcome.record);
                if (++runsDone % kRunsPerReport == 0) ReportOrStop(progress, runsDone, allRuns);
            });
            total.EndWorld();
        } else {
            runsDone += runs;
        }
    }
    total.Finish();
    economies.totals.worlds = total.Worlds();
    economies.totals.runs = runs;
    for (std::size_t member = 0; member < BatchTotal::kMembers.size(); ++member) {
        economies.totals.figures[member] = total.Summary(member);
    }
    ReportOrStop(progress, rows.size(), rows.size());
    return economies;
}

RunOutcome RollOneWorld(const InputWorld& world, std::uint64_t seed) {
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    RunOutcome first;
    batch.RollWorld(world, 1, [&](const WorldResult& result) { first = result.outcome; });
    return first;
}

std::uint64_t NewSeed() {
    constexpr std::uint64_t kBound = 1000000000;
    std::random_device device;
    return std::uniform_int_distribution<std::uint64_t>(0, kBound - 1)(device);
}

}  // namespace kolvane
