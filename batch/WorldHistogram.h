#pragma once

#include "batch/FigureStatistics.h"
#include "batch/InputWorld.h"
#include "batch/Progress.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolvane {

// The spread of a world's final gross world product over many runs with the
// seed's dice, and where the world's own economy (its first run) falls.
struct WorldHistogram {
    std::array<std::uint64_t, kHistogramBins> counts{};
    std::uint64_t runs = 0;
    double lowest = 0;
    double highest = 0;
    double own = 0;  // the world's economy's final gross world product

    // Every run gave the same product: there is one value, not a range.
    bool IsConstant() const { return highest <= lowest; }
    // The range the own economy falls in (0 to kHistogramBins - 1).
    std::size_t OwnBin() const;
};

// Rolls the world `runs` times with BatchRun and the seed; run 0 is its
// economy. Progress counts runs; answering false throws Cancelled.
WorldHistogram RollHistogram(const InputWorld& world, std::uint64_t seed, std::uint64_t runs,
                             const Progress& progress = NoProgress);

}  // namespace kolvane
