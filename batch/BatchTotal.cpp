/*
 * Sums each run's figures across a batch's worlds, allocating the per-run totals at the first Add,
 * then summarising and freeing them in Finish.
 */
#include "batch/BatchTotal.h"

#include "batch/InputProblem.h"

#include <new>
#include <string>

namespace kolvane {

void BatchTotal::Allocate() {
    try {
        for (auto& totals : totals_) totals.assign(runs_, 0.0);
    } catch (const std::bad_alloc&) {
        // A megabyte more than the whole part: 10 million runs of two 8-byte figures give 160 + 1
        // = 161.
        const std::uint64_t megabytes = runs_ * sizeof(double) * kMembers.size() / 1000000 + 1;
        throw InputError(InputProblem{.reason = "the batch's total over " + std::to_string(runs_) +
                                                " runs of each world needs " + std::to_string(megabytes) +
                                                " MB of memory, more than there is",
                                      .hint = ProblemHint::FewerRuns});
    }
}

void BatchTotal::Add(std::uint64_t repetition, const EconomyRecord& record) {
    // The first run allocates, so a batch without worlds needs no memory.
    if (totals_[0].empty()) Allocate();
    for (std::size_t i = 0; i < kMembers.size(); ++i) totals_[i][repetition] += record.*kMembers[i];
}

void BatchTotal::Finish() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        // Without a world, every total is the empty sum, 0.
        if (!totals_[i].empty()) {
            FigureStatistics figure;
            for (const double total : totals_[i]) figure.Add(total);
            figure.Finish();
            summaries_[i] = SummaryOf(figure);
        }
        // The swap frees the memory; clear would keep it.
        std::vector<double>().swap(totals_[i]);
    }
}

}  // namespace kolvane
