/*
 * Counts every outcome's final gross world product, unsorted, and fills a WorldHistogram with its
 * bars, its range and where `own` stands among the outcomes.
 */
#include "exact/WorldHistogram.h"

#include "exact/ExactEconomy.h"
#include "exact/FigureCounts.h"

namespace kolvane {

WorldHistogram ExactHistogram(const World& world, double own, const Progress& progress) {
    // Counted, not sorted: bars, extremes and the standing need no order.
    const FigureCounts product = ExactCounts(world, &EconomyRecord::FinalGrossWorldProduct, progress);
    WorldHistogram histogram;
    histogram.outcomes = product.Outcomes();
    // With no outcomes only `outcomes` is set, and every other field keeps its zero.
    if (product.Empty()) return histogram;
    histogram.counts = HistogramCounts(product);
    histogram.lowest = product.Minimum();
    histogram.highest = product.Maximum();
    histogram.own = own;
    histogram.ownBelow = product.CountBelow(own);
    // Outcomes equal to `own` are those at most `own` minus those below it.
    histogram.ownExactly = product.CountAtMost(own) - histogram.ownBelow;
    return histogram;
}

}  // namespace kolvane
