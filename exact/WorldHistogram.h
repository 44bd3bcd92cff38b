#pragma once

#include "batch/FigureStatistics.h"
#include "batch/Progress.h"
#include "exact/FigureDistribution.h"
#include "generator/World.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolvane {

// The spread of a world's final gross world product over every one of its
// equally likely dice outcomes, in ranges, and where a rolled economy
// stands among them. Every number is a whole count of outcomes, so each
// bar's probability and the rolled economy's percentile are exact fractions
// of the outcomes: nothing here is sampled.
struct WorldHistogram {
    // Outcomes in each of kHistogramBins equal ranges from lowest to highest.
    std::array<std::uint64_t, kHistogramBins> counts{};
    std::uint64_t outcomes = 0;
    double lowest = 0;
    double highest = 0;
    double own = 0;  // the rolled economy's final gross world product
    // Outcomes whose product is below the rolled one, and equal to it.
    std::uint64_t ownBelow = 0;
    std::uint64_t ownExactly = 0;

    // Every outcome gives the same product: there is one value, not a range.
    bool IsConstant() const { return highest <= lowest; }
    // The range the rolled economy falls in (0 to kHistogramBins - 1).
    std::size_t OwnBin() const { return HistogramBin(own, lowest, highest); }
    // The share of the outcomes whose product the rolled one is higher than.
    double OwnPercentile() const { return Probability(ownBelow, outcomes); }
};

// Counts every outcome of the world's dice for its final product (see
// ExactCounts) and places `own` among them. Progress and Cancelled as
// CountOutcomes has them.
WorldHistogram ExactHistogram(const World& world, double own, const Progress& progress = NoProgress);

}  // namespace kolvane
