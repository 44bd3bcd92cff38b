#pragma once

#include "batch/BatchTotal.h"
#include "batch/FigureStatistics.h"
#include "batch/InputWorld.h"
#include "batch/Progress.h"
#include "batch/WorldTable.h"
#include "generator/RunEconomy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kolvane {

// The batch total as kolvane-cli --stats gives it: over `runs` runs of every
// world, the summary of the run-by-run totals of each BatchTotal member.
struct TotalsSummary {
    std::uint64_t worlds = 0;
    std::uint64_t runs = 0;
    std::array<FigureSummary, BatchTotal::kMembers.size()> figures{};
};

// The economies of a table's rows for one seed: each good row's first run
// (its economy, as kolvane-cli --seed gives it), nothing for a bad row; and
// the totals over `runs` runs of each world.
struct TableEconomies {
    std::uint64_t seed = 0;
    std::vector<std::optional<RunOutcome>> outcomes;
    TotalsSummary totals;
};

// Rolls every world of the rows with BatchRun, the loop kolvane-cli rolls
// with, so a window and a sheet show the economies kolvane-cli writes.
// Progress counts rows; answering false throws Cancelled.
TableEconomies RollEconomies(const std::vector<InputRow>& rows, std::uint64_t seed, std::uint64_t runs,
                             const Progress& progress = NoProgress);

// One world's economy for a seed: its first run, as RollEconomies gives it.
RunOutcome RollOneWorld(const InputWorld& world, std::uint64_t seed);

// A seed picked for the referee when they give none: short enough to note
// down and type back.
std::uint64_t NewSeed();

}  // namespace kolvane
