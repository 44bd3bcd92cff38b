#include "batch/BatchTotal.h"
#include "batch/FigureStatistics.h"
#include "batch/StatsAccumulator.h"
#include "tests/batch/StatisticsSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

using test::Of;
using test::Records;

TEST(FigureStatistics, SmallSetsByHand) {
    const FigureStatistics odd = Of({3, 1, 2, 2, 9});
    EXPECT_EQ(odd.Count(), 5u);
    EXPECT_EQ(odd.Minimum(), 1);
    EXPECT_EQ(odd.Maximum(), 9);
    EXPECT_DOUBLE_EQ(odd.Mean(), 17.0 / 5);
    EXPECT_EQ(odd.Median(), 2);
    EXPECT_EQ(odd.Values(), (std::vector<double>{1, 2, 3, 9}));
    EXPECT_EQ(odd.Occurrences(), (std::vector<std::uint32_t>{1, 2, 1, 1}));

    // An even count takes the mean of the two middle values.
    EXPECT_EQ(Of({4, 1, 3, 2}).Median(), 2.5);
    EXPECT_EQ(Of({0.22, 0.22}).Median(), 0.22);
    EXPECT_EQ(Of({-1}).Median(), -1);
}

TEST(FigureStatistics, ManyDistinctValuesMatchAPlainSort) {
    // Enough distinct values to pass from in-place inserts to buffered
    // merges several times, with repeats that land in every stage.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> pick(0, 60000);
    std::vector<double> values;
    for (int i = 0; i < 200001; ++i) values.push_back(pick(random) / 8.0);

    const FigureStatistics figure = Of(values);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(figure.Median(), sorted[sorted.size() / 2]);
    EXPECT_EQ(figure.Minimum(), sorted.front());
    EXPECT_EQ(figure.Maximum(), sorted.back());
    EXPECT_NEAR(figure.Mean(), std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size(), 1e-9);

    std::vector<double> distinct = sorted;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(figure.Values(), distinct);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), distinct[i]);
        const auto expected = last - first;
        ASSERT_EQ(figure.Occurrences()[i], static_cast<std::uint32_t>(expected)) << distinct[i];
        total += figure.Occurrences()[i];
    }
    EXPECT_EQ(total, values.size());
}

TEST(FigureStatistics, KeepsTheMeanExactOverLongSums) {
    // A million additions of 0.1 drift in a plain sum; the compensated sum does not.
    FigureStatistics figure;
    for (int i = 0; i < 1000000; ++i) figure.Add(0.1);
    figure.Finish();
    EXPECT_EQ(figure.Mean(), 0.1);
}

TEST(BatchTotal, SumsEachRunOverTheWorldsBeforeItsStatistics) {
    // Run k of the batch adds up run k of each world: the totals are 11, 2,
    // 8, 5 and 4, 6, 6, 8, not the sum of the worlds' own extremes.
    const std::vector<std::vector<EconomyRecord>> worlds = {Records({1, 2, 3, 4}, {1, 2, 3, 4}),
                                                            Records({10, 0, 5, 1}, {3, 4, 3, 4})};
    BatchTotal total(4);
    for (const auto& runs : worlds) {
        for (std::size_t k = 0; k < runs.size(); ++k) total.Add(k, runs[k]);
        total.EndWorld();
    }
    total.Finish();
    EXPECT_EQ(total.Worlds(), 2u);
    EXPECT_EQ(total.Runs(), 4u);
    // Minimum, mean, median (the mean of 5 and 8), maximum.
    EXPECT_EQ(total.Summary(0), (FigureSummary{2, 6.5, 6.5, 11}));
    EXPECT_EQ(total.Summary(1), (FigureSummary{4, 6, 6, 8}));
}

TEST(BatchTotal, OfOneRunIsTheSumAndOfNoWorldZero) {
    BatchTotal one(1);
    for (const double product : {1.5, 2.25, 3.0}) {
        one.Add(0, Records({product}, {1})[0]);
        one.EndWorld();
    }
    one.Finish();
    EXPECT_EQ(one.Summary(0), (FigureSummary{6.75, 6.75, 6.75, 6.75}));
    EXPECT_EQ(one.Summary(1), (FigureSummary{3, 3, 3, 3}));

    BatchTotal none(5);
    none.Finish();
    EXPECT_EQ(none.Worlds(), 0u);
    EXPECT_EQ(none.Summary(0), (FigureSummary{0, 0, 0, 0}));
    EXPECT_EQ(none.Summary(1), (FigureSummary{0, 0, 0, 0}));
}

// Every path that sums up a figure over runs gives the same numbers as a
// sorted copy of the values: a figure's own statistics, a world's
// statistics of its records, and a batch's total of one world's runs.
TEST(Summary, EveryPathAgreesWithASortedCopyForATableOfValues) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> pick(0, 5000);
    std::vector<std::vector<double>> table = {{7}, {2, 1}, {3, 1, 2}, {4, 1, 3, 2}, {0.22, 0.22, 0.1}, {5, 5, 5, 5}};
    for (const std::size_t size : {1000u, 1001u, 40000u}) {
        std::vector<double> values(size);
        for (double& value : values) value = std::round(pick(random) * 8) / 8;
        table.push_back(std::move(values));
    }
    for (const auto& values : table) {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 == 1 ? sorted[n / 2] : sorted[n / 2 - 1] / 2 + sorted[n / 2] / 2;
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);

        StatsAccumulator world;
        BatchTotal total(n);
        for (std::size_t k = 0; k < n; ++k) {
            EconomyRecord record;
            record.FinalGrossWorldProduct = values[k];
            world.Add(record);
            total.Add(k, record);
        }
        world.Finish();
        total.EndWorld();
        total.Finish();
        const std::vector<std::pair<const char*, FigureSummary>> paths = {
            {"figure", SummaryOf(Of(values))},
            {"world", SummaryOf(world.Figure(&EconomyRecord::FinalGrossWorldProduct))},
            {"batch total", total.Summary(0)},
        };
        for (const auto& [path, summary] : paths) {
            SCOPED_TRACE(std::string(path) + " of " + std::to_string(n) + " values");
            EXPECT_EQ(summary[0], sorted.front());
            EXPECT_NEAR(summary[1], mean, 1e-9 * std::max(1.0, mean));
            EXPECT_EQ(summary[2], median);
            EXPECT_EQ(summary[3], sorted.back());
            EXPECT_EQ(summary, paths.front().second) << "the paths disagree";
        }
    }
}

TEST(Summary, NamesItsStatisticsInOrder) {
    std::vector<std::string_view> keys;
    for (const auto& statistic : kSummaryStatistics) keys.push_back(statistic.key);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"minimum", "mean", "median", "maximum"}));
}

}  // namespace
}  // namespace kolvane
