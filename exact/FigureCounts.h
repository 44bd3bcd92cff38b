#pragma once

#include "batch/FigureStatistics.h"
#include "exact/FigureDistribution.h"
#include "exact/OrderKey.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kolvane {

class ProductFigure;

// The outcomes of one figure of a world as they were counted: values, each
// with the number of outcomes that give it, in no particular order and a
// value perhaps in more than one entry. A summary, a histogram, a standing
// or a draw needs no more, and it spares the sort that a list in ascending
// order costs (the products of several dice take a million values and
// more); Sorted() makes that list. A product of the government step is kept
// as its parts (see ProductFigure), listed only when its entries are asked for.
class FigureCounts {
public:
    FigureCounts() = default;
    // Counts above zero.
    FigureCounts(std::vector<double> values, std::vector<std::uint64_t> counts);

    // What the constructor finds in a pass over the entries, found by whoever
    // listed them as they went: the lists of a product of several dice run
    // to tens of megabytes, and a second pass reads them all back from memory.
    struct Extremes {
        std::uint64_t outcomes = 0;
        std::uint64_t lowestKey = ~std::uint64_t{0};  // OrderKey of the minimum
        std::uint64_t highestKey = 0;
        CompensatedSum sum;  // of every entry's value times its count, in the entries' order

        void Add(double value, std::uint64_t count) {
            outcomes += count;
            const std::uint64_t key = OrderKey(value);
            lowestKey = std::min(lowestKey, key);
            highestKey = std::max(highestKey, key);
            sum.Add(value * static_cast<double>(count));
        }
    };
    // Entries with what the constructor would have found in them.
    FigureCounts(std::vector<double> values, std::vector<std::uint64_t> counts, const Extremes& found);
    // A product kept as its parts.
    explicit FigureCounts(std::shared_ptr<const ProductFigure> product);

    // The entries; a product's are listed the first time they are asked for.
    const std::vector<double>& Values() const;
    const std::vector<std::uint64_t>& Counts() const;
    // How many entries there are, or for a product would be, without listing them.
    std::size_t Entries() const;
    std::uint64_t Outcomes() const { return outcomes_; }
    bool Empty() const { return outcomes_ == 0; }

    // Each of these needs at least one value; they read as FigureDistribution's.
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Mean() const { return mean_; }
    double Quantile(std::uint64_t numerator, std::uint64_t denominator) const;
    // The values of the outcomes at these positions (0 to Outcomes() - 1) in
    // ascending order, all found in two passes over the entries.
    std::vector<double> ValuesAt(std::span<const std::uint64_t> positions) const;

    std::uint64_t CountBelow(double x) const;
    std::uint64_t CountAtMost(double x) const;
    // The value of the outcome at each position (0 to Outcomes() - 1), the
    // outcomes taken in an order of their own: a fair draw for a position
    // drawn at random.
    std::vector<double> OutcomesAt(std::span<const std::uint64_t> positions) const;

    // The same outcomes as a list in ascending order, each value once.
    FigureDistribution Sorted() const;

    // The product's parts, or null for a figure counted entry by entry.
    const ProductFigure* Product() const { return product_.get(); }

private:
    void Keep(const Extremes& found);

    std::shared_ptr<const ProductFigure> product_;
    std::vector<double> values_;
    std::vector<std::uint64_t> counts_;
    std::uint64_t outcomes_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    double mean_ = 0;
};

// How many outcomes fall into each of kHistogramBins equal ranges between
// the figure's minimum and its maximum, as the sampled histogram counts runs.
std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureCounts& counts);
std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureDistribution& distribution);

}  // namespace kolvane
