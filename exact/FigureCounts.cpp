/*
 * Holds a figure's outcomes as unordered value-count entries, or passes every query to a shared
 * ProductFigure when built from one. The constructors settle the outcome total, minimum, maximum
 * and mean once, either from a pass over the entries or from Extremes the caller gathered while
 * listing them, so Minimum, Maximum and Mean cost nothing later. Quantile and ValuesAt find values
 * by ascending position through Select. Select splits OrderKeys into parts by their top bits and
 * recurses only into parts that hold a wanted position, sorting once a part is small. Counts below
 * or at a value, OutcomesAt and the histogram walk the entries in their stored order.
 */
#include "exact/FigureCounts.h"

#include "batch/FigureStatistics.h"
#include "exact/OrderKey.h"
#include "exact/ProductFigure.h"
#include "exact/ValueCounter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kolvane {
namespace {

// Selection splits the keys' range into this many parts by their top bits,
// until a part is small enough to sort.
constexpr int kPartBits = 12;
constexpr std::size_t kSmallEnoughToSort = 4096;

// An entry carries its value as an OrderKey, so sorting and splitting compare whole numbers; the
// value comes back through ValueOfOrderKey.
struct Entry {
    std::uint64_t key;  // OrderKey of the value
    std::uint64_t count;
};

// The counts' own values and counts, read without a copy on the first pass.
struct EntryList {
    // These are references, not copies, so an EntryList must not outlive the vectors it reads.
    const std::vector<double>& values;
    const std::vector<std::uint64_t>& counts;
    std::size_t size() const { return values.size(); }
    Entry operator[](std::size_t i) const { return {OrderKey(values[i]), counts[i]}; }
};

// Finds the values at the positions (among the entries' outcomes in
// ascending order) that `wanted` lists, into found: each pass keeps only the
// parts of the keys' range that hold a wanted position, so the entries left
// shrink by the thousands with every pass until they are few enough to sort.
template <typename List>
void Select(const List& entries, std::span<const std::uint64_t> positions, const std::vector<std::size_t>& wanted,
            std::vector<double>& found, std::optional<std::pair<std::uint64_t, std::uint64_t>> range = std::nullopt) {
    // A small list is sorted by key, and for each wanted position the running count is walked to
    // the first entry whose outcomes reach past it. Example: with counts 2 and 3 in key order,
    // position 2 passes the first entry (seen 2) and lands in the second (seen 5).
    if (entries.size() <= kSmallEnoughToSort) {
        std::vector<Entry> sorted(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) sorted[i] = entries[i];
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        for (const std::size_t p : wanted) {
            std::uint64_t seen = 0;
            for (const Entry& entry : sorted) {
                seen += entry.count;
                if (positions[p] < seen) {
                    found[p] = ValueOfOrderKey(entry.key);
                    break;
                }
            }
        }
        return;
    }
    // The lowest and the highest key, when the caller does not know them.
    const auto known = range.value_or(std::pair{entries[0].key, entries[0].key});
    std::uint64_t low = known.first;
    std::uint64_t high = known.second;
    // With a known range this loop does not run; the first call passes the range from minimum_ and
    // maximum_, and recursive calls pass none.
    for (std::size_t i = 0; !range && i < entries.size(); ++i) {
        const std::uint64_t key = entries[i].key;
        low = std::min(low, key);
        high = std::max(high, key);
    }
    // All entries share one key, so every wanted position has that value; this also ends the
    // recursion once a part spans a single key.
    if (low == high) {
        for (const std::size_t p : wanted) found[p] = ValueOfOrderKey(low);
        return;
    }
    // The shift keeps (high - low) >> shift below 2^12 by dropping the lowest b - 12 bits of a
    // b-bit span. Example: high - low = 1,000,000 has 20 bits, so the shift is 8 and the highest
    // part is 3906.
    const int shift = std::max(0, static_cast<int>(std::bit_width(high - low)) - kPartBits);
    const auto partOf = [&](std::uint64_t key) { return static_cast<std::size_t>((key - low) >> shift); };
    const std::size_t parts = (std::size_t{1} << kPartBits) + 1;
    // before[part + 1] gathers each part's outcomes; after the running sum below, before[part]
    // counts the outcomes in all lower parts, and before[0] stays zero.
    std::vector<std::uint64_t> before(parts + 1, 0);
    // Each entry's part, kept from the first pass so that the second reads
    // two bytes of every entry rather than all sixteen again.
    static_assert(std::size_t{1} << kPartBits < UINT16_MAX);
    std::vector<std::uint16_t> partOfEntry(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        const std::size_t part = partOf(entry.key);
        partOfEntry[i] = static_cast<std::uint16_t>(part);
        before[part + 1] += entry.count;
    }
    for (std::size_t part = 1; part <= parts; ++part) before[part] += before[part - 1];

    // The part of each wanted position, with the positions made relative to it.
    std::vector<std::vector<std::size_t>> wantedIn(parts);
    // relative copies every position so that the indices in wanted stay valid in the recursive
    // call; only the wanted entries are rewritten.
    std::vector<std::uint64_t> relative(positions.begin(), positions.end());
    for (const std::size_t p : wanted) {
        // upper_bound finds the first boundary past the position, so the part before it holds that
        // position. Example: parts with 3 and 5 outcomes give before 0, 3, 8, and so on; position
        // 4 lands in part 1 at relative position 1.
        const auto after = std::upper_bound(before.begin(), before.end(), positions[p]);
        const auto part = static_cast<std::size_t>(after - before.begin()) - 1;
        relative[p] = positions[p] - before[part];
        wantedIn[part].push_back(p);
    }
    std::vector<std::vector<Entry>> kept(parts);
    // Only entries of parts with a wanted position are copied, which is what shrinks each pass;
    // the stored part numbers spare recomputing keys.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t part = partOfEntry[i];
        if (!wantedIn[part].empty()) kept[part].push_back(entries[i]);
    }
    for (std::size_t part = 0; part < parts; ++part) {
        // The recursion passes no range, so each part rescans its own lowest and highest key.
        if (!wantedIn[part].empty()) Select(kept[part], relative, wantedIn[part], found);
    }
}

}  // namespace

