// The total of a batch over every combination of its worlds' outcomes:
// counted where the sums can be counted, estimated with stated bounds where
// they cannot, and the bounds' order statistics themselves.
#include "exact/ExactBatchTotal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace kolvane {
namespace {

struct Figure {
    std::vector<double> values;
    std::vector<std::uint64_t> counts;
};

// Every combination of one outcome of each world, summed in the worlds'
// order as the sampled total adds them, written out one by one.
std::vector<double> EveryTotal(const std::vector<Figure>& worlds) {
    std::vector<double> totals{0.0};
    for (const Figure& world : worlds) {
        std::vector<double> next;
        for (const double total : totals) {
            for (std::size_t i = 0; i < world.values.size(); ++i)
                next.insert(next.end(), world.counts[i], total + world.values[i]);
        }
        totals = std::move(next);
    }
    std::sort(totals.begin(), totals.end());
    return totals;
}

double QuantileOf(const std::vector<double>& sorted, std::uint64_t numerator, std::uint64_t denominator) {
    const QuantilePosition at = QuantilePositionOf(numerator, denominator, sorted.size());
    return QuantileValue(at, sorted[at.position], sorted[std::min<std::size_t>(at.position + 1, sorted.size() - 1)]);
}

void AddAll(ExactBatchTotal& total, const std::vector<Figure>& worlds) {
    for (const Figure& world : worlds) {
        const FigureCounts figure(world.values, world.counts);
        total.Add({&figure, &figure});
    }
    total.Finish();
}

TEST(ExactBatchTotal, CountsEveryTotalWhenTheSumsCanBeCounted) {
    // Counts of different sizes (one world has twelve outcomes, another
    // three), a world of one value, negative and fractional values.
    const std::vector<Figure> worlds = {
        {{0, 1, 2.5}, {4, 4, 4}}, {{10}, {7}}, {{-1, 0.1}, {1, 2}}, {{0, 3, 3.5, 100}, {5, 1, 1, 3}}};
    ExactBatchTotal total;
    AddAll(total, worlds);
    EXPECT_EQ(total.Worlds(), 4u);
    const auto every = EveryTotal(worlds);
    for (std::size_t member = 0; member < ExactBatchTotal::kMembers.size(); ++member) {
        const ExactTotalSummary& summary = total.Summary(member);
        EXPECT_TRUE(summary.quantilesExact);
        for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
            const ExactStatistic& statistic = kExactStatistics[s];
            switch (statistic.kind) {
                case ExactStatistic::Kind::Minimum:
                    EXPECT_EQ(summary.values[s], every.front());
                    break;
                case ExactStatistic::Kind::Maximum:
                    EXPECT_EQ(summary.values[s], every.back());
                    break;
                case ExactStatistic::Kind::Mean: {
                    double sum = 0;
                    for (const double value : every) sum += value;
                    EXPECT_NEAR(summary.values[s], sum / static_cast<double>(every.size()), 1e-12);
                    break;
                }
                case ExactStatistic::Kind::Quantile:
                    EXPECT_EQ(summary.values[s], QuantileOf(every, statistic.numerator, statistic.denominator))
                        << statistic.key;
                    break;
            }
        }
    }
}

TEST(ExactBatchTotal, EstimatesWithinItsBoundsWhenTheSumsAreTooMany) {
    // Two worlds of 2,100 values each make more pairs than are counted.
    std::mt19937_64 random(3);
    std::vector<Figure> worlds(2);
    for (Figure& world : worlds) {
        for (int i = 0; i < 2100; ++i) {
            world.values.push_back(std::exp(static_cast<double>(random() % 100000) / 20000));
            world.counts.push_back(1);
        }
    }
    ExactBatchTotal total;
    AddAll(total, worlds);
    const auto every = EveryTotal(worlds);
    const ExactTotalSummary& summary = total.Summary(0);
    EXPECT_FALSE(summary.quantilesExact);
    for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
        const ExactStatistic& statistic = kExactStatistics[s];
        if (!statistic.IsQuantile()) continue;
        const double exact = QuantileOf(every, statistic.numerator, statistic.denominator);
        EXPECT_LE(summary.bounds[s].low, exact) << statistic.key;
        EXPECT_GE(summary.bounds[s].high, exact) << statistic.key;
        EXPECT_LE(summary.bounds[s].low, summary.values[s]) << statistic.key;
        EXPECT_GE(summary.bounds[s].high, summary.values[s]) << statistic.key;
        // Ten thousand draws pin a quartile to within a few hundredths of the way.
        const double spread = every[every.size() * 9 / 10] - every[every.size() / 10];
        EXPECT_LT(summary.bounds[s].high - summary.bounds[s].low, spread / 10) << statistic.key;
    }
    // The minimum and the maximum are the sums of the worlds' own, the mean
    // the sum of their means: exact whatever the quantiles.
    EXPECT_EQ(summary.values[0], every.front());
    EXPECT_EQ(summary.values[5], every.back());
    double sum = 0;
    for (const double value : every) sum += value;
    EXPECT_NEAR(summary.values[1], sum / static_cast<double>(every.size()), 1e-9);
}

TEST(QuantileOrderBounds, HoldTheQuantileAsOftenAsTheyClaim) {
    // The bounds of the median of ten thousand draws sit some 2.58 standard
    // deviations of a binomial count either side of the middle.
    const OrderBounds median = QuantileOrderBounds(10000, 0.5, 0.99);
    EXPECT_NEAR(static_cast<double>(median.low), 5000 - 2.576 * 50, 2);
    EXPECT_NEAR(static_cast<double>(median.high), 5000 + 2.576 * 50, 2);
    const OrderBounds quartile = QuantileOrderBounds(10000, 0.25, 0.99);
    EXPECT_NEAR(static_cast<double>(quartile.low), 2500 - 2.576 * std::sqrt(10000 * 0.25 * 0.75), 2);
    EXPECT_NEAR(static_cast<double>(quartile.high), 2500 + 2.576 * std::sqrt(10000 * 0.25 * 0.75), 2);

    // Drawn again and again from a known distribution (uniform on 0 to 1,
    // whose quartile is 0.25), the bounds hold it at least 98 times in 100.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> uniform(0, 1);
    int held = 0;
    constexpr int kTrials = 400;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::vector<double> draws(2000);
        for (double& draw : draws) draw = uniform(random);
        std::sort(draws.begin(), draws.end());
        const OrderBounds bounds = QuantileOrderBounds(draws.size(), 0.25, 0.99);
        held += draws[bounds.low - 1] <= 0.25 && 0.25 <= draws[bounds.high - 1] ? 1 : 0;
    }
    EXPECT_GE(held, kTrials * 98 / 100);
}

}  // namespace
}  // namespace kolvane
