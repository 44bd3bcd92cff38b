#pragma once

#include "generator/Dice.h"
#include "generator/RecordFields.h"
#include "generator/RunEconomy.h"
#include "generator/World.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace kolvane::test {

// What a world gives over every outcome of its dice, each one rolled on its
// own: for each numeric field, how many outcomes give each value (by the
// value's bits, zero and negative zero as one), and how many end in a
// Deficit. Tries all of them (about thirty million runs for most worlds, a
// few seconds), so it is the measure the exact counts are held to and
// nothing else uses it.
struct BruteForceCounts {
    std::array<std::unordered_map<std::uint64_t, std::uint64_t>, kRecordFieldCount> values;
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
            ++counts.values[field][BitsOf(record.*kRecordFields[field].number)];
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
