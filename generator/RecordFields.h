#pragma once

#include "generator/EconomyRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The positions in kRecordFields of the numeric fields, in record order.
inline constexpr std::array<std::size_t, kNumericFieldCount> kNumericFields = [] {
    std::array<std::size_t, kNumericFieldCount> numeric{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (kRecordFields[i].IsNumber()) numeric[next++] = i;
    }
    return numeric;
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

// The position in kRecordFields of the field that holds a member, for sets
// of fields written at compile time.
constexpr std::size_t FieldPosition(double EconomyRecord::*member) {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (kRecordFields[i].number == member) return i;
    }
    throw "not a numeric record member";
}
constexpr std::size_t FieldPosition(ProfileDigit EconomyRecord::*member) {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (kRecordFields[i].digit == member) return i;
    }
    throw "not a digit of the record";
}
constexpr std::size_t FieldPosition(std::string EconomyRecord::*member) {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (kRecordFields[i].text == member) return i;
    }
    throw "not a text of the record";
}

// A set of the record's fields, one bit per entry of kRecordFields.
class FieldSet {
public:
    constexpr FieldSet() = default;
    template <typename... Members>
    constexpr explicit FieldSet(Members... members) {
        ((bits_ |= Bit(FieldPosition(members))), ...);
    }
    static constexpr FieldSet FromBits(std::uint32_t bits) {
        FieldSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Has(std::size_t index) const { return (bits_ & Bit(index)) != 0; }
    constexpr void Add(std::size_t index) { bits_ |= Bit(index); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint32_t Bits() const { return bits_; }
    // The fields' positions in kRecordFields, in record order.
    std::vector<std::size_t> Indices() const;

    friend constexpr FieldSet operator|(FieldSet a, FieldSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr FieldSet operator&(FieldSet a, FieldSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr FieldSet operator-(FieldSet a, FieldSet b) { return FromBits(a.bits_ & ~b.bits_); }
    FieldSet& operator|=(FieldSet other) { return *this = *this | other; }
    friend constexpr bool operator==(FieldSet, FieldSet) = default;

private:
    static constexpr std::uint32_t Bit(std::size_t index) { return std::uint32_t{1} << index; }
    static_assert(kRecordFieldCount <= 32, "a field set holds one bit per field in 32 bits");

    std::uint32_t bits_ = 0;
};

}  // namespace kolvane
