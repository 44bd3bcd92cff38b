#pragma once

#include "batch/BatchTotal.h"
#include "exact/ExactEconomy.h"
#include "exact/ExactSummary.h"
#include "generator/RandomSource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// A range that an estimated quantile lies in with the stated confidence.
struct QuantileBounds {
    double low = 0;
    double high = 0;
};

// What is known of one total of a batch. The minimum, mean and maximum are
// always exact. The quantiles are exact when every sum of the worlds'
// outcomes could be counted; when the worlds take too many values for that
// (two worlds of a million values each make a million million sums), they
// are estimated from draws of the batch from its worlds' exact
// distributions, each with the range it lies in with the stated confidence.
struct ExactTotalSummary {
    ExactSummary values{};
    bool quantilesExact = true;
    std::array<QuantileBounds, kExactStatistics.size()> bounds{};  // for the quantiles, when estimated
};

// The total of a batch of worlds over all of their outcomes: each world's
// dice are independent of every other world's, so the total of a figure is
// the sum of one outcome of each world, taken in the worlds' order as the
// sampled batch total adds them.
class ExactBatchTotal {
public:
    static constexpr std::array<double EconomyRecord::*, 2> kMembers = BatchTotal::kMembers;
    // Draws of the batch when the quantiles cannot be counted, and the
    // confidence of their ranges.
    static constexpr std::size_t kDraws = 10000;
    static constexpr double kConfidence = 0.99;
    // The most distinct sums, and pairs of a running sum's values and a
    // world's, an exact count goes on with.
    static constexpr std::size_t kMostSums = std::size_t{1} << 20;
    static constexpr std::size_t kMostPairs = std::size_t{4} << 20;

    ExactBatchTotal();

    // Adds the next world of the batch.
    void Add(const ExactEconomy& world);
    // The same from the world's figures alone, in the order of kMembers.
    void Add(const std::array<const FigureCounts*, kMembers.size()>& figures);
    // Call after the last world, before asking for a Summary.
    void Finish();

    std::uint64_t Worlds() const { return worlds_; }
    const ExactTotalSummary& Summary(std::size_t member) const { return summaries_[member]; }

private:
    struct Total {
        // The distribution of the sum so far, its counts reduced to lowest
        // terms, while it can be counted.
        bool exact = true;
        FigureDistribution sums;
        // Added in the worlds' order as the sums are, so that they are the
        // smallest and the largest of them.
        double minimum = 0;
        double maximum = 0;
        CompensatedSum mean;
        std::vector<double> draws;  // one total per draw of the batch
    };

    void AddTo(Total& total, const FigureCounts& world);
    ExactTotalSummary SummaryOf(Total& total) const;

    std::uint64_t worlds_ = 0;
    std::array<Total, kMembers.size()> totals_;
    std::array<ExactTotalSummary, kMembers.size()> summaries_{};
    Xoshiro256 draws_;
};

// The positions (counted from 1) of the draws, sorted, that bound the
// quantile at share p with the given confidence: the quantile lies between
// them at least that often, whatever the distribution.
struct OrderBounds {
    std::size_t low;
    std::size_t high;
};
OrderBounds QuantileOrderBounds(std::size_t draws, double p, double confidence);

}  // namespace kolvane
