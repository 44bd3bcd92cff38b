#pragma once

#include "generator/EconomyRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kolvane {

// What a record field holds: whole numbers come from dice, tables and clamps;
// real numbers from the formulas; digits and the balance label are text.
enum class FieldKind { Whole, Real, Digit, Label };

// One EconomyRecord field: its name, the key machine-readable outputs give it
// (the name in lowerCamelCase), its kind, and where it lives in the record.
struct RecordField {
    std::string_view name;
    std::string_view key;
    FieldKind kind;
    double EconomyRecord::*number = nullptr;       // Whole and Real fields
    ProfileDigit EconomyRecord::*digit = nullptr;  // Digit fields
    std::string EconomyRecord::*text = nullptr;    // the Label field

    constexpr bool IsNumber() const { return number != nullptr; }
};

// Every field, in the record's own order. JSON, CSV, the statistics and the
// tests read the record through this one table.
inline constexpr std::size_t kRecordFieldCount = 30;
inline constexpr std::array<RecordField, kRecordFieldCount> kRecordFields = {{
    {"Resources", "resources", FieldKind::Whole, &EconomyRecord::Resources},
    {"ResourcesDigit", "resourcesDigit", FieldKind::Digit, nullptr, &EconomyRecord::ResourcesDigit},
    {"Labor", "labor", FieldKind::Whole, &EconomyRecord::Labor},
    {"LaborDigit", "laborDigit", FieldKind::Digit, nullptr, &EconomyRecord::LaborDigit},
    {"Infrastructure", "infrastructure", FieldKind::Whole, &EconomyRecord::Infrastructure},
    {"InfrastructureDigit", "infrastructureDigit", FieldKind::Digit, nullptr, &EconomyRecord::InfrastructureDigit},
    {"Culture", "culture", FieldKind::Whole, &EconomyRecord::Culture},
    {"CultureDigit", "cultureDigit", FieldKind::Digit, nullptr, &EconomyRecord::CultureDigit},
    {"DemandBase", "demandBase", FieldKind::Whole, &EconomyRecord::DemandBase},
    {"PlanetaryDemand", "planetaryDemand", FieldKind::Whole, &EconomyRecord::PlanetaryDemand},
    {"Surplus", "surplus", FieldKind::Real, &EconomyRecord::Surplus},
    {"ExcessTradeFactor", "excessTradeFactor", FieldKind::Real, &EconomyRecord::ExcessTradeFactor},
    {"ExcessTrade", "excessTrade", FieldKind::Real, &EconomyRecord::ExcessTrade},
    {"Shortfall", "shortfall", FieldKind::Real, &EconomyRecord::Shortfall},
    {"DeficitTradeFactor", "deficitTradeFactor", FieldKind::Real, &EconomyRecord::DeficitTradeFactor},
    {"DeficitTrade", "deficitTrade", FieldKind::Real, &EconomyRecord::DeficitTrade},
    {"ResourceTrade", "resourceTrade", FieldKind::Real, &EconomyRecord::ResourceTrade},
    {"TradeBalanceLabel", "tradeBalanceLabel", FieldKind::Label, nullptr, nullptr, &EconomyRecord::TradeBalanceLabel},
    {"PopulationFactor", "populationFactor", FieldKind::Real, &EconomyRecord::PopulationFactor},
    {"BaseGrossWorldProduct", "baseGrossWorldProduct", FieldKind::Real, &EconomyRecord::BaseGrossWorldProduct},
    {"StarportDevelopment", "starportDevelopment", FieldKind::Real, &EconomyRecord::StarportDevelopment},
    {"FinishedGoodsTradeMultiplier", "finishedGoodsTradeMultiplier", FieldKind::Real,
     &EconomyRecord::FinishedGoodsTradeMultiplier},
    {"InterstellarDemandMultiplier", "interstellarDemandMultiplier", FieldKind::Real,
     &EconomyRecord::InterstellarDemandMultiplier},
    {"FinalGrossWorldProduct", "finalGrossWorldProduct", FieldKind::Real, &EconomyRecord::FinalGrossWorldProduct},
    {"GovernmentTaxBase", "governmentTaxBase", FieldKind::Real, &EconomyRecord::GovernmentTaxBase},
    {"LawCultureTax", "lawCultureTax", FieldKind::Real, &EconomyRecord::LawCultureTax},
    {"TaxationRate", "taxationRate", FieldKind::Real, &EconomyRecord::TaxationRate},
    {"GovernmentBudget", "governmentBudget", FieldKind::Real, &EconomyRecord::GovernmentBudget},
    {"GovernmentSpendingFactor", "governmentSpendingFactor", FieldKind::Real, &EconomyRecord::GovernmentSpendingFactor},
    {"CivilianExpenses", "civilianExpenses", FieldKind::Real, &EconomyRecord::CivilianExpenses},
}};

// The numeric fields alone, in record order (what the statistics cover).
inline constexpr std::size_t kNumericFieldCount = [] {
    std::size_t count = 0;
    for (const auto& field : kRecordFields) count += field.IsNumber() ? 1 : 0;
    return count;
}();

// The text of a Digit or Label field, as machine-readable outputs give it:
// the digit, or the balance as the word "Excess" or "Deficit" without the report's leading blank.
// Inline, so that a writer that knows the field when it is built tests no kind per row.
inline std::string_view FieldText(const RecordField& field, const EconomyRecord& record) {
    if (field.kind == FieldKind::Digit) return record.*field.digit;
    std::string_view text = record.*field.text;
    // The label's leading blank separates it from the figure in the report.
    if (field.kind == FieldKind::Label && !text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The field that holds a record member, e.g. &EconomyRecord::Culture.
const RecordField& FieldOf(double EconomyRecord::*member);

}  // namespace kolvane
