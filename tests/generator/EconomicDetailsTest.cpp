/*
 * Exercises ComputeEconomicDetails, which takes a profile, a starport set and a DiceCup and fills
 * an EconomyRecord's trade, product, starport, tax and expense figures. It also exercises
 * ComputeGovernment, which turns the base product into the final product, budget and civilian
 * expenses. Each run scripts three rolls in draw order: trade factor on 2-13, starport development
 * on 1-10 and interstellar demand on 2-13. Compute fails a test unless exactly three draws are
 * taken. Tables pin each rolled lookup, and hand traces pin how the figures chain from the base
 * product.
 */
#include "generator/EconomicDetails.h"

#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace kolvane {
namespace {

using test::DiceValues;
using test::ScriptedRandomSource;

// A world whose figures are easy to follow by hand: Resources 6 meets a
// demand of 6, Labor 7 makes the population factor the multiplier itself,
// government 6 has no tax base.
struct DetailsInput {
    ProfileValues profile;
    EconomyRecord record;
    StarportSet starports = StarportSet({StarportType::A});
    // These defaults give trade factors 0.5 and 0.4, starport development 1 for any class and an
    // interstellar multiplier of 1, per the tables below, so the default world's products stay
    // easy to trace.
    int tradeRoll = 7;
    int starportRoll = 1;
    int interstellarRoll = 7;

