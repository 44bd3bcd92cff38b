/*
 * Rolls one world many times with the seed's dice through BatchRun and gathers each run's final
 * gross world product into FigureStatistics. The first run's value is kept as the world's own
 * economy, and the gathered figures become the bin counts.
 */
#include "batch/WorldHistogram.h"

#include "batch/BatchRun.h"

#include <algorithm>

namespace kolvane {

std::size_t WorldHistogram::OwnBin() const {
    if (IsConstant()) return 0;
    const double share = (own - lowest) / (highest - lowest);
    // share runs from 0 at lowest to 1 at highest, so highest alone would land one past the end;
    // the min puts it in the last bin, e.g. with 10 bins and share 1.0, bin 9.
    return std::min(kHistogramBins - 1, static_cast<std::size_t>(share * kHistogramBins));
}

WorldHistogram RollHistogram(const InputWorld& world, std::uint64_t seed, std::uint64_t runs,
                             const Progress& progress) {
    // Often enough for a bar and a prompt Cancel, seldom enough to cost nothing.
    constexpr std::uint64_t kRunsBetweenReports = 4096;
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    FigureStatistics figure;
    WorldHistogram histogram;
    std::uint64_t done = 0;
    batch.RollWorld(world, runs, [&](const WorldResult& result) {
        const double value = result.outcome.record.FinalGrossWorldProduct;
        if (done == 0) histogram.own = value;
        figure.Add(value);
        if (++done % kRunsBetweenReports == 0) ReportOrStop(progress, done, runs);
    });
    figure.Finish();
    histogram.runs = figure.Count();
    histogram.lowest = figure.Minimum();
    histogram.highest = figure.Maximum();
    histogram.counts = HistogramCounts(figure);
    return histogram;
}

}  // namespace kolvane
