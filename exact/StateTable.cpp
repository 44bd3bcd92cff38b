#include "exact/StateTable.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kolvane {
namespace {

constexpr std::size_t kFirstSlots = 256;
constexpr std::size_t kFirstStates = 64;

// Zero and negative zero read alike: adding zero makes negative zero
// positive and leaves every other value as it is, without a branch.
std::uint64_t BitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value + 0.0);
}

// Calls `call` with the width as a constant of the program for the widths
// a count's states have, so that its loops over a state's values unroll;
// with 0 for any other width.
template <typename Call>
[[gnu::always_inline]] inline decltype(auto) ByWidth(std::size_t width, Call&& call) {
    switch (width) {
        case 1:
            return call(std::integral_constant<std::size_t, 1>{});
        case 2:
            return call(std::integral_constant<std::size_t, 2>{});
        case 3:
            return call(std::integral_constant<std::size_t, 3>{});
        case 4:
            return call(std::integral_constant<std::size_t, 4>{});
        case 5:
            return call(std::integral_constant<std::size_t, 5>{});
        default:
            return call(std::integral_constant<std::size_t, 0>{});
    }
}

}  // namespace

StateTable::StateTable(std::size_t width) : width_(width) {
    slots_.assign(kFirstSlots, 0);
    shift_ = 64 - std::countr_zero(kFirstSlots);
}

// Calls `each` with every place of a state's values: for a width known
// when the program is built, written out one after another.
template <std::size_t Width, typename Each>
void StateTable::ForEachValue(Each each) const {
    if constexpr (Width == 0) {
        for (std::size_t i = 0; i < width_; ++i) each(i);
    } else {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (each(I), ...);
        }
        (std::make_index_sequence<Width>{});
    }
}

template <std::size_t Width>
std::uint64_t StateTable::HashOfWidth(const double* values) const {
    std::uint64_t hash = 0x243f6a8885a308d3ULL;
    ForEachValue<Width>([&](std::size_t i) {
        hash = (hash ^ BitsOf(values[i])) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    });
    return hash * 0xbf58476d1ce4e5b9ULL;
}

template <std::size_t Width>
bool StateTable::SameOfWidth(const double* held, const double* values) const {
    bool same = true;
    ForEachValue<Width>([&](std::size_t i) { same = same && BitsOf(held[i]) == BitsOf(values[i]); });
    return same;
}

void StateTable::RoomFor(std::size_t states) {
    if (states <= capacity_) return;
    std::unique_ptr<double[]> values(new double[states * width_]);
    std::unique_ptr<std::uint64_t[]> counts(new std::uint64_t[states]);
    std::copy_n(values_.get(), size_ * width_, values.get());
    std::copy_n(counts_.get(), size_, counts.get());
    values_ = std::move(values);
    counts_ = std::move(counts);
    capacity_ = states;
}

template <std::size_t Width>
void StateTable::AppendOfWidth(const double* values, std::uint64_t count) {
    if (size_ == capacity_) [[unlikely]] {
        RoomFor(std::max(kFirstStates, 2 * capacity_));
    }
    double* to = values_.get() + size_ * width_;
    ForEachValue<Width>([&](std::size_t i) { to[i] = values[i]; });
    counts_[size_++] = count;
}

void StateTable::Append(const double* values, std::uint64_t count) {
    ByWidth(width_, [&](auto width) { AppendOfWidth<width()>(values, count); });
}

void StateTable::AddNew(const double* values, std::uint64_t count) {
    searchable_ = false;
    Append(values, count);
}

template <std::size_t Width>
std::size_t StateTable::AddOfWidth(const double* values, std::uint64_t count) {
    const std::uint64_t hash = HashOfWidth<Width>(values);
    // Each slot keeps the state's number plus one below the hash's low half,
    // so that a slot of another state is passed over without reading its values.
    const std::uint64_t tag = hash << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash >> shift_);; slot = (slot + 1) & mask) {
        const std::uint64_t taken = slots_[slot];
        if (taken == 0) {
            if (size_ >= UINT32_MAX) throw std::length_error("too many distinct states");
            AppendOfWidth<Width>(values, count);
            slots_[slot] = tag | size_;
            if (size_ * 2 > slots_.size()) Grow();
            return size_ - 1;
        }
        if ((taken & ~std::uint64_t{UINT32_MAX}) != tag) continue;
        const std::size_t state = static_cast<std::size_t>(taken & UINT32_MAX) - 1;
        if (SameOfWidth<Width>(Values(state), values)) {
            counts_[state] += count;
            return state;
        }
    }
}

std::size_t StateTable::Add(const double* values, std::uint64_t count) {
    if (!searchable_) throw std::logic_error("states added without a search cannot be searched");
    last_ = ByWidth(width_, [&](auto width) { return AddOfWidth<width()>(values, count); });
    return last_;
}

std::size_t StateTable::AddInRun(const double* values, std::uint64_t count) {
    const bool same = size_ > 0 && searchable_ &&
                      ByWidth(width_, [&](auto width) { return SameOfWidth<width()>(Values(last_), values); });
    if (!same) return Add(values, count);
    counts_[last_] += count;
    return last_;
}

void StateTable::Reserve(std::size_t states, bool searched) {
    RoomFor(states);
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
    for (std::size_t state = 0; state < size_; ++state) {
        const std::uint64_t hash = HashOfWidth<0>(Values(state));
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