// The sizes are checked before the Extremes pass, so counts_[i] is read only where a value exists;
// Keep then fixes the summary.
FigureCounts::FigureCounts(std::vector<double> values, std::vector<std::uint64_t> counts)
    : values_(std::move(values)), counts_(std::move(counts)) {
    if (values_.size() != counts_.size()) throw std::invalid_argument("a count for every value is needed");
    Extremes found;
    for (std::size_t i = 0; i < values_.size(); ++i) found.Add(values_[i], counts_[i]);
    Keep(found);
}

// found is taken as describing these entries; nothing here checks it against them.
FigureCounts::FigureCounts(std::vector<double> values, std::vector<std::uint64_t> counts, const Extremes& found)
    : values_(std::move(values)), counts_(std::move(counts)) {
    if (values_.size() != counts_.size()) throw std::invalid_argument("a count for every value is needed");
    Keep(found);
}

// The outcomes and the three summary values come from the product; values_ and counts_ stay empty.
FigureCounts::FigureCounts(std::shared_ptr<const ProductFigure> product)
    : product_(std::move(product)),
      outcomes_(product_->Outcomes()),
      minimum_(product_->Minimum()),
      maximum_(product_->Maximum()),
      mean_(product_->Mean()) {}

const std::vector<double>& FigureCounts::Values() const {
    return product_ ? product_->Listed().Values() : values_;
}

const std::vector<std::uint64_t>& FigureCounts::Counts() const {
    return product_ ? product_->Listed().Counts() : counts_;
}

std::size_t FigureCounts::Entries() const {
    return product_ ? product_->Entries() : values_.size();
}

void FigureCounts::Keep(const Extremes& found) {
    outcomes_ = found.outcomes;
    // With no entries the minimum, maximum and mean stay 0, and the starting keys of Extremes are
    // never turned into values.
    if (values_.empty()) return;
    minimum_ = ValueOfOrderKey(found.lowestKey);
    maximum_ = ValueOfOrderKey(found.highestKey);
    // Example: entries 2 with count 3 and 5 with count 1 give a sum of 11 over 4 outcomes, a mean
    // of 2.75.
    mean_ = found.sum.Value() / static_cast<double>(outcomes_);
}

