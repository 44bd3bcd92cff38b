/*
 * Chooses the seven dice of a world's run from its trade codes and turns them into text. It reads
 * a comma list of hand-entered results and checks each one against its die, then replays those
 * results as a random source. RunDice fixes the draw order that ParseDiceResults, DiceResults and
 * ReplayRandomSource all index by.
 */
#include "generator/Dice.h"

#include "generator/MessageText.h"
#include "generator/World.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace kolvane {
namespace {}  // namespace

int Roll(RandomSource& source, DieShape die) {
    return static_cast<int>(source.Next() * die.sides) + die.offset;
}

std::string DieText(DieShape die) {
    std::string text = "Int(r x " + std::to_string(die.sides) + ")";
    if (die.offset != 0) text += " + " + std::to_string(die.offset);
    return text;
}

std::string DieRangeText(DieShape die) {
    return std::to_string(die.Min()) + "-" + std::to_string(die.Max());
}

// As, Ba or Po gives the six-sided die from 0; otherwise the twelve-sided die from 0.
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

Parsed<DiceResults> ParseDiceResults(std::string_view list, const TradeCodeSet& codes) {
    const auto items = SplitAt(list, ',');
    if (items.size() != kDrawCount) {
        return Parsed<DiceResults>::Failure(
            std::to_string(kDrawCount) +
            " results are needed, one per draw in order (Resources, Infrastructure, Culture, demand, "
            "trade factor, starport development, interstellar demand); " +
            Quoted(list) + " has " + std::to_string(items.size()));
    }
    const auto dice = RunDice(codes);
    // The dice for an empty code set; where one differs from this world's die, the codes changed
    // its range, and only then does the message name them.
    const auto plainDice = RunDice(TradeCodeSet{});
    DiceResults results{};
    for (std::size_t i = 0; i < kDrawCount; ++i) {
        const std::string draw(kDrawNames[i]);
        const auto value = ParseWholeNumber<int>(items[i]);
        if (!value) {
            return Parsed<DiceResults>::Failure("the " + draw + " die " + Quoted(items[i]) + " is not a whole number");
        }
        // Min and Max are both allowed values.
        if (*value < dice[i].Min() || *value > dice[i].Max()) {
            std::string message =
                "the " + draw + " die " + Quoted(items[i]) + " is not in its range " + DieRangeText(dice[i]);
            // Some codes change a die; say which ones the range depends on.
            if (dice[i] != plainDice[i]) message += " (with trade codes " + TradeCodesText(codes) + ")";
            return Parsed<DiceResults>::Failure(message);
        }
        results[i] = *value;
    }
    return results;
}

ReplayRandomSource::ReplayRandomSource(const DiceResults& results, const std::array<DieShape, kDrawCount>& dice) {
    for (std::size_t i = 0; i < kDrawCount; ++i) {
        // Rejects any result outside its die before it is stored. values_ holds, for each draw in
        // order, what DrawFor gives for that die and result.
        if (results[i] < dice[i].Min() || results[i] > dice[i].Max()) {
            throw std::out_of_range("die result outside the range of its draw");
        }
        values_[i] = DrawFor(dice[i], results[i]);
    }
}

double ReplayRandomSource::Next() {
    // Hands the stored values out in draw order; asking for an eighth throws.
    if (next_ >= kDrawCount) throw std::logic_error("a run drew more than seven dice");
    return values_[next_++];
}

}  // namespace kolvane
