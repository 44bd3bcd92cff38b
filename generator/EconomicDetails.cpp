#include "EconomicDetails.h"

#include "Dice.h"

#include <cmath>

namespace kolvane {

double FinishedGoodsMultiplier(StarportType type, double development) {
    const auto& curve = kFinishedGoodsCurves[static_cast<std::size_t>(type)];
    return curve.ceiling - curve.ceiling / std::sqrt(development + curve.offset);
}

void ComputeEconomicDetails(const WorldProfile& profile, const StarportSet& starports, RandomSource& source,
                            EconomyRecord& record, RunTrace* trace) {
    auto& r = record;

    // Resource trade
    r.Surplus = std::max(r.Resources - r.PlanetaryDemand, 0.0);
    r.Shortfall = std::max(r.PlanetaryDemand - r.Resources, 0.0);
    const int tradeRoll = Roll(source, kTradeFactorDie);
    const auto& factors = kTradeFactors.at(static_cast<std::size_t>(tradeRoll));
    r.ExcessTradeFactor = factors.excess;
    r.DeficitTradeFactor = factors.deficit;
    r.ExcessTrade = r.Resources + r.Surplus * r.ExcessTradeFactor;
    r.DeficitTrade = r.Resources + r.Shortfall * r.DeficitTradeFactor;
    if (r.PlanetaryDemand <= r.Resources) {
        r.ResourceTrade = r.ExcessTrade;
        r.TradeBalanceLabel = kExcessLabel;
    } else {
        r.ResourceTrade = r.DeficitTrade;
        r.TradeBalanceLabel = kDeficitLabel;
    }

    // Gross world product
    r.PopulationFactor = profile.PopulationMultiplier * kLaborScale.at(static_cast<std::size_t>(r.Labor));
    r.BaseGrossWorldProduct =
        (profile.TechLevelValue * 0.1 * r.ResourceTrade * r.PopulationFactor * r.Infrastructure) / (r.Culture + 1);

    // Starport: the roll is drawn even with no class ticked; of the ticked
    // classes the last one in A-D order decides, and with none the figures stay 0.
    const int starportRoll = Roll(source, kStarportDevelopmentDie);
    std::optional<StarportType> deciding;
    for (std::size_t i = 0; i < kStarportTypeCount; ++i) {
        if (starports.HasIndex(i)) {
            r.StarportDevelopment = kStarportDevelopment.at(static_cast<std::size_t>(starportRoll))[i];
            deciding = static_cast<StarportType>(i);
        }
    }
    for (std::size_t i = 0; i < kStarportTypeCount; ++i) {
        if (starports.HasIndex(i)) {
            r.FinishedGoodsTradeMultiplier =
                FinishedGoodsMultiplier(static_cast<StarportType>(i), r.StarportDevelopment);
        }
    }

    // Final product and government
    const int interstellarRoll = Roll(source, kInterstellarDemandDie);
    r.InterstellarDemandMultiplier = kInterstellarDemand.at(static_cast<std::size_t>(interstellarRoll));
    r.FinalGrossWorldProduct =
        r.BaseGrossWorldProduct * r.FinishedGoodsTradeMultiplier * r.InterstellarDemandMultiplier;
    r.LawCultureTax = (profile.LawLevelValue + r.Culture) / 100;
    const auto& government = kGovernmentFigures.at(static_cast<std::size_t>(profile.GovernmentValue));
    r.GovernmentTaxBase = government.taxBase;
    r.TaxationRate = r.GovernmentTaxBase + r.LawCultureTax;
    r.GovernmentBudget = r.TaxationRate * r.FinalGrossWorldProduct;
    r.GovernmentSpendingFactor = government.spendingFactor;
    r.CivilianExpenses = ((r.Culture + r.Infrastructure + profile.LawLevelValue) / 100) * 1.1 *
                         r.GovernmentSpendingFactor * r.GovernmentBudget;

    if (trace) {
        trace->dice[static_cast<std::size_t>(Draw::TradeFactor)] = tradeRoll;
        trace->dice[static_cast<std::size_t>(Draw::StarportDevelopment)] = starportRoll;
        trace->dice[static_cast<std::size_t>(Draw::InterstellarDemand)] = interstellarRoll;
        trace->details = {tradeRoll, starportRoll, interstellarRoll, deciding};
    }
}

}  // namespace kolvane