double FigureCounts::Quantile(std::uint64_t numerator, std::uint64_t denominator) const {
    const QuantilePosition at = QuantilePositionOf(numerator, denominator, outcomes_);
    // The position and the next one are found in a single selection. The next is clamped to the
    // last outcome, which matters only when the position is the last, and then the value lies
    // between nothing. QuantilePositionOf throws on zero outcomes before outcomes_ - 1 could wrap.
    const std::uint64_t positions[] = {at.position, std::min(at.position + 1, outcomes_ - 1)};
    const auto values = ValuesAt(positions);
    return QuantileValue(at, values[0], values[1]);
}

std::vector<double> FigureCounts::ValuesAt(std::span<const std::uint64_t> positions) const {
    if (product_) return product_->ValuesAt(positions);
    // Every position is checked before any work, so the running count in Select always reaches
    // past it.
    for (const std::uint64_t position : positions) {
        if (position >= outcomes_) throw std::out_of_range("no outcome at that position");
    }
    std::vector<double> found(positions.size());
    std::vector<std::size_t> wanted(positions.size());
    for (std::size_t p = 0; p < positions.size(); ++p) wanted[p] = p;
    // The range from minimum_ and maximum_ spares the first pass its scan for the extremes.
    Select(EntryList{values_, counts_}, positions, wanted, found, std::pair{OrderKey(minimum_), OrderKey(maximum_)});
    return found;
}

std::uint64_t FigureCounts::CountBelow(double x) const {
    if (product_) return product_->CountBelow(x);
    std::uint64_t below = 0;
    // The entries are unordered, so every one is visited; a NaN value compares false and is never
    // counted.
    for (std::size_t i = 0; i < values_.size(); ++i) below += values_[i] < x ? counts_[i] : 0;
    return below;
}

std::uint64_t FigureCounts::CountAtMost(double x) const {
    if (product_) return product_->CountAtMost(x);
    std::uint64_t atMost = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) atMost += values_[i] <= x ? counts_[i] : 0;
    return atMost;
}

// Positions index outcomes in storage order, not by ascending value: the outcomes of entry i
// follow those of all earlier entries.
std::vector<double> FigureCounts::OutcomesAt(std::span<const std::uint64_t> positions) const {
    if (product_) return product_->OutcomesAt(positions);
    // The entries in their own order, walked once for the positions in ascending order.
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
    std::vector<double> values(positions.size());
    std::size_t entry = 0;
    std::uint64_t before = 0;  // outcomes of the entries before `entry`
    for (const std::size_t at : order) {
        // Checking the bound first keeps entry inside the list, since any position below outcomes_
        // falls within some entry; entries with count 0 are stepped over. Example: with counts 2
        // and 3 and positions 4 and 1, position 1 lands in entry 0, then position 4 moves before
        // to 2 and lands in entry 1.
        if (positions[at] >= outcomes_) throw std::out_of_range("no outcome at that position");
        while (positions[at] >= before + counts_[entry]) before += counts_[entry++];
        values[at] = values_[entry];
    }
    return values;
}

FigureDistribution FigureCounts::Sorted() const {
    return InOrder(*this);
}

namespace {

// This is shared by both figure types: each entry's whole count goes to the bin that HistogramBin
// picks from the figure's minimum and maximum.
template <typename Figure>
std::array<std::uint64_t, kHistogramBins> CountsInRanges(const Figure& figure) {
    std::array<std::uint64_t, kHistogramBins> bins{};
    for (std::size_t i = 0; i < figure.Values().size(); ++i) {
        bins[HistogramBin(figure.Values()[i], figure.Minimum(), figure.Maximum())] += figure.Counts()[i];
    }
    return bins;
}

}  // namespace

std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureCounts& counts) {
    // A product answers from its own Histogram instead of having its entries walked here.
    if (counts.Product() != nullptr) return counts.Product()->Histogram();
    return CountsInRanges(counts);
}

std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureDistribution& distribution) {
    return CountsInRanges(distribution);
}

}  // namespace kolvane
