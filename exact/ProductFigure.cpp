#include "exact/ProductFigure.h"

#include "exact/FigureCounts.h"
#include "exact/OrderKey.h"
#include "exact/SortedSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace kolvane {
namespace {

// How far, as a share of a value, a search over the approximate products
// reaches past it before the exact ones decide. The approximation is off by
// no more than ten roundings of a double (about 1e-15 of the value); the
// margin is a thousand times that, and still so narrow that only the few
// outcomes next to the answer are worked out exactly.
constexpr double kMargin = 1e-12;
// Searchable parts keep every non-zero product above this.
constexpr double kTiny = 1e-200;
// A search narrows the approximate products down to about this many pairs of
// a base and a scale, then works them out exactly and sorts them.
constexpr std::uint64_t kFewPairs = 128;

bool InRange(double value, double lowest, double highest) {
    return value == 0 || (value >= lowest && value <= highest);
}

// A value's OrderKey with where it came from and, as a base's outcomes are
// fewer than any world's (at most 12^6 x 10), how many outcomes it stands
// for: all that putting the bases in order reads, in one place.
struct Keyed {
    std::uint64_t key;
    std::uint32_t at;
    std::uint32_t count;
};

// Keys in ascending order: spread once over about as many ranges of the
// keys as there are keys, each range then sorted on its own. The bases of a
// product spread over a few decades, a few to a range where they crowd, so
// this costs a pass and a few comparisons per value.
std::unique_ptr<Keyed[]> Ascending(const std::vector<Keyed>& keyed) {
    std::uint64_t lowest = ~std::uint64_t{0};
    std::uint64_t highest = 0;
    for (const Keyed& k : keyed) {
        lowest = std::min(lowest, k.key);
        highest = std::max(highest, k.key);
    }
    const int rangeBits = std::clamp(static_cast<int>(std::bit_width(keyed.size())) - 1, 4, 20);
    const int shift = std::max(0, static_cast<int>(std::bit_width(highest - lowest)) - rangeBits);
    const auto rangeOf = [&](const Keyed& k) { return static_cast<std::size_t>((k.key - lowest) >> shift); };
    std::vector<std::uint32_t> ends((std::size_t{1} << rangeBits) + 1, 0);
    for (const Keyed& k : keyed) ++ends[rangeOf(k) + 1];
    // Each range's count, then where it starts; the ranges of many keys are
    // noted, as an insertion pass (below) would be slow on them.
    constexpr std::uint32_t kManyKeys = 32;
    std::vector<std::size_t> crowded;
    for (std::size_t r = 1; r < ends.size(); ++r) {
        if (ends[r] > kManyKeys) crowded.push_back(r - 1);
        ends[r] += ends[r - 1];
    }
    std::unique_ptr<Keyed[]> spread(new Keyed[keyed.size()]);
    for (const Keyed& k : keyed) spread[ends[rangeOf(k)]++] = k;
    // Placing a key moved its range's start on: ends[r] is now where range
    // r ends, and the one before it where r starts. The crowded ranges are
    // sorted on their own; then one insertion pass over the whole sorts the
    // rest, moving a key only within its range.
    const auto byKey = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
    for (const std::size_t r : crowded) {
        const std::uint32_t start = r == 0 ? 0 : ends[r - 1];
        std::sort(&spread[start], &spread[ends[r]], byKey);
    }
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        const Keyed k = spread[i];
        std::size_t j = i;
        for (; j > 0 && spread[j - 1].key > k.key; --j) spread[j] = spread[j - 1];
        spread[j] = k;
    }
    return spread;
}

// Whether two bases give the same product in every outcome: the final
// product reads the base alone, the budget its taxation rate too, the
// civilian expenses both rates.
bool SameProduct(ProductFigure::Product product, const ProductFigure::Bases& bases, std::size_t a, std::size_t b) {
    if (!SameBits(bases.bases[a].value, bases.bases[b].value)) return false;
    if (product == ProductFigure::Product::Final) return true;
    const ProductFigure::Rates& ra = bases.RatesOf(a);
    const ProductFigure::Rates& rb = bases.RatesOf(b);
    if (!SameBits(ra.taxation, rb.taxation)) return false;
    return product == ProductFigure::Product::Budget || SameBits(ra.expense, rb.expense);
}

}  // namespace

