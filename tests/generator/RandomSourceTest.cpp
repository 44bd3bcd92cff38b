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

TEST(KeyedRandomSource, AWorldsDiceDependOnTheSeedTheWorldAndTheRepetitionAlone) {
    const auto dice = [](std::uint64_t seed, const char* world, std::uint64_t repetition) {
        KeyedRandomSource source(seed);
        source.Select(world, repetition);
        source.Reseed();
        return Draw(source, 7);
    };
    const auto regina = dice(42, "Regina", 0);
    // Whatever ran before on the same source, the same key gives the same dice.
    KeyedRandomSource busy(42);
    for (const char* other : {"Efate", "Regina", "Ruie"}) {
        busy.Select(other, 3);
        busy.Reseed();
        Draw(busy, 5);
    }
    busy.Select("Regina", 0);
    busy.Reseed();
    EXPECT_EQ(Draw(busy, 7), regina);
    // Each part of the key changes the dice.
    EXPECT_NE(dice(43, "Regina", 0), regina);
    EXPECT_NE(dice(42, "Regina ", 0), regina);
    EXPECT_NE(dice(42, "Regina", 1), regina);
    EXPECT_NE(dice(42, "Efate", 0), regina);
    // Nor do the repetitions of one world repeat each other.
    std::set<std::vector<double>> repetitions;
    for (std::uint64_t k = 0; k < 100; ++k) repetitions.insert(dice(7, "Regina", k));
    EXPECT_EQ(repetitions.size(), 100u);
}

TEST(KeyedRandomSource, KeepsItsDiceFromOneBuildToTheNext) {
    // A referee who announced an economy can roll it again with a later
    // version: the stream for a key is fixed (xoshiro256** seeded through
    // SplitMix64 from the seed, an FNV-1a hash of the world and the
    // repetition). The expected dice were recorded from the first build.
    KeyedRandomSource source(42);
    source.Select("Regina", 0);
    source.Reseed();
    std::array<int, 7> dice{};
    for (int& die : dice) die = static_cast<int>(source.Next() * 12);
    EXPECT_EQ(dice, (std::array<int, 7>{1, 5, 7, 9, 8, 7, 9}));
}

}  // namespace
}  // namespace kolvane
