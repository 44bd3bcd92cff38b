#pragma once

#include "batch/FigureStatistics.h"
#include "generator/EconomyRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// The total of a batch of worlds, run by run: total k is the sum over the
// worlds of their run k's figure, so the batch's spread is that of a whole
// subsector rolled at once, not the sum of each world's extremes. With one
// run per world it is simply the sum. Keeps one total per run and figure
// until the end: the only part of the statistics that needs memory per run.
class BatchTotal {
public:
    // The figures totalled, in the order Summary gives them.
    static constexpr std::array<double EconomyRecord::*, 2> kMembers = {&EconomyRecord::FinalGrossWorldProduct,
                                                                        &EconomyRecord::GovernmentBudget};

    // runs: how many runs each world has.
    explicit BatchTotal(std::uint64_t runs) : runs_(runs) {}

    // Adds a world's run `repetition` (0 to runs - 1). Throws InputError
    // (hint FewerRuns) when the totals do not fit in memory.
    void Add(std::uint64_t repetition, const EconomyRecord& record);
    // Call after each world's last run.
    void EndWorld() { ++worlds_; }
    // Call after the last world, before asking for a Summary; frees the totals.
    void Finish();

    std::uint64_t Worlds() const { return worlds_; }
    std::uint64_t Runs() const { return runs_; }
    // The summary of a figure's totals over the runs, taken as a world's
    // figures are; zero for a batch without worlds.
    const FigureSummary& Summary(std::size_t member) const { return summaries_[member]; }

private:
    void Allocate();

    std::uint64_t runs_;
    std::uint64_t worlds_ = 0;
    std::array<std::vector<double>, kMembers.size()> totals_;
    std::array<FigureSummary, kMembers.size()> summaries_{};
};

}  // namespace kolvane
