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
FigureDistribution InLowestTerms(const FigureDistribution& figure) {
    std::uint64_t divisor = 0;
    for (const std::uint64_t count : figure.Counts()) divisor = std::gcd(divisor, count);
    std::vector<std::uint64_t> counts = figure.Counts();
    for (std::uint64_t& count : counts) count /= divisor;
    return {figure.Values(), std::move(counts)};
}

// The quantile of sorted draws at share numerator / denominator, taken as
// FigureDistribution::Quantile takes it.
double QuantileOfSorted(const std::vector<double>& sorted, std::uint64_t numerator, std::uint64_t denominator) {
    const QuantilePosition at = QuantilePositionOf(numerator, denominator, sorted.size());
    return QuantileValue(at, sorted[at.position], sorted[std::min(at.position + 1, sorted.size() - 1)]);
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
    std::array<const FigureCounts*, kMembers.size()> figures{};
    for (std::size_t i = 0; i < kMembers.size(); ++i) figures[i] = &world.Figure(kMembers[i]);
    Add(figures);
}

void ExactBatchTotal::Add(const std::array<const FigureCounts*, kMembers.size()>& figures) {
    for (std::size_t i = 0; i < kMembers.size(); ++i) AddTo(totals_[i], *figures[i]);
    ++worlds_;
}

void ExactBatchTotal::AddTo(Total& total, const FigureCounts& world) {
    total.minimum += world.Minimum();
    total.mean.Add(world.Mean());
    total.maximum += world.Maximum();
    // One outcome of the world for each draw, each outcome as likely (the
    // product can round up to the count itself).
    const std::uint64_t outcomesOfWorld = world.Outcomes();
    std::vector<std::uint64_t> positions(total.draws.size());
    for (std::uint64_t& position : positions) {
        position = std::min(static_cast<std::uint64_t>(draws_.NextUnit() * static_cast<double>(outcomesOfWorld)),
                            outcomesOfWorld - 1);
    }
    const std::vector<double> drawn = world.OutcomesAt(positions);
    for (std::size_t i = 0; i < total.draws.size(); ++i) total.draws[i] += drawn[i];
    if (!total.exact) return;

    // Every sum of the total so far and one of this world's values, as many
    // times as the two counts multiply, while that stays countable; a world
    // of more entries than that is not listed to find out.
    if (total.sums.Values().size() * world.Entries() > kMostPairs) {
        total.exact = false;
        total.sums = FigureDistribution();
        return;
    }
    const FigureDistribution reduced = InLowestTerms(world.Sorted());
    std::uint64_t outcomes = 0;
    const bool fits = !__builtin_mul_overflow(total.sums.Outcomes(), reduced.Outcomes(), &outcomes) &&
                      outcomes <= (std::uint64_t{1} << 60) &&
                      total.sums.Values().size() * reduced.Values().size() <= kMostPairs;
    if (fits && reduced.Values().size() == 1) {
        // One value, as a world without a starport has for its product: the
        // sums move by it and stay in order, only two may round to one.
        std::vector<double> values;
        std::vector<std::uint64_t> counts;
        for (std::size_t a = 0; a < total.sums.Values().size(); ++a) {
            const double sum = total.sums.Values()[a] + reduced.Values()[0];
            const std::uint64_t count = total.sums.Counts()[a] * reduced.Counts()[0];
            if (!values.empty() && values.back() == sum) {
                counts.back() += count;
            } else {
                values.push_back(sum);
                counts.push_back(count);
            }
        }
        total.sums = FigureDistribution(std::move(values), std::move(counts));
        return;
    }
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
        switch (statistic.kind) {
            case ExactStatistic::Kind::Minimum:
                summary.values[i] = total.minimum;
                break;
            case ExactStatistic::Kind::Mean:
                summary.values[i] = total.mean.Value();
                break;
            case ExactStatistic::Kind::Maximum:
                summary.values[i] = total.maximum;
                break;
            case ExactStatistic::Kind::Quantile: {
                summary.values[i] = QuantileOfSorted(total.draws, statistic.numerator, statistic.denominator);
                const double share =
                    static_cast<double>(statistic.numerator) / static_cast<double>(statistic.denominator);
                const OrderBounds order = QuantileOrderBounds(total.draws.size(), share, kConfidence);
                summary.bounds[i] = {total.draws[order.low - 1], total.draws[order.high - 1]};
                break;
            }
        }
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
