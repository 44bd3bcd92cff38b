/*
 * Builds an ExactSummary from either unsorted counted outcomes or a sorted distribution through
 * one template. The template needs only Minimum, Mean, Maximum, Outcomes and a way to fetch values
 * at ascending positions. It gathers every quantile's positions first and fetches them in a single
 * call.
 */
#include "exact/ExactSummary.h"

#include <vector>

namespace kolvane {
namespace {

// The summary from the figure's minimum, mean and maximum and a way to find
// the values at positions in ascending order.
template <typename Figure, typename ValuesAt>
ExactSummary Summarise(const Figure& figure, ValuesAt valuesAt) {
    // Each quantile always adds two positions, the second repeating the first when it does not
    // fall between two values, so quantile k's values sit at indices 2k and 2k+1.
    std::vector<std::uint64_t> positions;
    std::vector<QuantilePosition> quantiles;
    for (const ExactStatistic& statistic : kExactStatistics) {
        if (!statistic.IsQuantile()) continue;
        const QuantilePosition at = QuantilePositionOf(statistic.numerator, statistic.denominator, figure.Outcomes());
        quantiles.push_back(at);
        positions.push_back(at.position);
        positions.push_back(at.Between() ? at.position + 1 : at.position);
    }
    const std::vector<double> values = valuesAt(positions);
    ExactSummary summary{};
    std::size_t quantile = 0;
    // This loop walks kExactStatistics in the same order as the gathering loop, so `quantile`
    // indexes quantiles and values consistently.
    for (std::size_t i = 0; i < kExactStatistics.size(); ++i) {
        switch (kExactStatistics[i].kind) {
            case ExactStatistic::Kind::Minimum:
                summary[i] = figure.Minimum();
                break;
            case ExactStatistic::Kind::Mean:
                summary[i] = figure.Mean();
                break;
            case ExactStatistic::Kind::Quantile:
                summary[i] = QuantileValue(quantiles[quantile], values[2 * quantile], values[2 * quantile + 1]);
                ++quantile;
                break;
            case ExactStatistic::Kind::Maximum:
                summary[i] = figure.Maximum();
                break;
        }
    }
    return summary;
}

}  // namespace

ExactSummary SummaryOf(const FigureCounts& counts) {
    // All positions go to ValuesAt in one request.
    return Summarise(counts, [&](const std::vector<std::uint64_t>& positions) { return counts.ValuesAt(positions); });
}

ExactSummary SummaryOf(const FigureDistribution& distribution) {
    // A sorted distribution answers each position on its own through ValueAt.
    return Summarise(distribution, [&](const std::vector<std::uint64_t>& positions) {
        std::vector<double> values(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) values[i] = distribution.ValueAt(positions[i]);
        return values;
    });
}

}  // namespace kolvane
