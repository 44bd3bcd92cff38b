#include "exact/ValueCounter.h"

#include <algorithm>
#include <array>

namespace kolvane {
namespace {

constexpr std::size_t kSlots = 2 * ValueCounter::kMostHashed;
constexpr int kSlotBits = 12;
static_assert(std::size_t{1} << kSlotBits == kSlots);

std::size_t Home(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - kSlotBits));
}

struct Entry {
    std::uint64_t key;
    std::uint64_t count;
};

// Sorts entries by key, a byte at a time from the lowest, the counts of
// every byte taken in one pass; a byte that is the same in every key (a
// double's sign and most of its exponent are) is passed over.
void RadixSort(std::vector<Entry>& entries) {
    constexpr std::size_t kBytes = sizeof(std::uint64_t);
    std::array<std::array<std::size_t, 256>, kBytes> starts{};
    for (const Entry& entry : entries) {
        for (std::size_t byte = 0; byte < kBytes; ++byte) ++starts[byte][(entry.key >> (8 * byte)) & 0xff];
    }
    std::vector<Entry> other(entries.size());
    for (std::size_t byte = 0; byte < kBytes; ++byte) {
        auto& start = starts[byte];
        if (std::find(start.begin(), start.end(), entries.size()) != start.end()) continue;
        std::size_t next = 0;
        for (std::size_t& at : start) {
            const std::size_t size = at;
            at = next;
            next += size;
        }
        for (const Entry& entry : entries) other[start[(entry.key >> (8 * byte)) & 0xff]++] = entry;
        entries.swap(other);
    }
}

}  // namespace

void ValueCounter::Expect(std::size_t more) {
    if (listed_) {
        values_.reserve(values_.size() + more);
        counts_.reserve(counts_.size() + more);
        lastCount_ = counts_.empty() ? nullptr : &counts_.back();
    } else {
        expected_ = more;
    }
}

void ValueCounter::AddKey(std::uint64_t key, double value, std::uint64_t count) {
    if (count == 0) return;
    if (slots_.empty()) slots_.assign(kSlots, Slot{0, 0, 0});
    for (std::size_t slot = Home(key);; slot = (slot + 1) & (kSlots - 1)) {
        Slot& taken = slots_[slot];
        if (taken.count == 0) {
            if (distinct_ == kMostHashed) {
                StartList();
                Add(value, count);
                return;
            }
            taken = {key, value, count};
            ++distinct_;
        } else if (taken.key == key) {
            taken.count += count;
        } else {
            continue;
        }
        lastKey_ = key;
        lastCount_ = &taken.count;
        return;
    }
}

void ValueCounter::StartList() {
    listed_ = true;
    values_.reserve(distinct_ + expected_);
    counts_.reserve(distinct_ + expected_);
    for (const Slot& slot : slots_) {
        if (slot.count == 0) continue;
        values_.push_back(slot.value);
        counts_.push_back(slot.count);
    }
    std::vector<Slot>().swap(slots_);
    lastCount_ = nullptr;
}

FigureCounts ValueCounter::TakeCounts() {
    if (!listed_) {
        for (const Slot& slot : slots_) {
            if (slot.count == 0) continue;
            values_.push_back(slot.value);
            counts_.push_back(slot.count);
        }
    }
    FigureCounts counts(std::move(values_), std::move(counts_));
    *this = ValueCounter();
    return counts;
}

FigureDistribution ValueCounter::TakeDistribution() {
    return InOrder(TakeCounts());
}

FigureDistribution InOrder(const FigureCounts& counted) {
    std::vector<Entry> entries(counted.Values().size());
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {OrderKey(counted.Values()[i]), counted.Counts()[i]};
    RadixSort(entries);
    std::vector<double> values;
    std::vector<std::uint64_t> counts;
    for (const Entry& entry : entries) {
        if (!counts.empty() && OrderKey(values.back()) == entry.key) {
            counts.back() += entry.count;
        } else {
            values.push_back(ValueOfOrderKey(entry.key));
            counts.push_back(entry.count);
        }
    }
    return {std::move(values), std::move(counts)};
}

}  // namespace kolvane