    DetailsInput() {
        profile.Government = 6;
        profile.LawLevel = 6;
        profile.TechLevel = 10;
        profile.PopulationMultiplier = 5;
        record.Resources = 6;
        record.Labor = 7;
        record.Infrastructure = 8;
        record.Culture = 3;
        record.PlanetaryDemand = 6;
    }
};

// Works on a copy of the record, so one DetailsInput can be computed twice and the results
// compared. Checking for three draws also shows the starport roll is taken when no starport is
// set.
EconomyRecord Compute(const DetailsInput& input) {
    ScriptedRandomSource source(DiceValues(
        {{kD12From2, input.tradeRoll}, {kD10From1, input.starportRoll}, {kD12From2, input.interstellarRoll}}));
    EconomyRecord record = input.record;
    DiceCup dice(source);
    ComputeEconomicDetails(input.profile, input.starports, dice, record);
    EXPECT_EQ(source.Draws(), 3u);
    return record;
}

// Tolerance for figures built from decimal fractions such as 0.1 and 0.09, which binary doubles
// hold only approximately.
constexpr double kExact = 1e-12;

// Each band spans two rolls except 6-9, and the excess factor stays 0.1 above the deficit factor
// on every row; 13 is the top of the 2-13 die.
TEST(ComputeEconomicDetails, TradeFactorsFollowTheRoll) {
    struct Row {
        int roll;
        double excess, deficit;
    };
    const Row table[] = {{2, 0.3, 0.2}, {3, 0.3, 0.2}, {4, 0.4, 0.3},  {5, 0.4, 0.3},  {6, 0.5, 0.4},  {7, 0.5, 0.4},
                         {8, 0.5, 0.4}, {9, 0.5, 0.4}, {10, 0.6, 0.5}, {11, 0.6, 0.5}, {12, 0.7, 0.6}, {13, 0.7, 0.6}};
    for (const auto& row : table) {
        DetailsInput input;
        input.tradeRoll = row.roll;
        const auto record = Compute(input);
        EXPECT_EQ(record.ExcessTradeFactor, row.excess) << "roll " << row.roll;
        EXPECT_EQ(record.DeficitTradeFactor, row.deficit) << "roll " << row.roll;
    }
}

TEST(ComputeEconomicDetails, ResourceTradeComparesResourcesWithDemand) {
    struct Case {
        const char* name;
        double resources, demand;
        int tradeRoll;
        double surplus, shortfall, excessTrade, deficitTrade, trade;
        const char* label;
    };
    // Short by 3 at roll 6 gives deficit trade 4 + 3 × 0.4 = 5.2, and over by 4 at roll 12 gives
    // excess trade 9 + 4 × 0.7 = 11.8. ResourceTrade takes the excess figure on a surplus or a tie
    // and the deficit figure on a shortfall.
    const Case cases[] = {
        {"equal counts as excess", 6, 6, 7, 0, 0, 6, 6, 6, " Excess"},
        {"short by 3 at 0.4", 4, 7, 6, 0, 3, 4, 5.2, 5.2, " Deficit"},
        {"over by 4 at 0.7", 9, 5, 12, 4, 0, 11.8, 9, 11.8, " Excess"},
        {"short by 1 at 0.2", 5, 6, 2, 0, 1, 5, 5.2, 5.2, " Deficit"},
        {"nothing either way", 0, 0, 7, 0, 0, 0, 0, 0, " Excess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetailsInput input;
        input.record.Resources = c.resources;
        input.record.PlanetaryDemand = c.demand;
        input.tradeRoll = c.tradeRoll;
        const auto record = Compute(input);
        EXPECT_EQ(record.Surplus, c.surplus);
        EXPECT_EQ(record.Shortfall, c.shortfall);
        EXPECT_NEAR(record.ExcessTrade, c.excessTrade, kExact);
        EXPECT_NEAR(record.DeficitTrade, c.deficitTrade, kExact);
        EXPECT_NEAR(record.ResourceTrade, c.trade, kExact);
        // The label is compared exactly, leading space included.
        EXPECT_EQ(record.TradeBalanceLabel, c.label);
    }
}

TEST(ComputeEconomicDetails, PopulationFactorScalesTheMultiplierByLabor) {
    // Multiplier 5 times ten to the power of Labor less 7.
    const double expected[] = {5e-7, 5e-6, 5e-5, 5e-4, 5e-3, 0.05, 0.5, 5, 50, 500};
    // Negative powers of ten are not exact in binary, so EXPECT_DOUBLE_EQ allows a few units in
    // the last place.
    for (int labor = 0; labor <= 9; ++labor) {
        DetailsInput input;
        input.record.Labor = labor;
        EXPECT_DOUBLE_EQ(Compute(input).PopulationFactor, expected[labor]) << "labor " << labor;
    }
}

TEST(ComputeEconomicDetails, FiguresFollowFromTheBaseProduct) {
    // Tech 10, trade 6, factor 5, Infrastructure 8, Culture 3:
    // 10 x 0.1 x 6 x 5 x 8 / 4 = 60. Starport A with development 1 and
    // interstellar roll 7 both give 1, so the final product is 60 too.
    const auto record = Compute(DetailsInput{});
    EXPECT_NEAR(record.BaseGrossWorldProduct, 60, kExact);
    EXPECT_EQ(record.StarportDevelopment, 1);
    EXPECT_NEAR(record.FinishedGoodsTradeMultiplier, 1, kExact);
    EXPECT_EQ(record.InterstellarDemandMultiplier, 1);
    EXPECT_NEAR(record.FinalGrossWorldProduct, 60, kExact);
    // Government 6 has no tax base: law 6 plus Culture 3, over 100.
    EXPECT_EQ(record.GovernmentTaxBase, 0);
    EXPECT_NEAR(record.LawCultureTax, 0.09, kExact);
    EXPECT_NEAR(record.TaxationRate, 0.09, kExact);
    // The budget is the taxation rate times the final product: 0.09 × 60 = 5.4.
    EXPECT_NEAR(record.GovernmentBudget, 5.4, kExact);
    EXPECT_EQ(record.GovernmentSpendingFactor, 1);
    // (3 + 8 + 6) / 100 x 1.1 x 1 x 5.4
    EXPECT_NEAR(record.CivilianExpenses, 1.0098, kExact);
}

// Each case zeroes a single factor of the base product; the no-resources case makes the resource
// trade 0, as in the table above. The zero must carry through the final product to the budget and
// expenses.
TEST(ComputeEconomicDetails, AnyZeroFactorEmptiesTheProductsBudgetAndExpenses) {
    struct Case {
        const char* name;
        std::function<void(DetailsInput&)> change;
    };
    const Case cases[] = {
        {"tech level 0", [](DetailsInput& in) { in.profile.TechLevel = 0; }},
        {"multiplier 0", [](DetailsInput& in) { in.profile.PopulationMultiplier = 0; }},
        {"Infrastructure 0", [](DetailsInput& in) { in.record.Infrastructure = 0; }},
        {"no resources, no demand",
         [](DetailsInput& in) {
             in.record.Resources = 0;
             in.record.PlanetaryDemand = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetailsInput input;
        c.change(input);
        const auto record = Compute(input);
        EXPECT_EQ(record.BaseGrossWorldProduct, 0);
        EXPECT_EQ(record.FinalGrossWorldProduct, 0);
        EXPECT_EQ(record.GovernmentBudget, 0);
        EXPECT_EQ(record.CivilianExpenses, 0);
    }
}

// Values are compared exactly, so each computed value must be the same double as its three-decimal
// literal. Roll 1 gives 1 for every class, which is why the default input's class does not change
// its development.
TEST(ComputeEconomicDetails, StarportDevelopmentByRollAndClass) {
    // Rows: development roll 1-10; columns: classes A, B, C, D.
    constexpr double kDevelopment[10][4] = {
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
    };
    for (int roll = 1; roll <= 10; ++roll) {
        // Classes are walked by index, so the columns of kDevelopment follow the order of
        // StarportType.
        for (std::size_t type = 0; type < kStarportTypeCount; ++type) {
            DetailsInput input;
            input.starports = StarportSet({static_cast<StarportType>(type)});
            input.starportRoll = roll;
            EXPECT_EQ(Compute(input).StarportDevelopment, kDevelopment[roll - 1][type])
                << "roll " << roll << ", class " << kStarportTypeNames[type];
        }
    }
}

TEST(ComputeEconomicDetails, FinishedGoodsCurvesAtDevelopmentOne) {
    // A: 2 - 2/2; B: 1.7 - 1.7/sqrt(5.89796); C: 1.4 - 1.4/3.5, all 1 to
    // four decimals. D: 1.01 - 1.01/11.
    struct Case {
        StarportType type;
        double multiplier;
        double tolerance;
    };
    // A, B and C reach 1 only to four decimals, hence the looser tolerance; D's curve, 1.01 − 1.01
    // / sqrt(1 + 120), sits well below 1.
    for (const auto& c : {Case{StarportType::A, 1, 0.00005}, Case{StarportType::B, 1, 0.00005},
                          Case{StarportType::C, 1, 0.00005}, Case{StarportType::D, 1.01 * 10 / 11, kExact}}) {
        DetailsInput input;
        input.starports = StarportSet({c.type});
        EXPECT_NEAR(Compute(input).FinishedGoodsTradeMultiplier, c.multiplier, c.tolerance)
            << "class " << kStarportTypeNames[static_cast<std::size_t>(c.type)];
    }
}

TEST(ComputeEconomicDetails, FinishedGoodsCurvesAtHigherDevelopment) {
    struct Case {
        StarportType type;
        int roll;
        double multiplier;  // ceiling - ceiling / sqrt(development + offset), by hand
    };
    // Each class adds its own offset to the development before the square root: 3 for A, 4.89796
    // for B, 11.25 for C and 120 for D. The traces at development 1 and the cases here both show
    // these offsets.
    const Case cases[] = {
        {StarportType::A, 10, 1.051375989097502},   // 2 - 2 / sqrt(4.445)
        {StarportType::B, 10, 1.014937035434649},   // 1.7 - 1.7 / sqrt(6.15796)
        {StarportType::C, 2, 1.000244673282145},    // 1.4 - 1.4 / sqrt(12.265), just above 1
        {StarportType::D, 10, 0.9181833358000893},  // 1.01 - 1.01 / sqrt(121.004)
    };
    for (const auto& c : cases) {
        DetailsInput input;
        input.starports = StarportSet({c.type});
        input.starportRoll = c.roll;
        EXPECT_NEAR(Compute(input).FinishedGoodsTradeMultiplier, c.multiplier, 1e-12)
            << "class " << kStarportTypeNames[static_cast<std::size_t>(c.type)] << ", roll " << c.roll;
    }
}

// With several classes set, the whole record must equal the one computed for the last set class in
// A-to-D order alone.
TEST(ComputeEconomicDetails, TheLastTickedStarportClassDecides) {
    struct Case {
        const char* name;
        StarportSet ticked;
        StarportType deciding;
    };
    const Case cases[] = {
        {"A and C", StarportSet({StarportType::A, StarportType::C}), StarportType::C},
        {"A and B", StarportSet({StarportType::A, StarportType::B}), StarportType::B},
        {"B and D", StarportSet({StarportType::B, StarportType::D}), StarportType::D},
        {"A, B and C", StarportSet({StarportType::A, StarportType::B, StarportType::C}), StarportType::C},
        {"all four", StarportSet({StarportType::A, StarportType::B, StarportType::C, StarportType::D}),
         StarportType::D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetailsInput several;
        several.starports = c.ticked;
        several.starportRoll = 5;
        // Copying keeps every other input, so only the starport set differs between the two runs.
        DetailsInput alone = several;
        alone.starports = StarportSet({c.deciding});
        EXPECT_EQ(Compute(several), Compute(alone));
    }
    DetailsInput aAndC;
    aAndC.starports = StarportSet({StarportType::A, StarportType::C});
    aAndC.starportRoll = 5;
    // Roll 5 on class C reads 1.053 from the development table, not A's 1.293.
    EXPECT_EQ(Compute(aAndC).StarportDevelopment, 1.053);
}

// An empty set zeroes the development and the finished-goods multiplier, and with them the final
// product, budget and expenses. The base product and taxation rate do not read the starport, so
// they keep their values.
TEST(ComputeEconomicDetails, WithoutAStarportTheStarportFiguresAndAllThatFollowStayZero) {
    DetailsInput input;
    // Clears the default class A.
    input.starports = {};
    input.starportRoll = 10;
    input.interstellarRoll = 2;
    const auto record = Compute(input);
    EXPECT_NEAR(record.BaseGrossWorldProduct, 60, kExact);
    EXPECT_EQ(record.StarportDevelopment, 0);
    EXPECT_EQ(record.FinishedGoodsTradeMultiplier, 0);
    EXPECT_EQ(record.FinalGrossWorldProduct, 0);
    EXPECT_EQ(record.GovernmentBudget, 0);
    EXPECT_EQ(record.CivilianExpenses, 0);
    // The starport roll is still drawn, so the third draw is still the
    // interstellar roll.
    EXPECT_EQ(record.InterstellarDemandMultiplier, 0.94);
    EXPECT_NEAR(record.TaxationRate, 0.09, kExact);
}

// Roll 7 gives 1, and each step from 3 to 11 moves 0.01. The ends jump 0.02: 2 gives 0.94, and 12
// and 13 both give 1.06.
TEST(ComputeEconomicDetails, InterstellarDemandByRoll) {
    struct Row {
        int roll;
        double multiplier;
    };
    const Row table[] = {{2, 0.94}, {3, 0.96}, {4, 0.97},  {5, 0.98},  {6, 0.99},  {7, 1},
                         {8, 1.01}, {9, 1.02}, {10, 1.03}, {11, 1.04}, {12, 1.06}, {13, 1.06}};
    for (const auto& row : table) {
        DetailsInput input;
        input.interstellarRoll = row.roll;
        EXPECT_EQ(Compute(input).InterstellarDemandMultiplier, row.multiplier) << "roll " << row.roll;
    }
}

TEST(ComputeEconomicDetails, GovernmentSetsTaxBaseAndSpendingFactor) {
    struct Row {
        int government;
        double taxBase, spendingFactor;
    };
    const Row table[] = {
        {0, 0.05, 0.95}, {1, 0.2, 1.1},   {2, 0.3, 1.4},   {3, 0.2, 1.3},   {4, 0.25, 1.15}, {5, 0.25, 1.35},
        {6, 0, 1},       {7, 0, 1},       {8, 0.4, 1.3},   {9, 0.35, 1.35}, {10, 0.3, 1.05}, {11, 0.25, 1},
        {12, 0.3, 1.25}, {13, 0.4, 1.05}, {14, 0.35, 1.1}, {15, 0.35, 1.2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("government " + std::to_string(row.government));
        DetailsInput input;
        input.profile.Government = row.government;
        const auto record = Compute(input);
        EXPECT_EQ(record.GovernmentTaxBase, row.taxBase);
        EXPECT_EQ(record.GovernmentSpendingFactor, row.spendingFactor);
        // Law 6 and Culture 3 add 0.09 to the tax base.
        EXPECT_NEAR(record.TaxationRate, row.taxBase + 0.09, kExact);
        // The final product stays 60 for every government, so the budget is the taxation rate
        // times 60. The expenses follow the hand trace in FiguresFollowFromTheBaseProduct with
        // this row's spending factor.
        EXPECT_NEAR(record.GovernmentBudget, (row.taxBase + 0.09) * 60, 1e-9);
        EXPECT_NEAR(record.CivilianExpenses, 0.17 * 1.1 * row.spendingFactor * (row.taxBase + 0.09) * 60, 1e-9);
    }
}

// Each roll gives a value no other position could: a trade factor of 0.7 needs 12 or 13, and a
// development of 1.423 needs roll 9 on class A. Were the draws taken in another order, 9 as the
// trade roll would give 0.5.
TEST(ComputeEconomicDetails, DrawsTradeFactorThenStarportThenInterstellarDemand) {
    DetailsInput input;
    input.tradeRoll = 12;
    input.starportRoll = 9;
    input.interstellarRoll = 2;
    const auto record = Compute(input);
    EXPECT_EQ(record.ExcessTradeFactor, 0.7);
    EXPECT_EQ(record.StarportDevelopment, 1.423);
    EXPECT_EQ(record.InterstellarDemandMultiplier, 0.94);
}

// Counting every outcome takes the government's products as the base
// product scaled by the record's factors, and its other figures as the same
// whatever the base product and the finished-goods multiplier: both must hold
// of the step itself, bit for bit, over the whole range of its inputs.
TEST(ComputeGovernment, ItsProductsScaleTheBaseProductAndNothingElseReadsIt) {
    // A fixed seed keeps the 2000 trials the same on every run.
    std::mt19937_64 random(20261213);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int trial = 0; trial < 2000; ++trial) {
        ProfileValues profile;
        profile.Government = static_cast<int>(random() % 16);
        profile.LawLevel = static_cast<int>(random() % 16);
        EconomyRecord start;
        start.Culture = static_cast<double>(random() % 16);
        start.Infrastructure = static_cast<double>(random() % 16);
        // Every tenth trial takes a zero base product and every seventh a zero multiplier; the
        // rest spread the product from e^-20 to e^30 to catch rounding at any scale.
        start.BaseGrossWorldProduct = trial % 10 == 0 ? 0.0 : std::exp(uniform(-20, 30));
        start.FinishedGoodsTradeMultiplier = trial % 7 == 0 ? 0.0 : uniform(0, 2);
        const int roll = 2 + static_cast<int>(random() % 12);

        // Takes the record by value, so start stays untouched for the direct formula and for
        // building other.
        const auto government = [&](EconomyRecord record) {
            ScriptedRandomSource source({test::ValueFor(kInterstellarDemandDie, roll)});
            DiceCup dice(source);
            ComputeGovernment(profile, record, dice);
            return record;
        };
        const EconomyRecord record = government(start);
        // ScaleBaseProduct, applied to the start's base product and the scales read from the
        // result, must match the step's products bit for bit.
        const ScaledProducts products = ScaleBaseProduct(start.BaseGrossWorldProduct, ProductScalesOf(profile, record));
        EXPECT_EQ(record.FinalGrossWorldProduct, products.finalProduct);
        EXPECT_EQ(record.GovernmentBudget, products.budget);
        EXPECT_EQ(record.CivilianExpenses, products.civilianExpenses);

        // Only the base product and the finished-goods multiplier change, with the same roll, so
        // every other figure and each scale must come out equal; none of them may read those two
        // inputs.
        EconomyRecord other = start;
        other.BaseGrossWorldProduct = std::exp(uniform(-20, 30));
        other.FinishedGoodsTradeMultiplier = uniform(0, 2);
        const EconomyRecord otherRecord = government(other);
        EXPECT_EQ(otherRecord.InterstellarDemandMultiplier, record.InterstellarDemandMultiplier);
        EXPECT_EQ(otherRecord.GovernmentTaxBase, record.GovernmentTaxBase);
        EXPECT_EQ(otherRecord.LawCultureTax, record.LawCultureTax);
        EXPECT_EQ(otherRecord.TaxationRate, record.TaxationRate);
        EXPECT_EQ(otherRecord.GovernmentSpendingFactor, record.GovernmentSpendingFactor);
        const ProductScales scales = ProductScalesOf(profile, record);
        const ProductScales otherScales = ProductScalesOf(profile, otherRecord);
        EXPECT_EQ(otherScales.taxationRate, scales.taxationRate);
        EXPECT_EQ(otherScales.expenseRate, scales.expenseRate);
        EXPECT_EQ(otherScales.interstellarDemand, scales.interstellarDemand);
    }
}

}  // namespace
}  // namespace kolvane
