#pragma once

#include "generator/Dice.h"
#include "generator/EconomicDetails.h"
#include "generator/EconomicExtensions.h"
#include "generator/EconomyRecord.h"
#include "generator/PlanetaryDemand.h"
#include "generator/RecordFields.h"
#include "generator/RunTrace.h"
#include "generator/World.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace kolvane {

// Which part of the rules a step belongs to: the extensions draw the first
// three dice, the demand the fourth, the details the last three.
enum class RunStage { Extensions, Demand, Details };

// One step of a generation run. Besides what it does, it says how many of
// the run's dice it draws (the steps draw them in the run's draw order),
// which fields of the record it reads of those earlier steps wrote, and which
// fields it writes. Counting a world's outcomes exactly rests on these: the
// outcomes that agree on every field a later step reads go on together, so
// a test holds every step to what it says here.
struct RunStep {
    std::string_view name;
    RunStage stage;
    std::size_t draws;
    FieldSet reads;
    FieldSet writes;
    void (*take)(const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace);
};

// Every step of a run, in the order the run takes them.
inline constexpr std::array<RunStep, 8> kRunSteps = {{
    {"extensions", RunStage::Extensions, 3, FieldSet(),
     FieldSet(&EconomyRecord::Resources, &EconomyRecord::Labor, &EconomyRecord::Infrastructure,
              &EconomyRecord::Culture),
     [](const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
         RollEconomicExtensions(world.profile, world.codes, dice, record, trace);
     }},
    {"extension digits", RunStage::Extensions, 0,
     FieldSet(&EconomyRecord::Resources, &EconomyRecord::Labor, &EconomyRecord::Infrastructure,
              &EconomyRecord::Culture),
     FieldSet(&EconomyRecord::ResourcesDigit, &EconomyRecord::LaborDigit, &EconomyRecord::InfrastructureDigit,
              &EconomyRecord::CultureDigit),
     [](const World&, DiceCup&, EconomyRecord& record, RunTrace*) { WriteExtensionDigits(record); }},
    {"demand base", RunStage::Demand, 0, FieldSet(&EconomyRecord::Resources, &EconomyRecord::Infrastructure),
     FieldSet(&EconomyRecord::DemandBase),
     [](const World& world, DiceCup&, EconomyRecord& record, RunTrace* trace) {
         SelectDemandBase(record, world.profile.Population, trace);
     }},
    {"demand table", RunStage::Demand, 1, FieldSet(&EconomyRecord::DemandBase, &EconomyRecord::Culture),
     FieldSet(&EconomyRecord::PlanetaryDemand),
     [](const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
         TotalDemandTable(record, world.profile.Population, dice, trace);
     }},
    {"resource trade", RunStage::Details, 1, FieldSet(&EconomyRecord::Resources, &EconomyRecord::PlanetaryDemand),
     FieldSet(&EconomyRecord::Surplus, &EconomyRecord::Shortfall, &EconomyRecord::ExcessTradeFactor,
              &EconomyRecord::DeficitTradeFactor, &EconomyRecord::ExcessTrade, &EconomyRecord::DeficitTrade,
              &EconomyRecord::ResourceTrade, &EconomyRecord::TradeBalanceLabel),
     [](const World&, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
         ComputeResourceTrade(record, dice, trace);
     }},
    {"gross world product", RunStage::Details, 0,
     FieldSet(&EconomyRecord::Labor, &EconomyRecord::ResourceTrade, &EconomyRecord::Infrastructure,
              &EconomyRecord::Culture),
     FieldSet(&EconomyRecord::PopulationFactor, &EconomyRecord::BaseGrossWorldProduct),
     [](const World& world, DiceCup&, EconomyRecord& record, RunTrace* trace) {
         ComputeGrossWorldProduct(world.profile, record, trace);
     }},
    {"starport", RunStage::Details, 1, FieldSet(),
     FieldSet(&EconomyRecord::StarportDevelopment, &EconomyRecord::FinishedGoodsTradeMultiplier),
     [](const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
         ComputeStarport(world.starports, record, dice, trace);
     }},
    {"government", RunStage::Details, 1,
     FieldSet(&EconomyRecord::BaseGrossWorldProduct, &EconomyRecord::FinishedGoodsTradeMultiplier,
              &EconomyRecord::Culture, &EconomyRecord::Infrastructure),
     FieldSet(&EconomyRecord::InterstellarDemandMultiplier, &EconomyRecord::FinalGrossWorldProduct,
              &EconomyRecord::GovernmentTaxBase, &EconomyRecord::LawCultureTax, &EconomyRecord::TaxationRate,
              &EconomyRecord::GovernmentBudget, &EconomyRecord::GovernmentSpendingFactor,
              &EconomyRecord::CivilianExpenses),
     [](const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
         ComputeGovernment(world.profile, record, dice, trace);
     }},
}};

// Takes the steps of one stage in their order, each by its place in the
// table, so that every call is known when the program is built and costs no
// more than a call written out.
template <RunStage Stage>
void TakeStage(const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
    [&]<std::size_t... Step>(std::index_sequence<Step...>) {
        ((kRunSteps[Step].stage == Stage ? kRunSteps[Step].take(world, dice, record, trace) : void()), ...);
    }
    (std::make_index_sequence<kRunSteps.size()>{});
}

// The details' steps, taken where their rules are written so that the
// compiler can put them together.
void TakeDetails(const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace);

}  // namespace kolvane
