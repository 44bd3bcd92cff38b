#pragma once

#include "generator/Dice.h"
#include "generator/RecordFields.h"
#include "generator/RunEconomy.h"
#include "generator/World.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kolvane::test {

// How often each value's bits came up, in a flat table of its own (a value
// of all ones never does): the tests' tally, kept apart from the counters
// under test.
class BitsTally {
public:
    void Add(std::uint64_t bits) {
        if (slots_.empty()) Resize(64);
        for (std::size_t slot = Home(bits);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot].bits == bits) {
                ++slots_[slot].count;
                return;
            }
            if (slots_[slot].bits == kFree) {
                slots_[slot] = {bits, 1};
                if (++size_ * 2 > slots_.size()) Resize(slots_.size() * 2);
                return;
            }
        }
    }
    std::size_t size() const { return size_; }
    // How often the bits came up, 0 for never.
    std::uint64_t CountOf(std::uint64_t bits) const {
        for (std::size_t slot = Home(bits);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot].bits == bits) return slots_[slot].count;
            if (slots_[slot].bits == kFree) return 0;
        }
    }
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.bits != kFree) visit(slot.bits, slot.count);
        }
    }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t bits = kFree;
        std::uint64_t count = 0;
    };
    // The top bits of a multiplicative hash, which every bit of the value reaches.
    std::size_t Home(std::uint64_t bits) const {
        return static_cast<std::size_t>((bits * 0x9e3779b97f4a7c15ULL) >> shift_);
    }
    void Resize(std::size_t slots) {
        std::vector<Slot> old(slots, Slot{});
        old.swap(slots_);
        shift_ = 64 - std::countr_zero(slots);
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.bits == kFree) continue;
            std::size_t at = Home(slot.bits);
            while (slots_[at].bits != kFree) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
            ++size_;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

// What a world gives over every outcome of its dice, each one rolled on its
// own: for each numeric field, how many outcomes give each value (by the
// value's bits, zero and negative zero as one), and how many end in a
// Deficit. Tries all of them (about thirty million runs for most worlds,
// some seconds), so it is the measure the exact counts are held to and
// nothing else uses it.
struct BruteForceCounts {
    std::array<BitsTally, kRecordFieldCount> values;
    std::uint64_t outcomes = 0;
    std::uint64_t deficits = 0;
};

inline std::uint64_t BitsOf(double value) {
    if (value == 0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline BruteForceCounts CountEveryOutcome(const World& world) {
    BruteForceCounts counts;
    const auto dice = RunDice(world.codes);
    DiceResults results{};
    // Each die from its lowest result to its highest, the last die fastest,
    // like the digits of a counter.
    for (std::size_t i = 0; i < kDrawCount; ++i) results[i] = dice[i].Min();
    while (true) {
        ReplayRandomSource source(results, dice);
        const EconomyRecord record = RunEconomy(world, source).record;
        ++counts.outcomes;
        if (record.TradeBalanceLabel == kDeficitLabel) ++counts.deficits;
        for (const std::size_t field : kNumericFields)
            counts.values[field].Add(BitsOf(record.*kRecordFields[field].number));
        std::size_t draw = kDrawCount;
        while (draw > 0 && results[draw - 1] == dice[draw - 1].Max()) {
            results[draw - 1] = dice[draw - 1].Min();
            --draw;
        }
        if (draw == 0) break;
        ++results[draw - 1];
    }
    return counts;
}

}  // namespace kolvane::test
