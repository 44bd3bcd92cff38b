// The sampled statistics (what --stats gives) over a million runs against
// every outcome counted: a world rolled a million times must look like its
// exact distribution, within the bounds sampling allows.
#include "batch/BatchRun.h"
#include "batch/StatsAccumulator.h"
#include "exact/ExactEconomy.h"
#include "exact/OrderKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <unordered_set>

namespace kolvane {
namespace {

constexpr std::uint64_t kRuns = 1000000;
// Every check allows five standard errors: a sample of a million misses by
// more once in about 1.7 million checks, and the seed is fixed besides.
constexpr double kStandardErrors = 5;

struct WorldCase {
    const char* profile;
    const char* codes;
    const char* starports;
};

void PrintTo(const WorldCase& c, std::ostream* out) {
    *out << c.profile << " " << c.codes << " " << c.starports;
}

double Variance(const FigureCounts& figure) {
    const double mean = figure.Mean();
    double sum = 0;
    for (std::size_t i = 0; i < figure.Values().size(); ++i) {
        const double away = figure.Values()[i] - mean;
        sum += away * away * static_cast<double>(figure.Counts()[i]);
    }
    return sum / static_cast<double>(figure.Outcomes());
}

// Whether a share seen in the runs is within the bounds of an exact probability.
void ExpectShareNear(std::uint64_t seen, double probability, const std::string& what) {
    const double share = static_cast<double>(seen) / static_cast<double>(kRuns);
    const double error = std::sqrt(probability * (1 - probability) / static_cast<double>(kRuns));
    EXPECT_LE(std::fabs(share - probability), kStandardErrors * error + 1.0 / kRuns) << what;
}

class SampledAgainstExact : public testing::TestWithParam<WorldCase> {};

TEST_P(SampledAgainstExact, AMillionSampledRunsFallWithinTheExactDistributionsBounds) {
    InputWorld input;
    input.world = {*ParseProfile(GetParam().profile), *ParseTradeCodes(GetParam().codes),
                   *ParseStarports(GetParam().starports)};
    // As --stats --seed 20240611 --count 1000000 rolls the world.
    BatchRun run(DiceChoice{.seed = 20240611, .replay = std::nullopt}, false);
    StatsAccumulator sampled;
    std::uint64_t deficits = 0;
    run.RollWorld(input, kRuns, [&](const WorldResult& result) {
        sampled.Add(result.outcome.record);
        deficits += result.outcome.record.TradeBalanceLabel == kDeficitLabel ? 1 : 0;
    });
    sampled.Finish();
    const ExactEconomy exact(input.world);

    ExpectShareNear(deficits, exact.DeficitProbability(), "the share of Deficits");
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        const std::string name(sampled.Field(i).name);
        const FigureStatistics& runs = sampled.Figure(i);
        const FigureCounts& every = exact.Figure(i);
        ASSERT_EQ(sampled.Field(i).key, ExactEconomy::Field(i).key);

        // Every value a run gave is one the figure can take; none beyond its range.
        std::unordered_set<std::uint64_t> possible;
        for (const double value : every.Values()) possible.insert(OrderKey(value));
        for (const double value : runs.Values()) {
            EXPECT_TRUE(possible.contains(OrderKey(value))) << name << " took " << value;
        }
        EXPECT_GE(runs.Minimum(), every.Minimum()) << name;
        EXPECT_LE(runs.Maximum(), every.Maximum()) << name;

        // The mean within five standard errors of the exact mean.
        const double error = std::sqrt(Variance(every) / static_cast<double>(kRuns));
        EXPECT_LE(std::fabs(runs.Mean() - every.Mean()), kStandardErrors * error + 1e-12) << name;

        // The sampled median splits the exact outcomes near the middle: the
        // share of outcomes below it, and at or below it, within bounds of one half.
        const double median = runs.Median();
        const double below = Probability(every.CountBelow(median), every.Outcomes());
        const double atMost = Probability(every.CountAtMost(median), every.Outcomes());
        const double slack = kStandardErrors * 0.5 / std::sqrt(static_cast<double>(kRuns));
        EXPECT_LE(below, 0.5 + slack) << name << " median " << median;
        EXPECT_GE(atMost, 0.5 - slack) << name << " median " << median;

        // A figure of few values: each value as often as its probability says.
        if (every.Sorted().Values().size() <= 200) {
            const FigureDistribution sorted = every.Sorted();
            for (std::size_t v = 0; v < sorted.Values().size(); ++v) {
                const auto at = std::lower_bound(runs.Values().begin(), runs.Values().end(), sorted.Values()[v]);
                const bool seen = at != runs.Values().end() && *at == sorted.Values()[v];
                const std::uint64_t times =
                    seen ? runs.Occurrences()[static_cast<std::size_t>(at - runs.Values().begin())] : 0;
                ExpectShareNear(times, Probability(sorted.Counts()[v], sorted.Outcomes()),
                                name + " = " + std::to_string(sorted.Values()[v]));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SampledAgainstExact,
                         testing::Values(WorldCase{"766A500", "-", "A"}, WorldCase{"A8AF935", "Hi,In,Ri", "A,B"},
                                         WorldCase{"3425100", "Ba", "C"}, WorldCase{"5A77335", "Po,Na,Ni", "-"}));

}  // namespace
}  // namespace kolvane
