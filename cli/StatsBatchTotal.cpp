/*
 * Adds each batch member of every world's records into one total per run index, then reduces each
 * member's totals to a minimum, mean, median and maximum. The totals are allocated on the first
 * Add and released by Finish.
 */
#include "cli/StatsBatchTotal.h"

#include "cli/CliError.h"

#include <algorithm>
#include <new>
#include <string>

namespace kolvane {

void BatchTotal::Allocate() {
    try {
        for (auto& totals : totals_) totals.assign(runs_, 0.0);
    } catch (const std::bad_alloc&) {
        // This size is only for the message: 1,000,000 runs of 3 members need 24,000,000 bytes,
        // shown as 25 MB, and the added 1 keeps a small need from showing as 0.
        const std::uint64_t megabytes = runs_ * sizeof(double) * kMembers.size() / 1000000 + 1;
        throw InputError("the batch's total over " + std::to_string(runs_) + " runs of each world needs " +
                         std::to_string(megabytes) + " MB of memory, more than there is; give a smaller --count");
    }
}

void BatchTotal::Add(std::uint64_t repetition, const EconomyRecord& record) {
    if (totals_[0].empty()) Allocate();
    // Run r of each world adds into slot r, so slot r ends as that run's total across the batch.
    for (std::size_t i = 0; i < kMembers.size(); ++i) totals_[i][repetition] += record.*kMembers[i];
}

void BatchTotal::Finish() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        // Without a world, every total is the empty sum, 0.
        if (!totals_[i].empty()) summaries_[i] = SummaryOf(totals_[i]);
        // Swapping with an empty vector frees the memory, which clear would keep.
        std::vector<double>().swap(totals_[i]);
    }
}

FigureSummary SummaryOf(std::vector<double>& values) {
    FigureSummary summary;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    summary.minimum = *low;
    summary.maximum = *high;
    CompensatedSum sum;
    for (const double value : values) sum.Add(value);
    summary.mean = sum.Value() / static_cast<double>(values.size());

    // nth_element reorders values in place; for 4 values the upper middle is index 2, and for 5 it
    // is the middle one.
    const auto upper = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), upper, values.end());
    summary.median = *upper;
    if (values.size() % 2 == 0) {
        // The lower middle value is the largest of those before the upper one.
        summary.median = MiddleOf(*std::max_element(values.begin(), upper), *upper);
    }
    return summary;
}

}  // namespace kolvane
