#include "exact/ValueCounter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kolvane {
namespace {

constexpr std::size_t kSlots = 2 * ValueCounter::kMostHashed;
constexpr int kSlotBits = 12;
static_assert(std::size_t{1} << kSlotBits == kSlots);

std::size_t Home(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - kSlotBits));
}

double ValueOf(std::uint64_t key) {
    // Back from the sorting order to the value's bits.
    const std::uint64_t bits = (key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Sorts entries by key, a digit of 11 bits at a time from the lowest (the
// keys' top bits, a double's sign and exponent, are mostly the same and
// their passes are left out).
template <typename Entry>
void RadixSort(std::vector<Entry>& entries) {
    constexpr int kDigitBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<Entry> other(entries.size());
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        std::array<std::size_t, kBuckets> starts{};
        for (const Entry& entry : entries) ++starts[(entry.key >> shift) & (kBuckets - 1)];
        if (std::find(starts.begin(), starts.end(), entries.size()) != starts.end()) continue;
        std::size_t next = 0;
        for (std::size_t& start : starts) {
            const std::size_t size = start;
            start = next;
            next += size;
        }
        for (const Entry& entry : entries) other[starts[(entry.key >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(other);
    }
}

}  // namespace

std::uint64_t ValueCounter::KeyOf(double value) {
    if (value == 0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative values reversed below the positive ones, so that the keys sort
    // as the values do without a comparison of doubles (which a NaN upsets).
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

void ValueCounter::AddKey(std::uint64_t key, std::uint64_t count) {
    if (count == 0) return;
    count_ = 1;
    if (slots_.empty()) slots_.assign(kSlots, Entry{0, 0});
    for (std::size_t slot = Home(key);; slot = (slot + 1) & (kSlots - 1)) {
        Entry& entry = slots_[slot];
        if (entry.count == 0) {
            if (distinct_ == kMostHashed) {
                StartList();
                list_.push_back({key, count});
                lastCount_ = &list_.back().count;
                lastKey_ = key;
                return;
            }
            entry = {key, count};
            ++distinct_;
        } else if (entry.key == key) {
            entry.count += count;
        } else {
            continue;
        }
        lastKey_ = key;
        lastCount_ = &entry.count;
        return;
    }
}

void ValueCounter::StartList() {
    listed_ = true;
    list_.reserve(kSlots * 16);
    for (const Entry& entry : slots_) {
        if (entry.count != 0) list_.push_back(entry);
    }
    std::vector<Entry>().swap(slots_);
}

FigureDistribution ValueCounter::TakeDistribution() {
    std::vector<Entry> entries;
    if (listed_) {
        entries.swap(list_);
    } else {
        for (const Entry& entry : slots_) {
            if (entry.count != 0) entries.push_back(entry);
        }
    }
    RadixSort(entries);
    std::vector<double> values;
    std::vector<std::uint64_t> counts;
    for (const Entry& entry : entries) {
        if (!counts.empty() && KeyOf(values.back()) == entry.key) {
            counts.back() += entry.count;
        } else {
            values.push_back(ValueOf(entry.key));
            counts.push_back(entry.count);
        }
    }
    *this = ValueCounter();
    return {std::move(values), std::move(counts)};
}

}  // namespace kolvane
