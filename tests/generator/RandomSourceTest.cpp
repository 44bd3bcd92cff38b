#include "generator/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace kolvane {
namespace {

std::vector<double> Draw(RandomSource& source, int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (double& value : values) value = source.Next();
    return values;
}

TEST(ClockRandomSource, DrawsStayWithinZeroToBelowOne) {
    ClockRandomSource source;
    double lowest = 1.0;
    double highest = 0.0;
    for (int run = 0; run < 20; ++run) {
        source.Reseed();
        for (double r : Draw(source, 50'000)) {
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_LT(highest, 1.0);
}

TEST(ClockRandomSource, FillsEveryBucketOfATwelveSidedDieEvenly) {
    ClockRandomSource source;
    constexpr int kDraws = 1'200'000;
    std::array<int, 12> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(source.Next() * 12)];
    // About 100,000 each; a standard deviation is about 300, so 5% is far
    // beyond chance and still catches a skewed or truncated generator.
    for (std::size_t bucket = 0; bucket < counts.size(); ++bucket) {
        EXPECT_NEAR(counts[bucket], kDraws / 12, kDraws / 12 / 20) << "bucket " << bucket;
    }
}

TEST(ClockRandomSource, EveryReseedStartsADifferentStream) {
    // Reseeds follow each other within the same clock tick here, so the
    // streams must differ by more than the clock.
    ClockRandomSource source;
    std::set<std::vector<double>> starts;
    constexpr int kRuns = 200;
    for (int run = 0; run < kRuns; ++run) {
        source.Reseed();
        starts.insert(Draw(source, 4));
    }
    EXPECT_EQ(starts.size(), static_cast<std::size_t>(kRuns));
}

TEST(ClockRandomSource, TwoSourcesDoNotShareAStream) {
    ClockRandomSource first;
    ClockRandomSource second;
    first.Reseed();
    second.Reseed();
    EXPECT_NE(Draw(first, 4), Draw(second, 4));
}

TEST(SeededRandomSource, SameSeedGivesSameStreamAcrossReseeds) {
    SeededRandomSource first(42);
    SeededRandomSource second(42);
    for (int run = 0; run < 5; ++run) {
        first.Reseed();
        second.Reseed();
        EXPECT_EQ(Draw(first, 7), Draw(second, 7)) << "run " << run;
    }
}

TEST(SeededRandomSource, ReseedCarriesTheStreamOnRatherThanRestarting) {
    SeededRandomSource interrupted(7);
    SeededRandomSource straight(7);
    auto values = Draw(interrupted, 7);
    interrupted.Reseed();
    const auto more = Draw(interrupted, 7);
    values.insert(values.end(), more.begin(), more.end());
    EXPECT_EQ(values, Draw(straight, 14));
    EXPECT_NE(std::vector<double>(values.begin(), values.begin() + 7), more);
}

TEST(SeededRandomSource, DifferentSeedsGiveDifferentStreamsInRange) {
    SeededRandomSource first(1);
    SeededRandomSource second(2);
    const auto a = Draw(first, 1000);
    const auto b = Draw(second, 1000);
    EXPECT_NE(a, b);
    for (double r : a) {
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

}  // namespace
}  // namespace kolvane
