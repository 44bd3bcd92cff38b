#pragma once

#include "batch/FigureStatistics.h"
#include "generator/EconomicDetails.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace kolvane {

class FigureCounts;

// One of the government's three products over all of a world's outcomes,
// kept as the parts it is multiplied from rather than listed: every state of
// the base product (its value, how many outcomes reach it, and the taxation
// and expense rates of its Culture and Infrastructure) times every pair of
// results of the two dice that scale it (finished goods and interstellar
// demand). A product takes a million values and more; this way its counts,
// extremes, quantiles and histogram come from searches over the parts, each
// part a few thousand values long, without listing them.
//
// The searches rest on each product being a base times scales: first on the
// base value times the product of the scales, which differs from the product
// rounded in the rules' order by a few units in the last place, to narrow a
// search down, then on ScaleBaseProduct itself for every outcome that near
// the answer, so that every count is exact. Build one only through
// MakeProductCounts, which keeps to figures this holds for: bases and scales
// of no sign below zero, and far from the ends of a double's range.
class ProductFigure {
public:
    // The three products, in the order ScaledProducts holds them.
    enum class Product { Final, Budget, Civilian };

    struct Base {
        double value;
        std::uint64_t count;  // outcomes of the dice before the starport's that reach it
    };
    // The taxation and expense rates of one Culture and Infrastructure.
    struct Rates {
        double taxation;
        double expense;
    };
    // Every state of the base product with its rates, shared by a world's
    // three products: a base and its group's place among the rates.
    struct Bases {
        std::vector<Base> bases;
        std::vector<std::uint32_t> groups;
        std::vector<Rates> rates;

        void Add(const Base& base, std::uint32_t group) {
            bases.push_back(base);
            groups.push_back(group);
        }
        const Rates& RatesOf(std::size_t base) const { return rates[groups[base]]; }
    };
    struct Scale {
        double finishedGoods;
        double interstellarDemand;
        std::uint64_t count;  // outcomes of the two dice that give this pair
    };

    // The product of these three.
    static double Of(const ScaledProducts& products, Product product);

    // Whether the searches hold for these parts (see above).
    static bool Searchable(const Bases& bases, std::span<const Scale> scales);

    ProductFigure(Product product, std::shared_ptr<const Bases> bases, std::vector<Scale> scales);
    ~ProductFigure();
    ProductFigure(const ProductFigure&) = delete;
    ProductFigure& operator=(const ProductFigure&) = delete;

    std::uint64_t Outcomes() const { return outcomes_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // Exact up to the rounding of each outcome's value: the mean of the base
    // values times the mean of the scales, which is the mean of the unrounded
    // products.
    double Mean() const { return mean_; }

    std::uint64_t CountBelow(double x) const;
    std::uint64_t CountAtMost(double x) const;
    // The values at these positions (0 to Outcomes() - 1) in ascending order.
    std::vector<double> ValuesAt(std::span<const std::uint64_t> positions) const;
    // How many outcomes fall into each of the histogram's ranges.
    std::array<std::uint64_t, kHistogramBins> Histogram() const;
    // The value of the outcome at each position, the outcomes taken in an
    // order of their own: a fair draw for a position drawn at random.
    std::vector<double> OutcomesAt(std::span<const std::uint64_t> positions) const;

    // How many entries its list has: one for every base and scale, or one
    // alone when every outcome has the same value.
    std::size_t Entries() const { return minimum_ == maximum_ ? 1 : order_.size() * scales_.size(); }
    // Every outcome listed, made the first time it is asked for: a list in
    // order or a count of distinct values needs it.
    const FigureCounts& Listed() const;

private:
    // Outcomes of the dice before the starport's that reach the i-th base in order.
    std::uint64_t CountOf(std::size_t i) const { return before_[i + 1] - before_[i]; }
    double Exact(std::size_t base, std::size_t scale) const;
    std::uint64_t CountBelowPositive(double x, std::span<const std::size_t> near = {}) const;
    std::size_t FirstNotBelow(double bound, std::span<const std::size_t> near, std::size_t j) const;
    std::size_t FirstAbove(double bound, std::span<const std::size_t> near, std::size_t j) const;
    void Find(std::uint64_t position, std::span<const std::uint64_t> positions, std::vector<double>& found,
              std::vector<bool>& done) const;
    std::vector<std::pair<double, std::uint64_t>> Between(double low, double high,
                                                          std::span<const std::size_t> lowNear = {},
                                                          std::span<const std::size_t> highNear = {}) const;

    Product product_;
    std::shared_ptr<const Bases> bases_;
    // The bases by approximate value, ascending, those whose product is the
    // same in every outcome kept once: each one's place in bases_, its base
    // times the scales its product takes from it, and the outcomes of those
    // before it, per pair of scales.
    std::vector<std::uint32_t> order_;
    std::vector<double> approx_;
    std::vector<std::uint64_t> before_;
    std::size_t firstPositive_ = 0;    // bases before it are worth zero
    std::vector<Scale> scales_;        // by approximate value, ascending
    std::vector<double> scaleApprox_;  // finished goods times interstellar demand
    std::size_t firstPositiveScale_ = 0;
    std::uint64_t baseOutcomes_ = 0;
    std::uint64_t scaleOutcomes_ = 0;
    std::uint64_t outcomes_ = 0;
    std::uint64_t zeros_ = 0;  // outcomes worth zero: of a zero base or a zero scale
    double minimum_ = 0;
    double maximum_ = 0;
    double mean_ = 0;

    mutable std::once_flag listing_;
    mutable std::unique_ptr<FigureCounts> listed_;
};

}  // namespace kolvane
