#include "Dice.h"

#include <stdexcept>

namespace kolvane {

int Roll(RandomSource& source, DieShape die) {
    return static_cast<int>(source.Next() * die.sides) + die.offset;
}

DieShape ResourcesDie(const TradeCodeSet& codes) {
    const bool poor = codes.Has(TradeCode::As) || codes.Has(TradeCode::Ba) || codes.Has(TradeCode::Po);
    return poor ? kD6From0 : kD12From0;
}

DieShape InfrastructureDie(const TradeCodeSet& codes) {
    return codes.Has(TradeCode::Ba) ? kD6From1 : kD12From0;
}

DieShape CultureDie(const TradeCodeSet& codes) {
    return codes.Has(TradeCode::Ba) ? kD6From1 : kD12From2;
}

std::array<DieShape, kDrawCount> RunDice(const TradeCodeSet& codes) {
    return {ResourcesDie(codes), InfrastructureDie(codes), CultureDie(codes),     kDemandDie,
            kTradeFactorDie,     kStarportDevelopmentDie,  kInterstellarDemandDie};
}

ReplayRandomSource::ReplayRandomSource(const DiceResults& results, const std::array<DieShape, kDrawCount>& dice) {
    for (std::size_t i = 0; i < kDrawCount; ++i) {
        if (results[i] < dice[i].Min() || results[i] > dice[i].Max()) {
            throw std::out_of_range("die result outside the range of its draw");
        }
        values_[i] = (results[i] - dice[i].offset + 0.5) / dice[i].sides;
    }
}

double ReplayRandomSource::Next() {
    if (next_ >= kDrawCount) throw std::logic_error("a run drew more than seven dice");
    return values_[next_++];
}

}  // namespace kolvane
