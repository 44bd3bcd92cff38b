#pragma once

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
    std::string_view key;
    double (*of)(const FigureDistribution& distribution) = nullptr;  // a statistic that is no quantile
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;  // a quantile's

    constexpr bool IsQuantile() const { return denominator != 0; }
    double Of(const FigureDistribution& distribution) const {
        return IsQuantile() ? distribution.Quantile(numerator, denominator) : of(distribution);
    }
};
inline constexpr std::array<ExactStatistic, 6> kExactStatistics = {{
    {"minimum", [](const FigureDistribution& d) { return d.Minimum(); }},
    {"mean", [](const FigureDistribution& d) { return d.Mean(); }},
    {"lowerQuartile", nullptr, 1, 4},
    {"median", nullptr, 1, 2},
    {"upperQuartile", nullptr, 3, 4},
    {"maximum", [](const FigureDistribution& d) { return d.Maximum(); }},
}};

// What the exact statistics say of one figure, in kExactStatistics order.
using ExactSummary = std::array<double, kExactStatistics.size()>;

// The summary of a distribution with at least one value.
ExactSummary SummaryOf(const FigureDistribution& distribution);

}  // namespace kolvane
