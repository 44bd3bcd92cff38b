#pragma once

#include "RandomSource.h"
#include "TradeCodes.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kolvane {

// A die drawn as Int(r * sides) + offset.
struct DieShape {
    int sides;
    int offset;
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

// Replays known dice: for each result it returns the r in the middle of that
// result's bucket, (result - offset + 0.5) / sides, which Int(r * sides)
// maps back to the result exactly. Reseed rewinds to the first die, so every
// run replays the same seven results.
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
