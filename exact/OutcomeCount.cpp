#include "exact/OutcomeCount.h"

#include "exact/StateTable.h"
#include "generator/Dice.h"
#include "generator/RandomSource.h"
#include "generator/RunSteps.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace kolvane {
namespace {

constexpr std::size_t kMostDrawsOfAStep = 3;

// The dice of one step, each yielding the result chosen for it.
class ChosenDice final : public RandomSource {
public:
    void Choose(std::size_t draw, double value) { values_[draw] = value; }
    void Reseed() override { next_ = 0; }
    double Next() override {
        if (next_ >= kMostDrawsOfAStep) throw std::logic_error("a step drew more dice than it says");
        return values_[next_++];
    }
    std::size_t Drawn() const { return next_; }

private:
    std::array<double, kMostDrawsOfAStep> values_{};
    std::size_t next_ = 0;
};

// Every combination of results of a step's dice, each as the r its die
// reads as that result, the step's first die changing slowest.
std::vector<std::array<double, kMostDrawsOfAStep>> Combinations(std::span<const DieShape> dice) {
    std::vector<std::array<double, kMostDrawsOfAStep>> combinations(1);
    for (std::size_t draw = 0; draw < dice.size(); ++draw) {
        std::vector<std::array<double, kMostDrawsOfAStep>> longer;
        for (const auto& start : combinations) {
            for (int result = dice[draw].Min(); result <= dice[draw].Max(); ++result) {
                longer.push_back(start);
                longer.back()[draw] = DrawFor(dice[draw], result);
            }
        }
        combinations = std::move(longer);
    }
    return combinations;
}

// A field of the record set back to what a fresh record holds.
void ResetField(EconomyRecord& record, std::size_t index) {
    static const EconomyRecord kFresh;
    const RecordField& field = kRecordFields[index];
    if (field.number) {
        record.*field.number = kFresh.*field.number;
    } else if (field.digit) {
        record.*field.digit = kFresh.*field.digit;
    } else {
        (record.*field.text).clear();
    }
}

// Which steps the asked fields need: those that write one of them, and
// those that write what a needed later step reads.
std::array<bool, kRunSteps.size()> NeededSteps(FieldSet wanted) {
    std::array<bool, kRunSteps.size()> needed{};
    FieldSet sought = wanted;
    for (std::size_t k = kRunSteps.size(); k-- > 0;) {
        needed[k] = !(kRunSteps[k].writes & sought).Empty();
        if (needed[k]) sought |= kRunSteps[k].reads;
    }
    return needed;
}

// The fields that the needed steps after step k read, and whether there is one.
FieldSet ReadAfter(std::size_t k, const std::array<bool, kRunSteps.size()>& needed, bool& any) {
    FieldSet reads;
    any = false;
    for (std::size_t later = k + 1; later < kRunSteps.size(); ++later) {
        if (!needed[later]) continue;
        reads |= kRunSteps[later].reads;
        any = true;
    }
    return reads;
}

}  // namespace

std::uint64_t OutcomeCount(const World& world) {
    std::uint64_t outcomes = 1;
    for (const DieShape die : RunDice(world.codes)) outcomes *= static_cast<std::uint64_t>(die.sides);
    return outcomes;
}

void CountOutcomes(const World& world, FieldSet wanted, OutcomeSink& sink, const Progress& progress) {
    const auto dice = RunDice(world.codes);
    const std::uint64_t outcomes = OutcomeCount(world);
    const auto needed = NeededSteps(wanted);
    // Progress in thousandths of each step taken.
    constexpr std::uint64_t kPerStep = 1000;
    constexpr std::size_t kStatesBetweenReports = 1024;
    const auto stepsTaken = static_cast<std::uint64_t>(std::count(needed.begin(), needed.end(), true));
    std::uint64_t stepsDone = 0;

    // Outcomes are counted over the dice drawn so far; a value written now
    // stands for as many outcomes of the dice still to come.
    StateTable states(0);
    states.Add(nullptr, 1);
    std::vector<std::size_t> stateFields;
    std::uint64_t drawnOutcomes = 1;
    std::size_t firstDraw = 0;
    ChosenDice chosen;

    for (std::size_t k = 0; k < kRunSteps.size(); ++k) {
        const RunStep& step = kRunSteps[k];
        const std::span<const DieShape> stepDice(dice.data() + firstDraw, step.draws);
        firstDraw += step.draws;
        if (!needed[k]) continue;

        const auto combinations = Combinations(stepDice);
        drawnOutcomes *= combinations.size();
        const std::uint64_t laterOutcomes = outcomes / drawnOutcomes;
        const std::vector<std::size_t> written = step.writes.Indices();
        const std::vector<std::size_t> counted = (step.writes & wanted).Indices();
        bool goesOn = false;
        const FieldSet readLater = ReadAfter(k, needed, goesOn);
        FieldSet held;
        for (const std::size_t field : stateFields) held.Add(field);
        const std::vector<std::size_t> nextFields = ((held | step.writes) & readLater).Indices();
        for (const std::size_t field : nextFields) {
            if (!kRecordFields[field].IsNumber()) throw std::logic_error("a step reads a field that is no number");
        }

        if (!counted.empty()) sink.Expect(counted, states.Size() * combinations.size());
        StateTable next(nextFields.size());
        std::vector<double> nextValues(nextFields.size());
        EconomyRecord record;
        for (std::size_t state = 0; state < states.Size(); ++state) {
            if (state % kStatesBetweenReports == 0) {
                ReportOrStop(progress, kPerStep * stepsDone + kPerStep * state / states.Size(), kPerStep * stepsTaken);
            }
            const double* values = states.Values(state);
            for (std::size_t i = 0; i < stateFields.size(); ++i)
                record.*kRecordFields[stateFields[i]].number = values[i];
            const std::uint64_t count = states.Count(state);
            for (const auto& combination : combinations) {
                // Each result starts from what a fresh record holds, as a run does.
                for (const std::size_t field : written) ResetField(record, field);
                for (std::size_t draw = 0; draw < step.draws; ++draw) chosen.Choose(draw, combination[draw]);
                chosen.Reseed();
                DiceCup cup(chosen);
                step.take(world, cup, record, nullptr);
                if (chosen.Drawn() != step.draws) throw std::logic_error("a step drew fewer dice than it says");
                if (!counted.empty()) sink.Count(record, counted, count * laterOutcomes);
                if (!goesOn) continue;
                for (std::size_t i = 0; i < nextFields.size(); ++i) {
                    nextValues[i] = record.*kRecordFields[nextFields[i]].number;
                }
                next.Add(nextValues.data(), count);
            }
        }
        ++stepsDone;
        if (!goesOn) break;
        states = std::move(next);
        stateFields = nextFields;
    }
}

}  // namespace kolvane
