#pragma once

#include "exact/FigureDistribution.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// Counts of the values one figure takes, as a count of outcomes reaches
// them. A figure with few values (a die's, a table's) keeps each once in a
// small hash table that stays in the cache; one that takes more (the
// products of several dice take a million) has its values listed as they
// come and sorted once at the end, which costs far less than a hash table
// too large for the cache. Zero and negative zero count as one value.
class ValueCounter {
public:
    void Add(double value, std::uint64_t count) {
        const std::uint64_t key = KeyOf(value);
        // Outcomes in a row often share a value (a tax base, a factor).
        if (key == lastKey_ && count_ > 0) {
            *lastCount_ += count;
            return;
        }
        if (listed_) {
            list_.push_back({key, count});
            lastCount_ = &list_.back().count;
            lastKey_ = key;
            return;
        }
        AddKey(key, count);
    }

    // The values in ascending order with their counts; leaves the counter empty.
    FigureDistribution TakeDistribution();

    // Up to this many distinct values are kept in the hash table.
    static constexpr std::size_t kMostHashed = 2048;

private:
    struct Entry {
        std::uint64_t key;  // the value's bits, in an order that sorts as the values do
        std::uint64_t count;
    };

    static std::uint64_t KeyOf(double value);
    void AddKey(std::uint64_t key, std::uint64_t count);
    void StartList();

    // Slots of the hash table; a count of 0 marks a free one, as no value is
    // ever added with none.
    std::vector<Entry> slots_;
    std::size_t distinct_ = 0;
    bool listed_ = false;
    std::vector<Entry> list_;
    std::uint64_t lastKey_ = 0;
    std::uint64_t* lastCount_ = nullptr;
    std::uint64_t count_ = 0;  // nonzero once a value came
};

}  // namespace kolvane
