#pragma once

#include "exact/FigureCounts.h"
#include "exact/FigureDistribution.h"
#include "exact/OrderKey.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// Counts of the values one figure takes, as a count of outcomes reaches
// them. A figure with few values (a die's, a table's) keeps each once in a
// small hash table that stays in the cache; one that takes more (the
// products of several dice take a million) has its values listed as they
// come, which costs far less than a hash table too large for the cache, and
// sorted only if a list in order is asked for. Zero and negative zero count
// as one value.
class ValueCounter {
public:
    void Add(double value, std::uint64_t count) {
        const std::uint64_t key = OrderKey(value);
        // Outcomes in a row often share a value (a tax base, a factor).
        if (key == lastKey_ && lastCount_ != nullptr) {
            *lastCount_ += count;
            return;
        }
        if (listed_) {
            // Every entry before this one is complete: it is summed up while
            // it is still in the cache.
            FindInListed();
            values_.push_back(value);
            counts_.push_back(count);
            lastCount_ = &counts_.back();
            lastKey_ = key;
            return;
        }
        AddKey(key, value, count);
    }

    // Up to this many more values are coming: a listing counter makes room
    // for them at once rather than as they come.
    void Expect(std::size_t more);

    // The values with their counts as they were counted, unsorted; leaves the
    // counter empty.
    FigureCounts TakeCounts();
    // The values in ascending order with their counts; leaves the counter empty.
    FigureDistribution TakeDistribution();

    // Up to this many distinct values are kept in the hash table.
    static constexpr std::size_t kMostHashed = 2048;

private:
    struct Slot {
        std::uint64_t key;  // the value's OrderKey
        double value;
        std::uint64_t count;  // 0 for a free slot: no value is ever added with none
    };

    void AddKey(std::uint64_t key, double value, std::uint64_t count);
    void GrowSlots();
    void StartList();
    void FindInListed() {
        for (; found_ < values_.size(); ++found_) extremes_.Add(values_[found_], counts_[found_]);
    }

    std::vector<Slot> slots_;
    std::size_t distinct_ = 0;
    bool listed_ = false;
    std::size_t expected_ = 0;
    std::vector<double> values_;
    std::vector<std::uint64_t> counts_;
    std::uint64_t lastKey_ = 0;
    std::uint64_t* lastCount_ = nullptr;
    // What FigureCounts needs of the entries listed before found_.
    FigureCounts::Extremes extremes_;
    std::size_t found_ = 0;
};

// Counts as a list in ascending order, each value once: sorted by a radix
// of the values' OrderKey, the counts of a value in several entries added up.
FigureDistribution InOrder(const FigureCounts& counted);

}  // namespace kolvane