bool ProductFigure::Searchable(const Bases& bases, std::span<const Scale> scales) {
    // Non-zero bases from 1e-100 to 1e100 and scales from 1e-20 to 1e20 keep
    // every non-zero product between 1e-180 and 1e180: never rounded to zero
    // or to infinity, and each rounding as small a share as it can be.
    constexpr double kBase = 1e100;
    constexpr double kScale = 1e20;
    const auto scale = [&](double value) { return InRange(value, 1 / kScale, kScale); };
    for (const Base& base : bases.bases) {
        if (!InRange(base.value, 1 / kBase, kBase)) return false;
    }
    for (const Rates& rates : bases.rates) {
        if (!scale(rates.taxation) || !scale(rates.expense)) return false;
    }
    return std::all_of(scales.begin(), scales.end(),
                       [&](const Scale& s) { return scale(s.finishedGoods) && scale(s.interstellarDemand); });
}

ProductFigure::ProductFigure(Product product, std::shared_ptr<const Bases> allBases, std::vector<Scale> scales)
    : product_(product), bases_(std::move(allBases)) {
    const std::vector<Base>& bases = bases_->bases;
    // Each base times the scales of its own that its product takes, and each
    // pair of dice times one another: the approximate product is the two
    // multiplied.
    if (bases.size() >= UINT32_MAX) throw std::length_error("too many bases");
    std::vector<Keyed> keyed;
    keyed.reserve(bases.size());
    for (std::size_t i = 0; i < bases.size(); ++i) {
        if (bases[i].count > UINT32_MAX) throw std::length_error("a base stands for too many outcomes");
        double approx = bases[i].value;
        if (product_ != Product::Final) {
            const Rates& rates = bases_->RatesOf(i);
            approx = product_ == Product::Budget ? approx * rates.taxation : approx * (rates.taxation * rates.expense);
        }
        keyed.push_back({OrderKey(approx), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(bases[i].count)});
    }
    // In order, with the bases whose product is the same in every outcome
    // kept once: the final product's reads the base alone, which many
    // states of Culture and Infrastructure share.
    const std::unique_ptr<Keyed[]> ascending = Ascending(keyed);
    order_.reserve(bases.size());
    approx_.reserve(bases.size());
    before_.reserve(bases.size() + 1);
    before_.push_back(0);
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        const Keyed& next = ascending[k];
        const double approx = ValueOfOrderKey(next.key);
        // The final product's approximate value is its base: equal ones are
        // the same base but perhaps for zero's sign, which only a look tells.
        const bool tied = !order_.empty() && approx_.back() == approx;
        if (tied &&
            ((product_ == Product::Final && approx != 0) || SameProduct(product_, *bases_, order_.back(), next.at))) {
            before_.back() += next.count;
            continue;
        }
        order_.push_back(next.at);
        approx_.push_back(approx);
        before_.push_back(before_.back() + next.count);
    }
    firstPositive_ = static_cast<std::size_t>(std::upper_bound(approx_.begin(), approx_.end(), 0.0) - approx_.begin());
    baseOutcomes_ = before_.back();

    std::sort(scales.begin(), scales.end(), [](const Scale& a, const Scale& b) {
        return a.finishedGoods * a.interstellarDemand < b.finishedGoods * b.interstellarDemand;
    });
    scales_ = std::move(scales);
    std::uint64_t zeroScales = 0;
    for (const Scale& scale : scales_) {
        scaleApprox_.push_back(scale.finishedGoods * scale.interstellarDemand);
        scaleOutcomes_ += scale.count;
        if (scaleApprox_.back() == 0) zeroScales += scale.count;
    }
    firstPositiveScale_ = static_cast<std::size_t>(std::upper_bound(scaleApprox_.begin(), scaleApprox_.end(), 0.0) -
                                                   scaleApprox_.begin());

    outcomes_ = baseOutcomes_ * scaleOutcomes_;
    const std::uint64_t zeroBases = before_[firstPositive_];
    zeros_ = zeroBases * scaleOutcomes_ + (baseOutcomes_ - zeroBases) * zeroScales;
    if (outcomes_ == 0) return;

    CompensatedSum baseSum;
    for (std::size_t i = 0; i < order_.size(); ++i) baseSum.Add(approx_[i] * static_cast<double>(CountOf(i)));
    CompensatedSum scaleSum;
    for (std::size_t j = 0; j < scales_.size(); ++j)
        scaleSum.Add(scaleApprox_[j] * static_cast<double>(scales_[j].count));
    mean_ = (baseSum.Value() / static_cast<double>(baseOutcomes_)) *
            (scaleSum.Value() / static_cast<double>(scaleOutcomes_));

    // The extremes are among the outcomes whose approximate products are
    // within the margin of the lowest and the highest of those.
    if (zeros_ < outcomes_) {
        const double lowest = approx_[firstPositive_] * scaleApprox_[firstPositiveScale_];
        const double highest = approx_.back() * scaleApprox_.back();
        const auto low = Between(lowest * (1 - kMargin), lowest * (1 + kMargin));
        const auto high = Between(highest * (1 - kMargin), highest * (1 + kMargin));
        if (low.empty() || high.empty()) throw std::logic_error("a product's extremes were not found");
        minimum_ = std::min_element(low.begin(), low.end())->first;
        maximum_ = std::max_element(high.begin(), high.end())->first;
    }
    if (zeros_ > 0) minimum_ = 0;
    if (zeros_ == outcomes_) maximum_ = 0;
}

