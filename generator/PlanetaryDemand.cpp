#include "PlanetaryDemand.h"

#include "Dice.h"

#include <algorithm>

namespace kolvane {

int DemandModifier(int value) {
    const int index = std::clamp(value, 0, static_cast<int>(kDemandModifiers.size()) - 1);
    return kDemandModifiers[static_cast<std::size_t>(index)];
}

void SelectDemandBase(EconomyRecord& record, int population, RunTrace* trace) {
    const bool fromPopulation = population <= 3;
    record.DemandBase = fromPopulation ? population : std::max(record.Resources, record.Infrastructure);
    if (trace) trace->demand.baseFromPopulation = fromPopulation;
}

void TotalDemandTable(EconomyRecord& record, int population, RandomSource& source, RunTrace* trace) {
    const int die = Roll(source, kDemandDie);
    const int populationModifier = DemandModifier(population);
    const int cultureModifier = DemandModifier(static_cast<int>(record.Culture));
    const int roll = die + populationModifier + cultureModifier;

    const int row = std::min(static_cast<int>(record.DemandBase), kDemandRows - 1);
    const int column = std::clamp(roll, 0, kDemandColumns - 1);
    record.PlanetaryDemand = kTotalDemand.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));

    if (trace) {
        trace->dice[static_cast<std::size_t>(Draw::Demand)] = die;
        trace->demand.die = die;
        trace->demand.populationModifier = populationModifier;
        trace->demand.cultureModifier = cultureModifier;
        trace->demand.roll = roll;
        trace->demand.row = row;
        trace->demand.column = column;
    }
}

}  // namespace kolvane
