#include "batch/FigureStatistics.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kolvane {
namespace {

constexpr std::size_t kFirstSlots = 64;

// A value's bits, zero and negative zero alike: they are the same value, as
// the comparisons of a sorted array took them.
std::uint64_t KeyOf(double value) {
    if (value == 0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double ValueOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The slot a key starts its search at, among 2^(64 - shift) slots: the top
// bits of a multiplicative hash, which every bit of the key reaches, so
// values that differ only in their exponent spread out too.
std::size_t Home(std::uint64_t key, int shift) {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift);
}

int ShiftFor(std::size_t slots) {
    return 64 - std::countr_zero(slots);
}

}  // namespace

void FigureStatistics::Count(double value) {
    const std::uint64_t key = KeyOf(value);
    if (key == kEmpty) {
        ++emptyBitsCount_;
        return;
    }
    if (keys_.empty()) Start();
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t slot = Home(key, shift_);; slot = (slot + 1) & mask) {
        if (keys_[slot] == key) {
            ++counts_[slot];
            return;
        }
        if (keys_[slot] == kEmpty) {
            keys_[slot] = key;
            counts_[slot] = 1;
            // At most three quarters full, so a search ends soon.
            if (++distinct_ * 4 > keys_.size() * 3) Grow();
            return;
        }
    }
}

// The first table, holding what an earlier Finish sorted, if anything.
void FigureStatistics::Start() {
    std::size_t slots = kFirstSlots;
    while (slots < values_.size() * 2 + 2) slots *= 2;
    keys_.assign(slots, kEmpty);
    counts_.assign(slots, 0);
    shift_ = ShiftFor(slots);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::uint64_t key = KeyOf(values_[i]);
        if (key == kEmpty) {
            emptyBitsCount_ = occurrences_[i];
            continue;
        }
        std::size_t slot = Home(key, shift_);
        while (keys_[slot] != kEmpty) slot = (slot + 1) & mask;
        keys_[slot] = key;
        counts_[slot] = occurrences_[i];
        ++distinct_;
    }
}

void FigureStatistics::Grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2, kEmpty);
    std::vector<std::uint32_t> counts(counts_.size() * 2, 0);
    const std::size_t mask = keys.size() - 1;
    shift_ = ShiftFor(keys.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == kEmpty) continue;
        std::size_t slot = Home(keys_[i], shift_);
        while (keys[slot] != kEmpty) slot = (slot + 1) & mask;
        keys[slot] = keys_[i];
        counts[slot] = counts_[i];
    }
    keys_.swap(keys);
    counts_.swap(counts);
}

void FigureStatistics::Finish() {
    // The table's taken slots moved to its front, then sorted there by value,
    // so no second copy of the distinct values is made before the last one.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == kEmpty) continue;
        keys_[taken] = keys_[i];
        counts_[taken] = counts_[i];
        ++taken;
    }
    std::vector<std::uint32_t> order(taken);
    for (std::size_t i = 0; i < taken; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return ValueOf(keys_[a]) < ValueOf(keys_[b]); });
    values_.clear();
    occurrences_.clear();
    values_.reserve(taken + 1);
    occurrences_.reserve(taken + 1);
    for (const std::uint32_t slot : order) {
        values_.push_back(ValueOf(keys_[slot]));
        occurrences_.push_back(counts_[slot]);
    }
    // A NaN sorts nowhere; it goes last, as it would stand after a sort.
    if (emptyBitsCount_ > 0) {
        values_.push_back(ValueOf(kEmpty));
        occurrences_.push_back(emptyBitsCount_);
    }
    std::vector<std::uint64_t>().swap(keys_);
    std::vector<std::uint32_t>().swap(counts_);
    distinct_ = 0;
    emptyBitsCount_ = 0;
}

double FigureStatistics::ValueAt(std::uint64_t position) const {
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        seen += occurrences_[i];
        if (position < seen) return values_[i];
    }
    return maximum_;
}

double FigureStatistics::Median() const {
    const double lower = ValueAt((count_ - 1) / 2);
    if (count_ % 2 == 1) return lower;
    return MiddleOf(lower, ValueAt(count_ / 2));
}

FigureSummary SummaryOf(const FigureStatistics& figure) {
    FigureSummary summary{};
    for (std::size_t i = 0; i < kSummaryStatistics.size(); ++i) summary[i] = kSummaryStatistics[i].of(figure);
    return summary;
}

std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureStatistics& figure) {
    std::array<std::uint64_t, kHistogramBins> counts{};
    const auto& values = figure.Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        counts[HistogramBin(values[i], figure.Minimum(), figure.Maximum())] += figure.Occurrences()[i];
    }
    return counts;
}

}  // namespace kolvane