ProductFigure::~ProductFigure() = default;

double ProductFigure::Exact(std::size_t base, std::size_t scale) const {
    const double value = bases_->bases[order_[base]].value;
    const Rates& rates = bases_->RatesOf(order_[base]);
    const Scale& s = scales_[scale];
    return Of(ScaleBaseProduct(value, {s.finishedGoods, s.interstellarDemand, rates.taxation, rates.expense}),
              product_);
}

double ProductFigure::Of(const ScaledProducts& products, Product product) {
    switch (product) {
        case Product::Final:
            return products.finalProduct;
        case Product::Budget:
            return products.budget;
        case Product::Civilian:
            return products.civilianExpenses;
    }
    return 0;
}

std::uint64_t ProductFigure::CountBelow(double x) const {
    if (!(x > 0)) return 0;  // no outcome is below zero
    if (x <= kTiny) return zeros_;
    return zeros_ + CountBelowPositive(x);
}

std::uint64_t ProductFigure::CountAtMost(double x) const {
    return CountBelow(std::nextafter(x, std::numeric_limits<double>::infinity()));
}

// Outcomes of a positive base and a positive scale below x: those whose
// approximate product is below x by more than the margin are below it, those
// above it by more are not, and the few between are worked out exactly.
// `near`, when given, holds for each scale a place among the bases close to
// where x falls, which shortens the searches.
std::uint64_t ProductFigure::CountBelowPositive(double x, std::span<const std::size_t> near) const {
    std::uint64_t below = 0;
    for (std::size_t j = firstPositiveScale_; j < scales_.size(); ++j) {
        const std::size_t a = FirstNotBelow(x * (1 - kMargin) / scaleApprox_[j], near, j);
        const std::size_t b = FirstNotBelow(x * (1 + kMargin) / scaleApprox_[j], near, j);
        std::uint64_t bases = before_[a] - before_[firstPositive_];
        for (std::size_t i = a; i < b; ++i) {
            if (Exact(i, j) < x) bases += CountOf(i);
        }
        below += bases * scales_[j].count;
    }
    return below;
}

// Every outcome of a positive base and scale from low to high, both
// included, with its value worked out exactly; low above zero. `lowNear`
// and `highNear`, when given, hold for each scale a place among the bases
// close to where low and high fall.
std::vector<std::pair<double, std::uint64_t>> ProductFigure::Between(double low, double high,
                                                                     std::span<const std::size_t> lowNear,
                                                                     std::span<const std::size_t> highNear) const {
    std::vector<std::pair<double, std::uint64_t>> between;
    for (std::size_t j = firstPositiveScale_; j < scales_.size(); ++j) {
        const std::size_t from = FirstNotBelow(low * (1 - kMargin) / scaleApprox_[j], lowNear, j);
        const std::size_t to = FirstAbove(high * (1 + kMargin) / scaleApprox_[j], highNear, j);
        for (std::size_t i = from; i < to; ++i) {
            const double value = Exact(i, j);
            if (value >= low && value <= high) between.emplace_back(value, CountOf(i) * scales_[j].count);
        }
    }
    return between;
}

