#pragma once

#include "generator/Parsed.h"
#include "generator/RandomSource.h"
#include "generator/TradeCodes.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kolvane {

// A die drawn as Int(r * sides) + offset.
struct DieShape {
    int sides = 1;
    int offset = 0;
    constexpr int Min() const { return offset; }
    constexpr int Max() const { return sides - 1 + offset; }
    friend constexpr bool operator==(DieShape, DieShape) = default;
};

inline constexpr DieShape kD12From0{12, 0};
inline constexpr DieShape kD6From0{6, 0};
inline constexpr DieShape kD6From1{6, 1};
inline constexpr DieShape kD12From2{12, 2};  // 2-13, a flat spread of twelve values
inline constexpr DieShape kD10From1{10, 1};

int Roll(RandomSource& source, DieShape die);

// The r that Roll reads as the given result: the middle of the result's
// bucket, (result - offset + 0.5) / sides, which Int(r * sides) maps back to
// the result exactly. How known dice are replayed.
constexpr double DrawFor(DieShape die, int result) {
    return (result - die.offset + 0.5) / die.sides;
}

// "Int(r x 12) + 2" and "2-13".
std::string DieText(DieShape die);
std::string DieRangeText(DieShape die);

// The seven draws of a run, in draw order.
inline constexpr std::size_t kDrawCount = 7;
enum class Draw { Resources, Infrastructure, Culture, Demand, TradeFactor, StarportDevelopment, InterstellarDemand };
inline constexpr std::array<std::string_view, kDrawCount> kDrawNames = {
    "Resources", "Infrastructure", "Culture", "demand", "trade factor", "starport development", "interstellar demand"};

// As, Ba and Po roll Resources on 0-5; Ba rolls Infrastructure and Culture on
// a d6 that a small table then maps.
DieShape ResourcesDie(const TradeCodeSet& codes);
DieShape InfrastructureDie(const TradeCodeSet& codes);
DieShape CultureDie(const TradeCodeSet& codes);
inline constexpr DieShape kDemandDie = kD12From2;
inline constexpr DieShape kTradeFactorDie = kD12From2;
inline constexpr DieShape kStarportDevelopmentDie = kD10From1;
inline constexpr DieShape kInterstellarDemandDie = kD12From2;

// The die behind each of the seven draws, given the ticked codes.
std::array<DieShape, kDrawCount> RunDice(const TradeCodeSet& codes);

using DiceResults = std::array<int, kDrawCount>;

// The run's draws: each rolls its die on the source and keeps the result
// under the draw's name, so a run can tell which dice it rolled.
class DiceCup {
public:
    explicit DiceCup(RandomSource& source) : source_(source) {}
    int Roll(Draw draw, DieShape die) {
        const int result = kolvane::Roll(source_, die);
        results_[static_cast<std::size_t>(draw)] = result;
        return result;
    }
    const DiceResults& Results() const { return results_; }

private:
    RandomSource& source_;
    DiceResults results_{};
};

// The dice results' text form: seven whole numbers in draw order, separated
// by commas ("10,10,4,8,7,1,7"), each within the range its draw has given
// the ticked codes.
Parsed<DiceResults> ParseDiceResults(std::string_view list, const TradeCodeSet& codes);

// Replays known dice: for each result it returns the r DrawFor gives.
// Reseed rewinds to the first die, so every run replays the same seven
// results.
class ReplayRandomSource final : public RandomSource {
public:
    ReplayRandomSource(const DiceResults& results, const std::array<DieShape, kDrawCount>& dice);
    void Reseed() override { next_ = 0; }
    double Next() override;

private:
    std::array<double, kDrawCount> values_{};
    std::size_t next_ = 0;
};

}  // namespace kolvane
