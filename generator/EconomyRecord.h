#pragma once

#include "generator/ProfileDigit.h"

#include <string>

namespace kolvane {

// Every quantity one generation run computes. A field no rule assigns keeps
// its initial value (0 or empty), and the report shows that value.
struct EconomyRecord {
    double Resources = 0;
    ProfileDigit ResourcesDigit;
    double Labor = 0;
    ProfileDigit LaborDigit;
    double Infrastructure = 0;
    ProfileDigit InfrastructureDigit;
    double Culture = 0;
    ProfileDigit CultureDigit;
    double DemandBase = 0;
    double PlanetaryDemand = 0;
    double Surplus = 0;
    double ExcessTradeFactor = 0;
    double ExcessTrade = 0;
    double Shortfall = 0;
    double DeficitTradeFactor = 0;
    double DeficitTrade = 0;
    double ResourceTrade = 0;
    std::string TradeBalanceLabel;  // " Excess" or " Deficit", with the leading blank
    double PopulationFactor = 0;
    double BaseGrossWorldProduct = 0;
    double StarportDevelopment = 0;
    double FinishedGoodsTradeMultiplier = 0;
    double InterstellarDemandMultiplier = 0;
    double FinalGrossWorldProduct = 0;
    double GovernmentTaxBase = 0;
    double LawCultureTax = 0;
    double TaxationRate = 0;
    double GovernmentBudget = 0;
    double GovernmentSpendingFactor = 0;
    double CivilianExpenses = 0;

    void Reset() { *this = EconomyRecord{}; }
    friend bool operator==(const EconomyRecord&, const EconomyRecord&) = default;
};

inline constexpr const char* kExcessLabel = " Excess";
inline constexpr const char* kDeficitLabel = " Deficit";

}  // namespace kolvane
