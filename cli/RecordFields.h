#pragma once

#include "generator/EconomyRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kolvane {

// Every EconomyRecord field with the key the machine-readable outputs give it
// (the field name in lowerCamelCase), in the record's own order. JSON, CSV
// and the statistics all read the record through this one list.
struct RecordField {
    std::string_view key;
    double EconomyRecord::*number = nullptr;     // set for numeric fields
    std::string EconomyRecord::*text = nullptr;  // set for digit and label fields
};

inline constexpr std::size_t kRecordFieldCount = 30;
inline constexpr std::array<RecordField, kRecordFieldCount> kRecordFields = {{
    {"resources", &EconomyRecord::Resources},
    {"resourcesDigit", nullptr, &EconomyRecord::ResourcesDigit},
    {"labor", &EconomyRecord::Labor},
    {"laborDigit", nullptr, &EconomyRecord::LaborDigit},
    {"infrastructure", &EconomyRecord::Infrastructure},
    {"infrastructureDigit", nullptr, &EconomyRecord::InfrastructureDigit},
    {"culture", &EconomyRecord::Culture},
    {"cultureDigit", nullptr, &EconomyRecord::CultureDigit},
    {"demandBase", &EconomyRecord::DemandBase},
    {"planetaryDemand", &EconomyRecord::PlanetaryDemand},
    {"surplus", &EconomyRecord::Surplus},
    {"excessTradeFactor", &EconomyRecord::ExcessTradeFactor},
    {"excessTrade", &EconomyRecord::ExcessTrade},
    {"shortfall", &EconomyRecord::Shortfall},
    {"deficitTradeFactor", &EconomyRecord::DeficitTradeFactor},
    {"deficitTrade", &EconomyRecord::DeficitTrade},
    {"resourceTrade", &EconomyRecord::ResourceTrade},
    {"tradeBalanceLabel", nullptr, &EconomyRecord::TradeBalanceLabel},
    {"populationFactor", &EconomyRecord::PopulationFactor},
    {"baseGrossWorldProduct", &EconomyRecord::BaseGrossWorldProduct},
    {"starportDevelopment", &EconomyRecord::StarportDevelopment},
    {"finishedGoodsTradeMultiplier", &EconomyRecord::FinishedGoodsTradeMultiplier},
    {"interstellarDemandMultiplier", &EconomyRecord::InterstellarDemandMultiplier},
    {"finalGrossWorldProduct", &EconomyRecord::FinalGrossWorldProduct},
    {"governmentTaxBase", &EconomyRecord::GovernmentTaxBase},
    {"lawCultureTax", &EconomyRecord::LawCultureTax},
    {"taxationRate", &EconomyRecord::TaxationRate},
    {"governmentBudget", &EconomyRecord::GovernmentBudget},
    {"governmentSpendingFactor", &EconomyRecord::GovernmentSpendingFactor},
    {"civilianExpenses", &EconomyRecord::CivilianExpenses},
}};

// The keys that describe the world and its dice, which JSON and CSV put
// before the record's own fields.
inline constexpr std::array<std::string_view, 4> kWorldKeys = {"profile", "tradeCodes", "starports", "dice"};

// The numeric fields alone, in record order (what the statistics cover).
inline constexpr std::size_t kNumericFieldCount = [] {
    std::size_t count = 0;
    for (const auto& field : kRecordFields) count += field.number ? 1 : 0;
    return count;
}();

}  // namespace kolvane
