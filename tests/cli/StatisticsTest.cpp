/*
 * Tests FigureStatistics, which collects values through Add and must be closed by Finish before
 * its count, extremes, mean, median, distinct values and their occurrence counts are read.
 * HistogramCounts splits a finished figure's range into kHistogramBins equal parts.
 * WriteStatsTable prints a StatsAccumulator's figures for a world after runs replayed on the
 * worked-example dice.
 */
#include "cli/FigureStatistics.h"
#include "cli/StatsAccumulator.h"
#include "tests/cli/WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <sstream>
#include <vector>

namespace kolvane {
namespace {

// Adds every value and then calls Finish, which has to come before any of the readers.
FigureStatistics Of(const std::vector<double>& values) {
    FigureStatistics figure;
    for (const double value : values) figure.Add(value);
    figure.Finish();
    return figure;
}

TEST(FigureStatistics, SmallSetsByHand) {
    const FigureStatistics odd = Of({3, 1, 2, 2, 9});
    EXPECT_EQ(odd.Count(), 5u);
    EXPECT_EQ(odd.Minimum(), 1);
    EXPECT_EQ(odd.Maximum(), 9);
    EXPECT_DOUBLE_EQ(odd.Mean(), 17.0 / 5);
    EXPECT_EQ(odd.Median(), 2);
    // Values holds the distinct values in ascending order, and Occurrences holds the count of each
    // at the same index, so the 2 that appears twice gets a count of 2.
    EXPECT_EQ(odd.Values(), (std::vector<double>{1, 2, 3, 9}));
    EXPECT_EQ(odd.Occurrences(), (std::vector<std::uint32_t>{1, 2, 1, 1}));

    // An even count takes the mean of the two middle values.
    EXPECT_EQ(Of({4, 1, 3, 2}).Median(), 2.5);
    // Two equal middle values average back to that value exactly.
    EXPECT_EQ(Of({0.22, 0.22}).Median(), 0.22);
    EXPECT_EQ(Of({-1}).Median(), -1);
}

TEST(FigureStatistics, ManyDistinctValuesMatchAPlainSort) {
    // Enough distinct values to pass from in-place inserts to buffered
    // merges several times, with repeats that land in every stage.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> pick(0, 60000);
    std::vector<double> values;
    // Dividing by 8 keeps every value exact in a double, and 200001 draws from 60001 possibilities
    // force many repeats.
    for (int i = 0; i < 200001; ++i) values.push_back(pick(random) / 8.0);

    const FigureStatistics figure = Of(values);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // The count is odd, so the median is the single middle element at index 100000, with no
    // averaging.
    EXPECT_EQ(figure.Median(), sorted[sorted.size() / 2]);
    EXPECT_EQ(figure.Minimum(), sorted.front());
    EXPECT_EQ(figure.Maximum(), sorted.back());
    // The two sums add the values in different orders, hence a tolerance rather than equality.
    EXPECT_NEAR(figure.Mean(), std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size(), 1e-9);

    std::vector<double> distinct = sorted;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(figure.Values(), distinct);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), distinct[i]);
        const auto expected = last - first;
        // ASSERT stops at the first mismatch instead of reporting thousands.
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

TEST(HistogramCounts, SplitsTheRangeIntoTenEqualParts) {
    // 0 to 10: widths of 1; the maximum falls into the last range.
    const auto counts = HistogramCounts(Of({0, 0.5, 1, 1.5, 9.99, 10, 10, 5}));
    // With a range of 0 to 10 in ten parts, 0 and 0.5 fall in the first, 1 and 1.5 in the second,
    // 5 in the sixth, and 9.99 with both 10s in the last.
    EXPECT_EQ(counts, (std::array<std::uint64_t, kHistogramBins>{2, 2, 0, 0, 0, 1, 0, 0, 0, 3}));
    // When every value is equal the range has zero width and all of them are counted in the first
    // part.
    EXPECT_EQ(HistogramCounts(Of({4, 4, 4}))[0], 3u);
}

TEST(WriteStatsTable, ListsEveryNumericFigureAndTheHistogram) {
    const World world = testing::WorkedExampleWorld();
    // RunDice(world.codes) gives the ranges that the replayed dice are checked against.
    ReplayRandomSource source(testing::kWorkedExampleDice, RunDice(world.codes));
    StatsAccumulator stats;
    for (int i = 0; i < 3; ++i) stats.Add(RunEconomy(world, source).record);
    stats.Finish();

    std::string out;
    WriteStatsTable(out, InputWorld{world, {}, {}}, stats, NumberSeparators::English());
    EXPECT_EQ(out.rfind("World 766A500, trade codes: none, starports: A, 3 runs\n", 0), 0u) << out;
    for (const auto& field : kRecordFields) {
        const bool listed = out.find("\n" + std::string(field.key) + " ") != std::string::npos;
        // Only fields with a number accessor get a row; label fields must not appear.
        EXPECT_EQ(listed, field.number != nullptr) << field.key;
    }
    // The same dice every run: each figure's minimum, mean, median and maximum agree.
    const auto row = out.find("\ncivilianExpenses ");
    ASSERT_NE(row, std::string::npos);
    // The row is cut from just after its leading newline up to the next newline and then split
    // into words.
    std::istringstream cells(out.substr(row + 1, out.find('\n', row + 1) - row - 1));
    std::vector<std::string> words{std::istream_iterator<std::string>(cells), {}};
    EXPECT_EQ(words, (std::vector<std::string>{"civilianExpenses", "0.22", "0.22", "0.22", "0.22"}));
    EXPECT_NE(out.find("finalGrossWorldProduct in RU, the same in every run: 10.0\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kolvane
