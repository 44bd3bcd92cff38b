#pragma once

#include "exact/FigureCounts.h"
#include "exact/FigureDistribution.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kolvane {

// The numbers that sum up a figure's exact distribution, in the order every
// output gives them: the sampled statistics' minimum, mean, median and
// maximum, with the quartiles beside the median. A quantile's share of the
// way from the lowest outcome to the highest is numerator / denominator.
struct ExactStatistic {
    enum class Kind { Minimum, Mean, Quantile, Maximum };
    std::string_view key;
    Kind kind;
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;

    constexpr bool IsQuantile() const { return kind == Kind::Quantile; }
};
inline constexpr std::array<ExactStatistic, 6> kExactStatistics = {{
    {"minimum", ExactStatistic::Kind::Minimum},
    {"mean", ExactStatistic::Kind::Mean},
    {"lowerQuartile", ExactStatistic::Kind::Quantile, 1, 4},
    {"median", ExactStatistic::Kind::Quantile, 1, 2},
    {"upperQuartile", ExactStatistic::Kind::Quantile, 3, 4},
    {"maximum", ExactStatistic::Kind::Maximum},
}};

// What the exact statistics say of one figure, in kExactStatistics order.
using ExactSummary = std::array<double, kExactStatistics.size()>;

// The summary of a figure with at least one value; of its counts, every
// quantile is found in the same two passes.
ExactSummary SummaryOf(const FigureCounts& counts);
ExactSummary SummaryOf(const FigureDistribution& distribution);

}  // namespace kolvane