// The first positive base whose approximate product is not below `bound`,
// and the first above it: searched out from near[j] where it is given.
std::size_t ProductFigure::FirstNotBelow(double bound, std::span<const std::size_t> near, std::size_t j) const {
    if (near.empty()) return LowerBound(approx_, firstPositive_, approx_.size(), bound);
    const auto below = [&](std::size_t i) { return approx_[i] < bound; };
    return PartitionPointNear(firstPositive_, approx_.size(), near[j], below);
}

std::size_t ProductFigure::FirstAbove(double bound, std::span<const std::size_t> near, std::size_t j) const {
    if (near.empty()) return UpperBound(approx_, firstPositive_, approx_.size(), bound);
    const auto atMost = [&](std::size_t i) { return approx_[i] <= bound; };
    return PartitionPointNear(firstPositive_, approx_.size(), near[j], atMost);
}

std::vector<double> ProductFigure::ValuesAt(std::span<const std::uint64_t> positions) const {
    std::vector<double> found(positions.size());
    std::vector<bool> done(positions.size(), false);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (positions[k] >= outcomes_) throw std::out_of_range("no outcome at that position");
        if (positions[k] < zeros_) {
            found[k] = 0;
            done[k] = true;
        }
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (!done[k]) Find(positions[k], positions, found, done);
    }
    return found;
}

// The value at a position past the zeros: the approximate products are
// halved, on a scale of ratios, around the position until few pairs of a base
// and a scale lie in the range left; widened by the margin, that range holds
// the value, and the outcomes in it, worked out exactly and sorted, give it
// and any other wanted position among them.
void ProductFigure::Find(std::uint64_t position, std::span<const std::uint64_t> positions, std::vector<double>& found,
                         std::vector<bool>& done) const {
    const std::size_t count = scales_.size();
    // For each scale, the bases whose approximate product is at most `low`,
    // and at most `high`: at most `low` fewer outcomes than the position, at
    // most `high` more.
    std::vector<std::size_t> lows(count, firstPositive_);
    std::vector<std::size_t> highs(count, approx_.size());
    std::vector<std::size_t> mids(count);
    double low = approx_[firstPositive_] * scaleApprox_[firstPositiveScale_] / 2;
    double high = approx_.back() * scaleApprox_.back() * 2;
    std::uint64_t atLow = zeros_;      // outcomes whose approximate product is at most `low`
    std::uint64_t atHigh = outcomes_;  // and at most `high`
    int sameSide = 0;                  // tries in a row that moved the same end
    bool lastMovedLow = false;
    for (;;) {
        const bool halve = sameSide >= 3;
        std::uint64_t pairs = 0;
        for (std::size_t j = firstPositiveScale_; j < count; ++j) pairs += highs[j] - lows[j];
        if (pairs <= kFewPairs) break;
        // The next try is where the position would lie were the outcomes
        // spread evenly over a scale of ratios between the ends, which
        // narrows a smooth distribution down in a few steps; after three tries
        // that moved the same end, the range is halved on that scale, which
        // keeps the worst case to the bits of a double.
        double share = 0.5;
        if (!halve) {
            share = (static_cast<double>(position - atLow) + 0.5) / static_cast<double>(atHigh - atLow);
            share = std::clamp(share, 1.0 / 64, 63.0 / 64);
        }
        const double mid = low * std::pow(high / low, share);
        if (!(mid > low && mid < high && high > low * (1 + kMargin))) break;
        std::uint64_t atMost = zeros_;
        for (std::size_t j = firstPositiveScale_; j < count; ++j) {
            mids[j] = UpperBound(approx_, lows[j], highs[j], mid / scaleApprox_[j]);
            atMost += (before_[mids[j]] - before_[firstPositive_]) * scales_[j].count;
        }
        const bool movesLow = atMost <= position;
        sameSide = halve ? 0 : (movesLow == lastMovedLow ? sameSide + 1 : 1);
        lastMovedLow = movesLow;
        if (movesLow) {
            low = mid;
            atLow = atMost;
            lows.swap(mids);
        } else {
            high = mid;
            atHigh = atMost;
            highs.swap(mids);
        }
    }

    const double from = low * (1 - kMargin);
    const double to = high * (1 + kMargin);
    // The bounds of the last tries are close to those of the range left.
    std::uint64_t seen = zeros_ + CountBelowPositive(from, lows);
    auto between = Between(from, to, lows, highs);
    std::sort(between.begin(), between.end());
    for (const auto& [value, outcomes] : between) {
        for (std::size_t k = 0; k < positions.size(); ++k) {
            if (!done[k] && positions[k] >= seen && positions[k] < seen + outcomes) {
                found[k] = value;
                done[k] = true;
            }
        }
        seen += outcomes;
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (positions[k] == position && !done[k]) throw std::logic_error("a product's value was not found");
    }
}

