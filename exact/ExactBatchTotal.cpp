#include "exact/ExactBatchTotal.h"

#include "exact/ValueCounter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kolvane {
namespace {

// The draws of a batch follow from this seed, so the same table gives the
// same estimates every time.
constexpr std::uint64_t kDrawSeed = 0x6b6f6c76616e65ULL;

FigureDistribution PointAtZero() {
    return FigureDistribution({0.0}, {1});
}

// A distribution's counts over their greatest common divisor: the same
// probabilities, in the smallest whole numbers.
FigureDistribution InLowestTerms(const FigureDistribution& distribution) {
    std::uint64_t divisor = 0;
    for (const std::uint64_t count : distribution.Counts()) divisor = std::gcd(divisor, count);
    std::vector<std::uint64_t> counts = distribution.Counts();
    for (std::uint64_t& count : counts) count /= divisor;
    return {distribution.Values(), std::move(counts)};
}

// The quantile of sorted draws at share numerator / denominator, taken as
// FigureDistribution::Quantile takes it.
double QuantileOfSorted(const std::vector<double>& sorted, std::uint64_t numerator, std::uint64_t denominator) {
    return FigureDistribution(sorted, std::vector<std::uint64_t>(sorted.size(), 1)).Quantile(numerator, denominator);
}

}  // namespace

OrderBounds QuantileOrderBounds(std::size_t draws, double p, double confidence) {
    // Draw k (from 1) lies at or below the quantile when at least k draws do,
    // which happens as often as a binomial count of n trials with chance p
    // reaches k; the bounds leave half the doubt on each side.
    const double tail = (1 - confidence) / 2;
    const auto n = static_cast<double>(draws);
    const double logChoose = std::lgamma(n + 1);
    double below = 0;  // P(count <= k - 1)
    OrderBounds bounds{1, draws};
    bool lowFound = false;
    for (std::size_t k = 1; k <= draws; ++k) {
        const auto taken = static_cast<double>(k - 1);
        below += std::exp(logChoose - std::lgamma(taken + 1) - std::lgamma(n - taken + 1) + taken * std::log(p) +
                          (n - taken) * std::log1p(-p));
        if (below <= tail) {
            bounds.low = k;
            lowFound = true;
        }
        if (below >= 1 - tail) {
            bounds.high = k;
            break;
        }
    }
    if (!lowFound) bounds.low = 1;
    return bounds;
}

ExactBatchTotal::ExactBatchTotal() : draws_(kDrawSeed) {
    for (Total& total : totals_) {
        total.sums = PointAtZero();
        total.draws.assign(kDraws, 0.0);
    }
}

void ExactBatchTotal::Add(const ExactEconomy& world) {
    for (std::size_t i = 0; i < kMembers.size(); ++i) AddTo(totals_[i], world.Figure(kMembers[i]));
    ++worlds_;
}

void ExactBatchTotal::AddTo(Total& total, const FigureDistribution& world) {
    total.minimum += world.Minimum();
    total.mean.Add(world.Mean());
    total.maximum += world.Maximum();
    const std::uint64_t outcomesOfWorld = world.Outcomes();
    for (double& draw : total.draws) {
        // One outcome of the world, each as likely; the product can round up
        // to the count itself.
        const auto position = static_cast<std::uint64_t>(draws_.NextUnit() * static_cast<double>(outcomesOfWorld));
        draw += world.ValueAt(std::min(position, outcomesOfWorld - 1));
    }
    if (!total.exact) return;

    // Every sum of the total so far and one of this world's values, as many
    // times as the two counts multiply, while that stays countable.
    const FigureDistribution reduced = InLowestTerms(world);
    std::uint64_t outcomes = 0;
    const bool fits = !__builtin_mul_overflow(total.sums.Outcomes(), reduced.Outcomes(), &outcomes) &&
                      outcomes <= (std::uint64_t{1} << 60) &&
                      total.sums.Values().size() * reduced.Values().size() <= kMostPairs;
    if (fits) {
        ValueCounter sums;
        for (std::size_t a = 0; a < total.sums.Values().size(); ++a) {
            for (std::size_t b = 0; b < reduced.Values().size(); ++b) {
                sums.Add(total.sums.Values()[a] + reduced.Values()[b], total.sums.Counts()[a] * reduced.Counts()[b]);
            }
        }
        total.sums = InLowestTerms(sums.TakeDistribution());
        if (total.sums.Values().size() <= kMostSums) return;
    }
    total.exact = false;
    total.sums = FigureDistribution();
}

ExactTotalSummary ExactBatchTotal::SummaryOf(Total& total) const {
    ExactTotalSummary summary;
    if (total.exact) {
        summary.values = kolvane::SummaryOf(total.sums);
        return summary;
    }
    summary.quantilesExact = false;
    std::sort(total.draws.begin(), total.draws.end());
    for (std::size_t i = 0; i < kExactStatistics.size(); ++i) {
        const ExactStatistic& statistic = kExactStatistics[i];
        if (!statistic.IsQuantile()) continue;
        summary.values[i] = QuantileOfSorted(total.draws, statistic.numerator, statistic.denominator);
        const OrderBounds order = QuantileOrderBounds(
            total.draws.size(), static_cast<double>(statistic.numerator) / static_cast<double>(statistic.denominator),
            kConfidence);
        summary.bounds[i] = {total.draws[order.low - 1], total.draws[order.high - 1]};
    }
    for (std::size_t i = 0; i < kExactStatistics.size(); ++i) {
        const std::string_view key = kExactStatistics[i].key;
        if (key == "minimum") summary.values[i] = total.minimum;
        if (key == "mean") summary.values[i] = total.mean.Value();
        if (key == "maximum") summary.values[i] = total.maximum;
    }
    return summary;
}

void ExactBatchTotal::Finish() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        summaries_[i] = SummaryOf(totals_[i]);
        totals_[i] = Total();
    }
}

}  // namespace kolvane
