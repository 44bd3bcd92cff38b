#include "exact/StateTable.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace kolvane {
namespace {

constexpr std::size_t kFirstSlots = 256;

std::uint64_t BitsOf(double value) {
    if (value == 0) value = 0.0;  // zero and negative zero read alike
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

StateTable::StateTable(std::size_t width) : width_(width) {
    slots_.assign(kFirstSlots, 0);
    shift_ = 64 - std::countr_zero(kFirstSlots);
}

std::uint64_t StateTable::Hash(const double* values) const {
    std::uint64_t hash = 0x243f6a8885a308d3ULL;
    for (std::size_t i = 0; i < width_; ++i) {
        hash = (hash ^ BitsOf(values[i])) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    }
    return hash * 0xbf58476d1ce4e5b9ULL;
}

void StateTable::Append(const double* values, std::uint64_t count) {
    for (std::size_t i = 0; i < width_; ++i) values_.push_back(values[i]);
    counts_.push_back(count);
}

void StateTable::AddNew(const double* values, std::uint64_t count) {
    searchable_ = false;
    Append(values, count);
}

std::size_t StateTable::Add(const double* values, std::uint64_t count) {
    if (!searchable_) throw std::logic_error("states added without a search cannot be searched");
    const std::uint64_t hash = Hash(values);
    // Each slot keeps the state's number plus one below the hash's low half,
    // so that a slot of another state is passed over without reading its values.
    const std::uint64_t tag = hash << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash >> shift_);; slot = (slot + 1) & mask) {
        const std::uint64_t taken = slots_[slot];
        if (taken == 0) {
            if (counts_.size() >= UINT32_MAX) throw std::length_error("too many distinct states");
            Append(values, count);
            slots_[slot] = tag | counts_.size();
            if (counts_.size() * 2 > slots_.size()) Grow();
            return counts_.size() - 1;
        }
        if ((taken & ~std::uint64_t{UINT32_MAX}) != tag) continue;
        const std::size_t state = static_cast<std::size_t>(taken & UINT32_MAX) - 1;
        const double* held = Values(state);
        bool same = true;
        for (std::size_t i = 0; i < width_ && same; ++i) same = BitsOf(held[i]) == BitsOf(values[i]);
        if (same) {
            counts_[state] += count;
            return state;
        }
    }
}

void StateTable::Reserve(std::size_t states, bool searched) {
    values_.reserve(states * width_);
    counts_.reserve(states);
    if (!searchable_ || !searched) return;
    // At most half full once they are all in.
    std::size_t slots = slots_.size();
    while (slots < 2 * states) slots *= 2;
    if (slots > slots_.size()) {
        slots_.assign(slots, 0);
        shift_ = 64 - std::countr_zero(slots);
        Rehash();
    }
}

void StateTable::Rehash() {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t state = 0; state < counts_.size(); ++state) {
        const std::uint64_t hash = Hash(Values(state));
        std::size_t slot = static_cast<std::size_t>(hash >> shift_);
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = (hash << 32) | (state + 1);
    }
}

void StateTable::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    shift_ = 64 - std::countr_zero(slots_.size());
    Rehash();
}

}  // namespace kolvane
