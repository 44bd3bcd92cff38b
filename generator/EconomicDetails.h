#pragma once

#include "generator/Dice.h"
#include "generator/EconomyRecord.h"
#include "generator/RunTrace.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

#include <array>

namespace kolvane {

// Trade factors by the trade-factor roll (2-13), indexed by the roll.
struct TradeFactors {
    double excess;
    double deficit;
};
inline constexpr std::array<TradeFactors, 14> kTradeFactors = {{
    {0, 0},
    {0, 0},  // rolls 0-1 never occur
    {0.3, 0.2},
    {0.3, 0.2},  // 2-3
    {0.4, 0.3},
    {0.4, 0.3},  // 4-5
    {0.5, 0.4},
    {0.5, 0.4},
    {0.5, 0.4},
    {0.5, 0.4},  // 6-9
    {0.6, 0.5},
    {0.6, 0.5},  // 10-11
    {0.7, 0.6},
    {0.7, 0.6},  // 12-13
}};

// 10^(Labor - 7) for Labor 0-9, written out so each factor is the exact decimal.
inline constexpr int kLaborScaleOffset = 7;
inline constexpr std::array<double, 10> kLaborScale = {0.0000001, 0.000001, 0.00001, 0.0001, 0.001,
                                                       0.01,      0.1,      1,       10,     100};

// Starport development by the development roll (1-10, row 0 unused) and class.
inline constexpr std::array<std::array<double, kStarportTypeCount>, 11> kStarportDevelopment = {{
    {0, 0, 0, 0},
    {1, 1, 1, 1},
    {1.106, 1.053, 1.015, 1},
    {1.184, 1.095, 1.029, 1.001},
    {1.244, 1.13, 1.041, 1.001},
    {1.293, 1.16, 1.053, 1.002},
    {1.333, 1.185, 1.063, 1.002},
    {1.368, 1.207, 1.072, 1.002},
    {1.397, 1.227, 1.081, 1.003},
    {1.423, 1.244, 1.089, 1.003},
    {1.445, 1.26, 1.096, 1.004},
}};

// Finished-goods curve of each class: ceiling - ceiling / sqrt(u + offset).
struct FinishedGoodsCurve {
    double ceiling;
    double offset;
};
inline constexpr std::array<FinishedGoodsCurve, kStarportTypeCount> kFinishedGoodsCurves = {{
    {2, 3},
    {1.7, 4.89796},
    {1.4, 11.25},
    {1.01, 120},
}};
double FinishedGoodsMultiplier(StarportType type, double development);

// Interstellar demand multiplier by its roll (2-13), indexed by the roll.
inline constexpr std::array<double, 14> kInterstellarDemand = {0, 0,    0.94, 0.96, 0.97, 0.98, 0.99,
                                                               1, 1.01, 1.02, 1.03, 1.04, 1.06, 1.06};

// Government tax base and spending factor, by government 0-F.
struct GovernmentFigures {
    double taxBase;
    double spendingFactor;
};
inline constexpr std::array<GovernmentFigures, 16> kGovernmentFigures = {{
    {0.05, 0.95},
    {0.2, 1.1},
    {0.3, 1.4},
    {0.2, 1.3},
    {0.25, 1.15},
    {0.25, 1.35},
    {0, 1},
    {0, 1},
    {0.4, 1.3},
    {0.35, 1.35},
    {0.3, 1.05},
    {0.25, 1},
    {0.3, 1.25},
    {0.4, 1.05},
    {0.35, 1.1},
    {0.35, 1.2},
}};

// The base product's tech-level scale, and the civilian expenses' own factor.
inline constexpr double kTechLevelScale = 0.1;
inline constexpr double kCivilianExpenseFactor = 1.1;
// Law level, culture and infrastructure count as hundredths in the tax and
// expense figures.
inline constexpr double kHundredths = 100;

// What the government's three products multiply the base product by, in the
// order the rules take them: the final product is the base product times the
// finished-goods and the interstellar-demand multipliers, the budget that
// times the taxation rate, the civilian expenses that times the expense rate.
struct ProductScales {
    double finishedGoods = 0;
    double interstellarDemand = 0;
    double taxationRate = 0;
    double expenseRate = 0;
};

struct ScaledProducts {
    double finalProduct = 0;
    double budget = 0;
    double civilianExpenses = 0;
};

// The scales as a record holds them once the government step has written the
// interstellar demand, the taxation rate and the spending factor.
ProductScales ProductScalesOf(const ProfileValues& profile, const EconomyRecord& record);

// The three products, each multiplication rounded in the rules' own order.
// Only multiplications: for scales of no sign below zero, each product of a
// larger base is never the smaller, which counting every outcome rests on.
inline ScaledProducts ScaleBaseProduct(double base, const ProductScales& scales) {
    ScaledProducts products;
    products.finalProduct = base * scales.finishedGoods * scales.interstellarDemand;
    products.budget = scales.taxationRate * products.finalProduct;
    products.civilianExpenses = scales.expenseRate * products.budget;
    return products;
}

// The details' steps, which a run takes in this order (see RunSteps.h).
// Surplus and shortfall against the demand, the trade factors (one die),
// the resource trade and its balance.
void ComputeResourceTrade(EconomyRecord& record, DiceCup& dice, RunTrace* trace = nullptr);
// The population factor and the base product.
void ComputeGrossWorldProduct(const ProfileValues& profile, EconomyRecord& record, RunTrace* trace = nullptr);
// The starport's development (one die, drawn even with no class ticked) and
// its finished-goods multiplier.
void ComputeStarport(const StarportSet& starports, EconomyRecord& record, DiceCup& dice, RunTrace* trace = nullptr);
// The interstellar demand (one die), the final product, taxes, budget and
// civilian expenses.
void ComputeGovernment(const ProfileValues& profile, EconomyRecord& record, DiceCup& dice, RunTrace* trace = nullptr);

// Computes every remaining figure from the extensions and the demand,
// drawing exactly three dice: trade factor, starport development and
// interstellar demand, in that order. The details' steps of a run.
void ComputeEconomicDetails(const ProfileValues& profile, const StarportSet& starports, DiceCup& dice,
                            EconomyRecord& record, RunTrace* trace = nullptr);

}  // namespace kolvane
