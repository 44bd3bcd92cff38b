// A figure's outcomes as counted and as a list in order: the quantiles the
// sampled statistics would take of every outcome, the counts below and
// above a value, and the selection that finds positions without a sort.
#include "exact/ExactSummary.h"
#include "exact/FigureCounts.h"
#include "exact/FigureDistribution.h"
#include "exact/ValueCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace kolvane {
namespace {

// Every outcome's value, one after another in ascending order.
std::vector<double> Expanded(const std::vector<double>& values, const std::vector<std::uint64_t>& counts) {
    std::vector<double> all;
    for (std::size_t i = 0; i < values.size(); ++i) all.insert(all.end(), counts[i], values[i]);
    std::sort(all.begin(), all.end());
    return all;
}

struct QuantileCase {
    std::vector<double> values;
    std::vector<std::uint64_t> counts;
    double lowerQuartile, median, upperQuartile, mean;
};

TEST(FigureDistribution, QuantilesLieBetweenOutcomesAsTheSampledMedianDoes) {
    // Position p (N - 1) among the outcomes in order, between two outcomes in
    // proportion: a spreadsheet's and numpy's usual percentile.
    const QuantileCase cases[] = {
        {{1, 2, 3, 4}, {1, 1, 1, 1}, 1.75, 2.5, 3.25, 2.5},
        {{0, 10}, {3, 1}, 0, 0, 2.5, 2.5},
        {{-2, 0, 7}, {1, 1, 1}, -1, 0, 3.5, 5.0 / 3},
        {{5}, {2}, 5, 5, 5, 5},
        {{0.1, 0.2}, {1, 1}, 0.125, 0.15000000000000002, 0.17500000000000002, 0.15000000000000002},
    };
    for (const auto& c : cases) {
        const FigureDistribution sorted(c.values, c.counts);
        const FigureCounts counted(c.values, c.counts);
        for (const auto& [got, name] :
             {std::pair{SummaryOf(sorted), "sorted"}, std::pair{SummaryOf(counted), "counted"}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(got[0], c.values.front());
            EXPECT_DOUBLE_EQ(got[1], c.mean);
            EXPECT_DOUBLE_EQ(got[2], c.lowerQuartile);
            EXPECT_DOUBLE_EQ(got[3], c.median);
            EXPECT_DOUBLE_EQ(got[4], c.upperQuartile);
            EXPECT_EQ(got[5], c.values.back());
        }
        // The median of an even count is the two middle outcomes' mean,
        // halved first as the sampled statistics take it.
        const auto all = Expanded(c.values, c.counts);
        if (all.size() % 2 == 0) {
            EXPECT_EQ(sorted.Median(), all[all.size() / 2 - 1] / 2 + all[all.size() / 2] / 2);
        }
    }
}

TEST(FigureDistribution, CountsTheOutcomesOnEachSideOfAValue) {
    const FigureDistribution d({-1, 0, 2.5, 9}, {2, 3, 5, 1});
    const FigureCounts c({2.5, 9, -1, 0, 2.5}, {4, 1, 2, 3, 1});  // the same outcomes, unsorted and split
    EXPECT_EQ(d.Outcomes(), 11u);
    EXPECT_EQ(c.Outcomes(), 11u);
    struct Row {
        double x;
        std::uint64_t below, atMost;
    };
    for (const Row& row :
         {Row{-5, 0, 0}, Row{-1, 0, 2}, Row{0, 2, 5}, Row{1, 5, 5}, Row{2.5, 5, 10}, Row{9, 10, 11}, Row{10, 11, 11}}) {
        EXPECT_EQ(d.CountBelow(row.x), row.below) << row.x;
        EXPECT_EQ(d.CountAtMost(row.x), row.atMost) << row.x;
        EXPECT_EQ(d.CountExactly(row.x), row.atMost - row.below) << row.x;
        EXPECT_EQ(d.CountAtLeast(row.x), 11 - row.below) << row.x;
        EXPECT_EQ(d.CountAbove(row.x), 11 - row.atMost) << row.x;
        EXPECT_EQ(c.CountBelow(row.x), row.below) << row.x;
        EXPECT_EQ(c.CountAtMost(row.x), row.atMost) << row.x;
    }
    EXPECT_EQ(c.Sorted().Values(), d.Values());
    EXPECT_EQ(c.Sorted().Counts(), d.Counts());
    // Ten ranges of 1 from -1 to 9: -1 in the first, 0 in the second, 2.5 in
    // the fourth, 9 (the maximum) in the last.
    const std::array<std::uint64_t, kHistogramBins> bins = {2, 3, 0, 5, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(HistogramCounts(d), bins);
    EXPECT_EQ(HistogramCounts(c), bins);
}

TEST(FigureCounts, FindsEveryPositionAsTheListInOrderHasIt) {
    std::mt19937_64 random(11);
    // Few outcomes, every position checked against all of them written out;
    // then many entries (a value often in several), which the selection
    // narrows down pass by pass, against the sorted list at random positions.
    for (const std::size_t entries : {std::size_t{7}, std::size_t{300}, std::size_t{250000}}) {
        std::vector<double> values(entries);
        std::vector<std::uint64_t> counts(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            const auto pick = random() % 8;
            values[i] = pick == 0   ? 0.0
                        : pick == 1 ? -0.0
                        : pick == 2
                            ? -static_cast<double>(random() % 50) / 4
                            : std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 40));
            counts[i] = 1 + random() % (entries < 1000 ? 4 : 2000);
        }
        const FigureCounts counted(values, counts);
        const FigureDistribution sorted = counted.Sorted();
        ASSERT_EQ(sorted.Outcomes(), counted.Outcomes());
        std::vector<std::uint64_t> positions;
        if (entries < 1000) {
            for (std::uint64_t p = 0; p < counted.Outcomes(); ++p) positions.push_back(p);
            const auto all = Expanded(values, counts);
            const auto found = counted.ValuesAt(positions);
            for (std::uint64_t p = 0; p < all.size(); ++p) {
                ASSERT_EQ(found[p], all[p]) << "position " << p << " of " << all.size();
                ASSERT_EQ(sorted.ValueAt(p), all[p]) << "position " << p;
            }
        } else {
            for (int i = 0; i < 200; ++i) positions.push_back(random() % counted.Outcomes());
            positions.push_back(0);
            positions.push_back(counted.Outcomes() - 1);
            const auto found = counted.ValuesAt(positions);
            for (std::size_t i = 0; i < positions.size(); ++i) {
                ASSERT_EQ(found[i], sorted.ValueAt(positions[i])) << "position " << positions[i];
            }
        }
        EXPECT_EQ(SummaryOf(counted), SummaryOf(sorted));
        EXPECT_EQ(counted.Minimum(), sorted.Minimum());
        EXPECT_EQ(counted.Maximum(), sorted.Maximum());
    }
}

TEST(ValueCounter, KeepsEveryCountWhenItTurnsFromHashingToListing) {
    std::mt19937_64 random(5);
    std::map<double, std::uint64_t> expected;
    ValueCounter counter;
    counter.Expect(10000);
    for (int i = 0; i < 10000; ++i) {
        // Twice as many values as the hash table holds, some again and again,
        // some in a row, zero under both signs.
        const double value = i % 7 == 0 ? -0.0 : static_cast<double>(random() % (2 * ValueCounter::kMostHashed)) / 8;
        const std::uint64_t count = 1 + random() % 5;
        expected[value == 0 ? 0.0 : value] += count;
        counter.Add(value, count);
        if (i % 3 == 0) {
            counter.Add(value, 1);
            expected[value == 0 ? 0.0 : value] += 1;
        }
    }
    const FigureDistribution got = counter.TakeDistribution();
    ASSERT_EQ(got.Values().size(), expected.size());
    std::size_t i = 0;
    for (const auto& [value, count] : expected) {
        EXPECT_EQ(got.Values()[i], value);
        EXPECT_FALSE(std::signbit(got.Values()[i])) << "zero comes out without a sign";
        EXPECT_EQ(got.Counts()[i], count) << value;
        ++i;
    }
    EXPECT_TRUE(counter.TakeCounts().Empty()) << "taking leaves the counter empty";
}

// The counter takes the minimum, maximum and sum as it lists the entries;
// they must be what a pass over the entries it hands over finds, to the
// bit, or a mean would change with the way it was counted. Values of very
// different sizes make a sum taken in another order, or with an entry
// missed or counted twice, come out different.
TEST(ValueCounter, FindsWhatAPassOverItsEntriesFinds) {
    struct Case {
        const char* name;
        int values;
        std::uint64_t distinct;
        bool expectFirst;
    };
    for (const Case& c : {Case{"hashed alone", 500, 300, false}, Case{"hashed, then listed", 20000, 60000, true},
                          Case{"listed without a warning", 20000, 60000, false}}) {
        std::mt19937_64 random(11);
        ValueCounter counter;
        if (c.expectFirst) counter.Expect(static_cast<std::size_t>(c.values));
        for (int i = 0; i < c.values; ++i) {
            const std::uint64_t pick = random() % c.distinct;
            // Some values huge, some tiny, some negative; runs of the same value in a row.
            const double value = (pick % 3 == 0 ? 1e12 : pick % 3 == 1 ? 1e-3 : -7.0) * static_cast<double>(pick);
            const int times = i % 5 == 0 ? 3 : 1;
            for (int t = 0; t < times; ++t) counter.Add(value, 1 + random() % 4);
            if (i == c.values / 2) counter.Expect(static_cast<std::size_t>(c.values));
        }
        const FigureCounts counted = counter.TakeCounts();
        const FigureCounts passedOver(counted.Values(), counted.Counts());
        EXPECT_EQ(counted.Outcomes(), passedOver.Outcomes()) << c.name;
        EXPECT_EQ(counted.Minimum(), passedOver.Minimum()) << c.name;
        EXPECT_EQ(counted.Maximum(), passedOver.Maximum()) << c.name;
        EXPECT_EQ(counted.Mean(), passedOver.Mean()) << c.name;
    }
}

}  // namespace
}  // namespace kolvane
