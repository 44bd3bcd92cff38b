#include "EconomicExtensions.h"

#include "Dice.h"
#include "ProfileDigit.h"

#include <bit>

namespace kolvane {
namespace {

// Keeps the bookkeeping for the optional trace out of the rules below.
class ExtensionSteps {
public:
    explicit ExtensionSteps(ExtensionTrace* trace) : trace_(trace) {}

    int Start(DieShape die, int roll, int base) {
        if (trace_) {
            trace_->die = die;
            trace_->roll = roll;
            trace_->base = base;
        }
        return base;
    }
    int StartWithoutDie(int base) {
        if (trace_) trace_->base = base;
        return base;
    }
    void Add(int& value, Addition addition) {
        value += addition.amount;
        if (trace_) trace_->additions.push_back(addition);
    }
    int Clamp(int sum) {
        const int clamped = Clamp16(sum);
        if (trace_) {
            trace_->sum = sum;
            trace_->clamped = clamped;
        }
        return clamped;
    }
    void ZeroedByPopulation() {
        if (trace_) trace_->zeroedByPopulation = true;
    }

private:
    ExtensionTrace* trace_;
};

// Each ticked code adds its modifier from the given column once.
void AddCodeModifiers(ExtensionSteps& steps, int& value, const TradeCodeSet& codes, int TradeCodeModifier::*column) {
    for (auto bits = codes.Bits(); bits != 0; bits &= bits - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(bits));
        const int amount = kTradeCodeModifiers[i].*column;
        if (amount != 0) steps.Add(value, {Addition::Source::TradeCode, static_cast<TradeCode>(i), amount});
    }
}

ExtensionTrace* Part(RunTrace* trace, ExtensionTrace RunTrace::*member) {
    return trace ? &(trace->*member) : nullptr;
}

void RecordDie(RunTrace* trace, Draw draw, int roll) {
    if (trace) trace->dice[static_cast<std::size_t>(draw)] = roll;
}

}  // namespace

void RollEconomicExtensions(const WorldProfile& profile, const TradeCodeSet& codes, RandomSource& source,
                            EconomyRecord& record, RunTrace* trace) {
    const bool barren = codes.Has(TradeCode::Ba);

    // Resources
    {
        ExtensionSteps steps(Part(trace, &RunTrace::resources));
        const DieShape die = ResourcesDie(codes);
        const int roll = Roll(source, die);
        RecordDie(trace, Draw::Resources, roll);
        int value = steps.Start(die, roll, roll);
        if (profile.TechLevelValue >= 8) {
            steps.Add(value, {Addition::Source::PlanetoidBelts, TradeCode::Ag, profile.PlanetoidBelts});
            steps.Add(value, {Addition::Source::GasGiants, TradeCode::Ag, profile.GasGiants});
        }
        AddCodeModifiers(steps, value, codes, &TradeCodeModifier::resources);
        record.Resources = steps.Clamp(value);
    }

    // Labor
    {
        ExtensionSteps steps(Part(trace, &RunTrace::labor));
        const int value = steps.StartWithoutDie(profile.PopulationValue - 1);
        record.Labor = steps.Clamp(value);
    }

    // Infrastructure
    {
        ExtensionSteps steps(Part(trace, &RunTrace::infrastructure));
        const DieShape die = InfrastructureDie(codes);
        const int roll = Roll(source, die);
        RecordDie(trace, Draw::Infrastructure, roll);
        int value = steps.Start(die, roll, barren ? kBarrenInfrastructure.at(roll) : roll);
        AddCodeModifiers(steps, value, codes, &TradeCodeModifier::infrastructure);
        record.Infrastructure = steps.Clamp(value);
    }

    // Culture
    {
        ExtensionSteps steps(Part(trace, &RunTrace::culture));
        const DieShape die = CultureDie(codes);
        const int roll = Roll(source, die);
        RecordDie(trace, Draw::Culture, roll);
        int value = steps.Start(die, roll, barren ? kBarrenCulture.at(roll) : roll);
        AddCodeModifiers(steps, value, codes, &TradeCodeModifier::culture);
        record.Culture = steps.Clamp(value);
        // An empty world has no culture, whatever its codes add.
        if (profile.PopulationValue == 0) {
            record.Culture = 0;
            steps.ZeroedByPopulation();
        }
    }
}

}  // namespace kolvane
