/*
 * Counts how many outcomes reach each value of a figure, keyed by the value's OrderKey: first in a
 * linear-probing hash table, and then, once kMostHashed distinct values are held and another
 * arrives, in plain unsorted lists. Add's shortcut for a value that repeats the last one goes
 * through lastCount_, so GrowSlots, StartList and a listing Expect each reset that pointer when
 * they move or free what it points into. TakeCounts hands the entries over unsorted and leaves the
 * counter empty. InOrder sorts entries by a two-level radix of the key and merges those of equal
 * key.
 */
#include "exact/ValueCounter.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kolvane {
namespace {

// The hash table starts small, as most figures take a few dozen values, and
// doubles while it is more than half full, up to twice the values it keeps.
constexpr std::size_t kFirstSlots = 64;
// 2 × 2048 = 4096 slots: with 2048 values held the table is exactly half full, so the value that
// starts the list still finds a free slot.
constexpr std::size_t kMostSlots = 2 * ValueCounter::kMostHashed;

// The slot count must be a power of two, since the top log2(slots) bits of the multiplied key pick
// the slot: 64 slots take the top 6 bits, giving 0 to 63.
std::size_t Home(std::uint64_t key, std::size_t slots) {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - std::countr_zero(slots)));
}

struct Entry {
    std::uint64_t key;
    std::uint64_t count;
};

// Sorts a run of entries by key within the bits below `topBits`, a byte at
// a time from the lowest; a byte that is the same in every key is passed over.
void SortLowBytes(Entry* begin, Entry* end, Entry* spare, int topBits) {
    const auto size = static_cast<std::size_t>(end - begin);
    if (size < 64) {
        std::sort(begin, end, [](const Entry& a, const Entry& b) { return a.key < b.key; });
        return;
    }
    // With 16 top bits already sorted, 48 bits remain, so there are at most 6 byte passes.
    const int bytes = (64 - topBits + 7) / 8;
    Entry* from = begin;
    Entry* to = spare;
    for (int byte = 0; byte < bytes; ++byte) {
        std::array<std::size_t, 256> starts{};
        for (const Entry* entry = from; entry != from + size; ++entry) ++starts[(entry->key >> (8 * byte)) & 0xff];
        // A byte whose bucket holds every entry would only copy the run in the same order.
        if (std::find(starts.begin(), starts.end(), size) != starts.end()) continue;
        // The running sum turns each byte's count into the first place of its bucket.
        std::size_t next = 0;
        for (std::size_t& at : starts) {
            const std::size_t count = at;
            at = next;
            next += count;
        }
        for (const Entry* entry = from; entry != from + size; ++entry)
            to[starts[(entry->key >> (8 * byte)) & 0xff]++] = *entry;
        // The next pass reads what this pass wrote, so the two buffers trade roles.
        std::swap(from, to);
    }
    // After an odd number of passes the sorted run sits in the spare buffer.
    if (from != begin) std::copy(from, from + size, begin);
}

// Sorts entries by key: split once by the keys' top 16 bits, each part then
// sorted on its own while it fits in the cache, which costs far less than
// passes over the whole list (a product of several dice counts two million
// entries).
void RadixSort(std::vector<Entry>& entries) {
    constexpr int kTopBits = 16;
    constexpr std::size_t kParts = std::size_t{1} << kTopBits;
    std::vector<std::size_t> starts(kParts + 1, 0);
    // Each part is counted one place up, so the running sum below leaves starts[part] at the
    // part's first place and starts[kParts] at the total.
    for (const Entry& entry : entries) ++starts[(entry.key >> (64 - kTopBits)) + 1];
    for (std::size_t part = 1; part <= kParts; ++part) starts[part] += starts[part - 1];
    std::vector<Entry> sorted(entries.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Entry& entry : entries) sorted[next[entry.key >> (64 - kTopBits)]++] = entry;
    std::vector<Entry> spare;
    for (std::size_t part = 0; part < kParts; ++part) {
        const std::size_t size = starts[part + 1] - starts[part];
        if (size < 2) continue;
        // The spare buffer only grows and is shared by every part.
        if (spare.size() < size) spare.resize(size);
        SortLowBytes(sorted.data() + starts[part], sorted.data() + starts[part + 1], spare.data(), kTopBits);
    }
    entries.swap(sorted);
}

}  // namespace

void ValueCounter::Expect(std::size_t more) {
    if (listed_) {
        // Reserving may move the counts, so the shortcut pointer is taken again from the last
        // entry.
        values_.reserve(values_.size() + more);
        counts_.reserve(counts_.size() + more);
        lastCount_ = counts_.empty() ? nullptr : &counts_.back();
    } else {
        // Kept until StartList, which makes room for it once the list takes over.
        expected_ = more;
    }
}

void ValueCounter::AddKey(std::uint64_t key, double value, std::uint64_t count) {
    // A count of zero would read as a free slot.
    if (count == 0) return;
    if (slots_.empty()) slots_.assign(kFirstSlots, Slot{0, 0, 0});
    // The table grows before the probe, so it stays at most half full and the probe always ends at
    // a free slot.
    if (2 * distinct_ >= slots_.size() && slots_.size() < kMostSlots) GrowSlots();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Home(key, slots_.size());; slot = (slot + 1) & mask) {
        Slot& taken = slots_[slot];
        if (taken.count == 0) {
            // This is value 2049: the table moves into the list and this value is added there, Add
            // taking its listed path because StartList cleared lastCount_.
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
        // The slot is remembered for Add's shortcut; the pointer holds until the next GrowSlots.
        lastKey_ = key;
        lastCount_ = &taken.count;
        return;
    }
}

void ValueCounter::GrowSlots() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0, 0});
    // The old slots are read back into a table twice as large; the pointer into them dangles
    // afterwards.
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& taken : old) {
        if (taken.count == 0) continue;
        std::size_t slot = Home(taken.key, slots_.size());
        while (slots_[slot].count != 0) slot = (slot + 1) & mask;
        slots_[slot] = taken;
    }
    lastCount_ = nullptr;
}

void ValueCounter::StartList() {
    listed_ = true;
    values_.reserve(distinct_ + expected_);
    counts_.reserve(distinct_ + expected_);
    // Entries are listed in slot order, not value order.
    for (const Slot& slot : slots_) {
        if (slot.count == 0) continue;
        values_.push_back(slot.value);
        counts_.push_back(slot.count);
    }
    // Swapping with an empty vector frees the table's memory.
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
    // This sums the extremes of every entry not yet summed, which is all of them when the counter
    // never listed.
    FindInListed();
    FigureCounts counts(std::move(values_), std::move(counts_), extremes_);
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
        // After the sort, equal keys are adjacent; a listing counter can hold one value in several
        // entries, so their counts are merged here.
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
