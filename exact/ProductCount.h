#pragma once

#include "batch/Progress.h"
#include "exact/FigureCounts.h"
#include "exact/OutcomeCount.h"
#include "generator/EconomyRecord.h"
#include "generator/RecordFields.h"
#include "generator/World.h"

#include <array>
#include <optional>

namespace kolvane {

// The government's three products, in the order ScaledProducts holds them.
inline constexpr std::array<double EconomyRecord::*, 3> kScaledProducts = {
    &EconomyRecord::FinalGrossWorldProduct, &EconomyRecord::GovernmentBudget, &EconomyRecord::CivilianExpenses};

// The products asked for, each where it was: kScaledProducts' order.
using ProductCounts = std::array<std::optional<FigureCounts>, kScaledProducts.size()>;

// Counts every outcome of a world for the fields asked for, as CountOutcomes
// does, but the last two steps apart: the states of the base product are
// counted once, the starport's die and the government's once each for every
// Culture and Infrastructure; the three products of them (a million values
// each) are not handed to the sink but come back as figures of their parts,
// the base product's states times the dice's scales (see ProductFigure).
// Every other field reaches the sink as CountOutcomes would hand it.
ProductCounts CountWithProducts(const World& world, FieldSet wanted, OutcomeSink& sink,
                                const Progress& progress = NoProgress);

}  // namespace kolvane
