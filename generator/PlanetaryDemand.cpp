/*
 * Turns a world's population and the record's Resources, Infrastructure and Culture into its
 * planetary demand. SelectDemandBase must run first, because TotalDemandTable reads the DemandBase
 * it writes as the table row. The table column comes from one die plus a population modifier and a
 * Culture modifier. When a trace is given, each choice is written to it along with the figures
 * behind it.
 */
#include "generator/PlanetaryDemand.h"

#include <algorithm>

namespace kolvane {
namespace {

// Every trace line in this file passes this member, including the lines about DemandBase and the
// roll.
constexpr Figure kDemand = &EconomyRecord::PlanetaryDemand;

// The table's last row and its first and last columns stand for ranges.
void ExplainCell(RunTrace& trace, int row, int column, double demand) {
    constexpr std::string_view kWording = "demand table row {}, column {}: {}";
    const auto cell = Of(kDemand, demand);
    const bool lastRow = row == kDemandRows - 1;
    const bool firstColumn = column == 0;
    const bool lastColumn = column == kDemandColumns - 1;
    // This is read only when the column is the first or last one; for any other column the value
    // goes unused.
    const std::string_view columnRange = firstColumn ? "0 or less" : "15 or more";
    // Only row 15 is a range, since row 0 is a literal DemandBase of 0. For example, row 15 with
    // column 0 is worded as "15 or more" and "0 or less".
    if (lastRow && (firstColumn || lastColumn)) {
        trace.Add(kDemand, kWording, "15 or more", columnRange, cell);
    } else if (lastRow) {
        trace.Add(kDemand, kWording, "15 or more", column, cell);
    } else if (firstColumn || lastColumn) {
        trace.Add(kDemand, kWording, row, columnRange, cell);
    } else {
        trace.Add(kDemand, kWording, row, column, cell);
    }
}

}  // namespace

int DemandModifier(int value) {
    // Values below 0 use index 0, giving -3, and values of 12 or more use index 11, giving +3. For
    // example, population 7 gives +1.
    const int index = std::clamp(value, 0, static_cast<int>(kDemandModifiers.size()) - 1);
    return kDemandModifiers[static_cast<std::size_t>(index)];
}

void SelectDemandBase(EconomyRecord& record, int population, RunTrace* trace) {
    // For example, population 2 gives a DemandBase of 2, whatever the Resources and Infrastructure
    // are.
    if (population <= kSmallPopulation) {
        record.DemandBase = population;
        Explain(trace, kDemand, "demand base: population {} is {} or less, so the population: {}", population,
                kSmallPopulation, Of(&EconomyRecord::DemandBase, record.DemandBase));
    } else {
        // For example, Resources 9 and Infrastructure 12 give a DemandBase of 12.
        record.DemandBase = std::max(record.Resources, record.Infrastructure);
        Explain(trace, kDemand,
                "demand base: population {} is above {}, so the larger of Resources {} and Infrastructure {}: {}",
                population, kSmallPopulation, Of(&EconomyRecord::Resources, record.Resources),
                Of(&EconomyRecord::Infrastructure, record.Infrastructure),
                Of(&EconomyRecord::DemandBase, record.DemandBase));
    }
}

void TotalDemandTable(EconomyRecord& record, int population, DiceCup& dice, RunTrace* trace) {
    const int die = dice.Roll(Draw::Demand, kDemandDie);
    const int populationModifier = DemandModifier(population);
    // The cast to int drops any fraction of the Culture figure.
    const int cultureModifier = DemandModifier(static_cast<int>(record.Culture));
    const int roll = die + populationModifier + cultureModifier;

    // A DemandBase above 15 shares the last row. The row is not clamped from below, so a negative
    // DemandBase would make .at throw.
    const int row = std::min(static_cast<int>(record.DemandBase), kDemandRows - 1);
    // For example, die 4, population 9 (+2) and Culture 2 (-2) give roll 4 and column 4, and with
    // DemandBase 5 the cell is 4. A roll of -1 maps to column 0 and a roll of 20 to column 15.
    const int column = std::clamp(roll, 0, kDemandColumns - 1);
    record.PlanetaryDemand = kTotalDemand.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));

    // The trace text is formatted only when a trace is given.
    if (trace) {
        trace->Add(kDemand, "demand die {} = {} (range {})", kDemandDie, die, RangeOf{kDemandDie});
        trace->Add(kDemand, "demand roll: {} {} (population {}) {} (Culture {}) = {}", die, Signed{populationModifier},
                   population, Signed{cultureModifier}, Of(&EconomyRecord::Culture, record.Culture), roll);
        ExplainCell(*trace, row, column, record.PlanetaryDemand);
    }
}

}  // namespace kolvane