std::array<std::uint64_t, kHistogramBins> ProductFigure::Histogram() const {
    std::array<std::uint64_t, kHistogramBins> bins{};
    if (!(maximum_ > minimum_)) {
        bins[0] = outcomes_;
        return bins;
    }
    // Each range starts at the least value that falls into it, found by
    // halving between the extremes: a range holds the outcomes from there
    // to the next one's start.
    std::uint64_t below = 0;
    for (std::size_t bin = 1; bin < kHistogramBins; ++bin) {
        std::uint64_t outside = OrderKey(minimum_);
        std::uint64_t inside = OrderKey(maximum_);
        while (inside - outside > 1) {
            const std::uint64_t mid = outside + (inside - outside) / 2;
            (HistogramBin(ValueOfOrderKey(mid), minimum_, maximum_) >= bin ? inside : outside) = mid;
        }
        const std::uint64_t upTo = CountBelow(ValueOfOrderKey(inside));
        bins[bin - 1] = upTo - below;
        below = upTo;
    }
    bins[kHistogramBins - 1] = outcomes_ - below;
    return bins;
}

std::vector<double> ProductFigure::OutcomesAt(std::span<const std::uint64_t> positions) const {
    // The outcomes scale by scale, and within a scale base by base.
    std::vector<std::uint64_t> scaleStarts(1, 0);
    for (const Scale& scale : scales_) scaleStarts.push_back(scaleStarts.back() + scale.count * baseOutcomes_);
    std::vector<double> values;
    values.reserve(positions.size());
    for (const std::uint64_t position : positions) {
        if (position >= outcomes_) throw std::out_of_range("no outcome at that position");
        const std::size_t j = UpperBound(scaleStarts, 0, scaleStarts.size(), position) - 1;
        const std::uint64_t withinBases = (position - scaleStarts[j]) / scales_[j].count;
        const std::size_t i = UpperBound(before_, 0, before_.size(), withinBases) - 1;
        values.push_back(Exact(i, j));
    }
    return values;
}

const FigureCounts& ProductFigure::Listed() const {
    std::call_once(listing_, [this] {
        if (outcomes_ > 0 && minimum_ == maximum_) {
            // One value in every outcome, as a world without a starport has.
            listed_ =
                std::make_unique<FigureCounts>(std::vector<double>{minimum_}, std::vector<std::uint64_t>{outcomes_});
            return;
        }
        std::vector<double> values;
        std::vector<std::uint64_t> counts;
        values.reserve(Entries());
        counts.reserve(Entries());
        for (std::size_t j = 0; j < scales_.size(); ++j) {
            for (std::size_t i = 0; i < order_.size(); ++i) {
                values.push_back(Exact(i, j));
                counts.push_back(CountOf(i) * scales_[j].count);
            }
        }
        listed_ = std::make_unique<FigureCounts>(std::move(values), std::move(counts));
    });
    return *listed_;
}

}  // namespace kolvane
