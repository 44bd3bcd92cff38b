/*
 * Fills the later figures of an EconomyRecord from the extensions and demand already in it: the
 * resource trade and its balance, the base product, the starport figures, then the interstellar
 * demand, taxes, budget and civilian expenses. Each step reads fields that earlier steps wrote, so
 * the steps must run in this order; ComputeGovernment needs the finished-goods multiplier that
 * ComputeStarport writes. Three of the steps draw one die each from the shared DiceCup, under
 * their Draw names. When a RunTrace is passed, each step also records its working under the figure
 * it explains.
 */
#include "generator/EconomicDetails.h"

#include "generator/RunSteps.h"

#include <cmath>

namespace kolvane {
namespace {

using R = EconomyRecord;

}  // namespace

// Each is floored at 0, so at most one of the two is nonzero; Resources 8 against demand 5 gives
// surplus 3 and shortfall 0.
void ComputeResourceTrade(EconomyRecord& r, DiceCup& dice, RunTrace* trace) {
    r.Surplus = std::max(r.Resources - r.PlanetaryDemand, 0.0);
    r.Shortfall = std::max(r.PlanetaryDemand - r.Resources, 0.0);
    Explain(trace, &R::ResourceTrade, "surplus {}, shortfall {} (Resources {} against demand {}, neither below {})",
            Of(&R::Surplus, r.Surplus), Of(&R::Shortfall, r.Shortfall), Of(&R::Resources, r.Resources),
            Of(&R::PlanetaryDemand, r.PlanetaryDemand), 0);

    // The roll (2-13) indexes kTradeFactors directly, and at() throws instead of reading past the
    // table.
    const int roll = dice.Roll(Draw::TradeFactor, kTradeFactorDie);
    const auto& factors = kTradeFactors.at(static_cast<std::size_t>(roll));
    r.ExcessTradeFactor = factors.excess;
    r.DeficitTradeFactor = factors.deficit;
    Explain(trace, &R::ResourceTrade, "trade-factor die {} = {} (range {}): excess factor {}, deficit factor {}",
            kTradeFactorDie, roll, RangeOf{kTradeFactorDie}, Of(&R::ExcessTradeFactor, r.ExcessTradeFactor),
            Of(&R::DeficitTradeFactor, r.DeficitTradeFactor));

    // Both trade figures are stored, though only one becomes ResourceTrade. A roll of 10 gives
    // factors 0.6 and 0.5, so the example's excess trade is 8 + 3 x 0.6 = 9.8 and its deficit
    // trade is 8 + 0 x 0.5 = 8.
    r.ExcessTrade = r.Resources + r.Surplus * r.ExcessTradeFactor;
    r.DeficitTrade = r.Resources + r.Shortfall * r.DeficitTradeFactor;
    // Demand equal to Resources counts as Excess with surplus 0, so ResourceTrade then equals
    // Resources.
    if (r.PlanetaryDemand <= r.Resources) {
        r.ResourceTrade = r.ExcessTrade;
        r.TradeBalanceLabel = kExcessLabel;
        Explain(trace, &R::ResourceTrade, "demand {} is not above Resources {}, so Excess: {} + surplus {} x {} = {}",
                r.PlanetaryDemand, r.Resources, r.Resources, r.Surplus, r.ExcessTradeFactor,
                Of(&R::ResourceTrade, r.ResourceTrade));
    } else {
        r.ResourceTrade = r.DeficitTrade;
        r.TradeBalanceLabel = kDeficitLabel;
        Explain(trace, &R::ResourceTrade, "demand {} is above Resources {}, so Deficit: {} + shortfall {} x {} = {}",
                r.PlanetaryDemand, r.Resources, r.Resources, r.Shortfall, r.DeficitTradeFactor,
                Of(&R::ResourceTrade, r.ResourceTrade));
    }
}

void ComputeGrossWorldProduct(const ProfileValues& profile, EconomyRecord& r, RunTrace* trace) {
    // Labor is a double and is cast to index kLaborScale; a multiplier of 5 at Labor 8 gives 5 x
    // 10 = 50.
    r.PopulationFactor = profile.PopulationMultiplier * kLaborScale.at(static_cast<std::size_t>(r.Labor));
    Explain(trace, &R::BaseGrossWorldProduct, "population factor: multiplier {} x 10^(Labor {} - {}) = {}",
            profile.PopulationMultiplier, Of(&R::Labor, r.Labor), kLaborScaleOffset,
            Of(&R::PopulationFactor, r.PopulationFactor));
    // The + 1 keeps the divisor at least 1 when Culture is 0. Tech level 10, trade 9.8, population
    // factor 50, Infrastructure 4 and Culture 3 give (10 x 0.1 x 9.8 x 50 x 4) / 4 = 490.
    r.BaseGrossWorldProduct =
        (profile.TechLevel * kTechLevelScale * r.ResourceTrade * r.PopulationFactor * r.Infrastructure) /
        (r.Culture + 1);
    Explain(trace, &R::BaseGrossWorldProduct,
            "(tech level {} x {} x resource trade {} x population factor {} x Infrastructure {}) / (Culture {} + {}) "
            "= {}",
            profile.TechLevel, kTechLevelScale, r.ResourceTrade, r.PopulationFactor, r.Infrastructure, r.Culture, 1,
            Of(&R::BaseGrossWorldProduct, r.BaseGrossWorldProduct));
}

// The roll is drawn even with no class ticked; of the ticked classes the
// last one in A-D order decides, and with none the figures stay 0.
void ComputeStarport(const StarportSet& starports, EconomyRecord& r, DiceCup& dice, RunTrace* trace) {
    constexpr Figure kSection = &R::FinishedGoodsTradeMultiplier;
    const int roll = dice.Roll(Draw::StarportDevelopment, kStarportDevelopmentDie);
    Explain(trace, kSection, "starport development die {} = {} (range {})", kStarportDevelopmentDie, roll,
            RangeOf{kStarportDevelopmentDie});
    // Each ticked class overwrites the development, so after the loop both it and deciding belong
    // to the last ticked class. With no class ticked, the record keeps its initial values.
    std::optional<std::size_t> deciding;
    for (std::size_t i = 0; i < kStarportTypeCount; ++i) {
        if (starports.HasIndex(i)) {
            r.StarportDevelopment = kStarportDevelopment.at(static_cast<std::size_t>(roll))[i];
            deciding = i;
        }
    }
    // This loop must come second because the multiplier reads the development that the first loop
    // settled.
    for (std::size_t i = 0; i < kStarportTypeCount; ++i) {
        if (starports.HasIndex(i)) {
            r.FinishedGoodsTradeMultiplier =
                FinishedGoodsMultiplier(static_cast<StarportType>(i), r.StarportDevelopment);
        }
    }
    // The figures are already written, so without a trace there is nothing left to do.
    if (!trace) return;
    if (!deciding) {
        trace->Add(kSection, "no starport ticked: development and multiplier stay {}",
                   Of(&R::FinishedGoodsTradeMultiplier, r.FinishedGoodsTradeMultiplier));
        return;
    }
    const std::string_view name = kStarportTypeNames[*deciding];
    // The set differs from the deciding class alone only when other classes are also ticked, and
    // only then does the choice need explaining.
    if (starports != StarportSet({static_cast<StarportType>(*deciding)})) {
        trace->Add(kSection, "starports {} ticked: the last in A-D order, {}, decides", starports, name);
    }
    trace->Add(kSection, "class {} at roll {}: development {}", name, roll,
               Of(&R::StarportDevelopment, r.StarportDevelopment));
    const FinishedGoodsCurve& curve = kFinishedGoodsCurves[*deciding];
    trace->Add(kSection, "class {} curve: {} - {} / sqrt(development {} + {}) = {}", name, curve.ceiling, curve.ceiling,
               r.StarportDevelopment, curve.offset,
               Of(&R::FinishedGoodsTradeMultiplier, r.FinishedGoodsTradeMultiplier));
}

// The expense rate counts Culture, Infrastructure and law level as hundredths: 3, 4 and 5 with
// spending factor 1.1 give 0.12 x 1.1 x 1.1 = 0.1452. It reads the taxation rate and the spending
// factor, so those must be set before this is called.
ProductScales ProductScalesOf(const ProfileValues& profile, const EconomyRecord& r) {
    ProductScales scales;
    scales.finishedGoods = r.FinishedGoodsTradeMultiplier;
    scales.interstellarDemand = r.InterstellarDemandMultiplier;
    scales.taxationRate = r.TaxationRate;
    scales.expenseRate = ((r.Culture + r.Infrastructure + profile.LawLevel) / kHundredths) * kCivilianExpenseFactor *
                         r.GovernmentSpendingFactor;
    return scales;
}

void ComputeGovernment(const ProfileValues& profile, EconomyRecord& r, DiceCup& dice, RunTrace* trace) {
    // Rolls 12 and 13 both read 1.06 from the table.
    const int roll = dice.Roll(Draw::InterstellarDemand, kInterstellarDemandDie);
    r.InterstellarDemandMultiplier = kInterstellarDemand.at(static_cast<std::size_t>(roll));
    Explain(trace, &R::InterstellarDemandMultiplier, "interstellar demand die {} = {} (range {}): multiplier {}",
            kInterstellarDemandDie, roll, RangeOf{kInterstellarDemandDie},
            Of(&R::InterstellarDemandMultiplier, r.InterstellarDemandMultiplier));

    // Law level 5 and Culture 3 add 0.08, so a tax base of 0.4 makes a taxation rate of 0.48.
    r.LawCultureTax = (profile.LawLevel + r.Culture) / kHundredths;
    const auto& government = kGovernmentFigures.at(static_cast<std::size_t>(profile.Government));
    r.GovernmentTaxBase = government.taxBase;
    r.TaxationRate = r.GovernmentTaxBase + r.LawCultureTax;
    r.GovernmentSpendingFactor = government.spendingFactor;
    // The final product, budget and expenses all come from this one call, which runs after the
    // taxation rate and spending factor are set.
    const ScaledProducts products = ScaleBaseProduct(r.BaseGrossWorldProduct, ProductScalesOf(profile, r));

    r.FinalGrossWorldProduct = products.finalProduct;
    Explain(trace, &R::FinalGrossWorldProduct, "base product {} x finished goods {} x interstellar demand {} = {}",
            r.BaseGrossWorldProduct, r.FinishedGoodsTradeMultiplier, r.InterstellarDemandMultiplier,
            Of(&R::FinalGrossWorldProduct, r.FinalGrossWorldProduct));

    Explain(trace, &R::TaxationRate, "tax base {} (government {}) + (law level {} + Culture {}) / {} = {}",
            Of(&R::GovernmentTaxBase, r.GovernmentTaxBase), DigitOf{profile.Government}, profile.LawLevel, r.Culture,
            kHundredths, Of(&R::TaxationRate, r.TaxationRate));

    r.GovernmentBudget = products.budget;
    Explain(trace, &R::GovernmentBudget, "taxation rate {} x final product {} = {}", r.TaxationRate,
            r.FinalGrossWorldProduct, Of(&R::GovernmentBudget, r.GovernmentBudget));

    r.CivilianExpenses = products.civilianExpenses;
    Explain(trace, &R::CivilianExpenses,
            "(Culture {} + Infrastructure {} + law level {}) / {} x {} x spending factor {} (government {}) x "
            "budget {} = {}",
            r.Culture, r.Infrastructure, profile.LawLevel, kHundredths, kCivilianExpenseFactor,
            Of(&R::GovernmentSpendingFactor, r.GovernmentSpendingFactor), DigitOf{profile.Government},
            r.GovernmentBudget, Of(&R::CivilianExpenses, r.CivilianExpenses));
}

// The first class's curve (ceiling 2, offset 3) gives 2 - 2 / sqrt(4) = 1 at development 1, and
// about 1.051 at development 1.445.
double FinishedGoodsMultiplier(StarportType type, double development) {
    const auto& curve = kFinishedGoodsCurves[static_cast<std::size_t>(type)];
    return curve.ceiling - curve.ceiling / std::sqrt(development + curve.offset);
}

// Flattened: every step's rules written above go into the one function, as
// a run takes them one after the other.
[[gnu::flatten]] void TakeDetails(const World& world, DiceCup& dice, EconomyRecord& record, RunTrace* trace) {
    TakeStage<RunStage::Details>(world, dice, record, trace);
}

void ComputeEconomicDetails(const ProfileValues& profile, const StarportSet& starports, DiceCup& dice,
                            EconomyRecord& record, RunTrace* trace) {
    // The World's middle member is left value-initialized; none of the four Compute steps takes
    // trade codes.
    TakeDetails(World{profile, {}, starports}, dice, record, trace);
}

}  // namespace kolvane
