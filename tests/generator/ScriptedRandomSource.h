#pragma once

#include "generator/Dice.h"
#include "generator/RandomSource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kolvane::test {

// The r that a die reads as the given result. The middle of the result's
// bucket keeps rounding in r * sides from tipping it into a neighbour.
inline double ValueFor(DieShape die, int result) {
    return (result - die.offset + 0.5) / die.sides;
}

struct ScriptedDie {
    DieShape die;
    int result;
};

inline std::vector<double> DiceValues(std::initializer_list<ScriptedDie> dice) {
    std::vector<double> values;
    for (const auto& [die, result] : dice) values.push_back(ValueFor(die, result));
    return values;
}

// Hands out a fixed list of r values in order and logs every call, so a test
// sees how many numbers a rule drew and whether the reseed came first.
// Reseed does not rewind: a second run would need a fresh source.
class ScriptedRandomSource final : public RandomSource {
public:
    enum class Call { Reseed, Next };

    explicit ScriptedRandomSource(std::vector<double> values) : values_(std::move(values)) {}

    void Reseed() override { calls_.push_back(Call::Reseed); }

    double Next() override {
        calls_.push_back(Call::Next);
        if (next_ >= values_.size()) {
            ADD_FAILURE() << "a rule drew more than the " << values_.size() << " scripted numbers";
            return 0.0;
        }
        return values_[next_++];
    }

    const std::vector<Call>& Calls() const { return calls_; }

    std::size_t Draws() const {
        std::size_t draws = 0;
        for (Call call : calls_) draws += call == Call::Next ? 1 : 0;
        return draws;
    }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
    std::vector<Call> calls_;
};

}  // namespace kolvane::test
