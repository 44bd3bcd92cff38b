#include "exact/ProductFigure.h"

#include "exact/ExactEconomy.h"
#include "exact/FigureCounts.h"
#include "exact/ProductCount.h"
#include "generator/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// A product kept as its parts must answer every question as the list of all
// its outcomes does. The list is worked out pair by pair with the rules' own
// multiplications (the brute-force tests hold it to every outcome rolled), so
// it is the reference here: the searches over the parts take shortcuts
// through approximate products, and a shortcut that cut one outcome wrong
// would show as a count or a value that differs.
void ExpectSameAsItsList(const FigureCounts& parts, const std::string& name) {
    ASSERT_NE(parts.Product(), nullptr) << name;
    const FigureDistribution listed = FigureCounts(parts.Values(), parts.Counts()).Sorted();
    const std::uint64_t outcomes = listed.Outcomes();
    ASSERT_EQ(parts.Outcomes(), outcomes) << name;
    EXPECT_EQ(parts.Minimum(), listed.Minimum()) << name;
    EXPECT_EQ(parts.Maximum(), listed.Maximum()) << name;
    EXPECT_NEAR(parts.Mean(), listed.Mean(), 1e-13 * std::fabs(listed.Mean())) << name;
    EXPECT_EQ(HistogramCounts(parts), HistogramCounts(listed)) << name;

    // Positions at the ends, the quartiles and spread between.
    std::vector<std::uint64_t> positions = {
        0, 1, outcomes / 4, outcomes / 2, outcomes / 2 + 1, 3 * outcomes / 4, outcomes - 2, outcomes - 1};
    std::mt19937_64 random(outcomes);
    for (int i = 0; i < 300; ++i) positions.push_back(random() % outcomes);
    const std::vector<double> found = parts.ValuesAt(positions);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(found[i], listed.ValueAt(positions[i])) << name << " at " << positions[i];
    }
    for (const auto& [numerator, denominator] : {std::pair{1, 4}, {1, 2}, {3, 4}, {1, 3}, {99, 100}}) {
        EXPECT_EQ(parts.Quantile(numerator, denominator), listed.Quantile(numerator, denominator)) << name;
    }

    // Counts at values that are outcomes, at their neighbours, and beyond.
    std::vector<double> at = {0.0, -1.0, std::numeric_limits<double>::infinity(), listed.Maximum() * 2};
    const std::vector<double>& values = listed.Values();
    for (std::size_t i = 0; i < values.size(); i += std::max<std::size_t>(1, values.size() / 400)) {
        at.push_back(values[i]);
        at.push_back(std::nextafter(values[i], 0.0));
        at.push_back(std::nextafter(values[i], std::numeric_limits<double>::infinity()));
    }
    for (const double x : at) {
        EXPECT_EQ(parts.CountBelow(x), listed.CountBelow(x)) << name << " below " << x;
        EXPECT_EQ(parts.CountAtMost(x), listed.CountAtMost(x)) << name << " at most " << x;
    }
}

World MakeWorld(const char* profile, const char* codes, const char* starports) {
    return {*ParseProfile(profile), *ParseTradeCodes(codes), *ParseStarports(starports)};
}

// Bases each with rates of its own: {value, count, taxation, expense}.
struct BaseWithRates {
    double value;
    std::uint64_t count;
    double taxation;
    double expense;
};

std::shared_ptr<ProductFigure::Bases> BasesOf(const std::vector<BaseWithRates>& list) {
    auto bases = std::make_shared<ProductFigure::Bases>();
    for (const BaseWithRates& base : list) {
        bases->Add({base.value, base.count}, static_cast<std::uint32_t>(bases->rates.size()));
        bases->rates.push_back({base.taxation, base.expense});
    }
    return bases;
}

TEST(ProductFigure, AWorldsProductsAnswerAsTheirListsDo) {
    const World worlds[] = {
        MakeWorld("766A500", "Hi,In", "B"),
        MakeWorld("A8AF935", "Hi,In,Ri", "A,B,C,D"),
        MakeWorld("5A77335", "Po,Na,Ni", "D"),
        MakeWorld("9C9F912", "Ag,De,Fl,Ic,Lo,Va,Wa", "C"),
    };
    for (const World& world : worlds) {
        const ExactEconomy economy(world);
        for (const auto member : kScaledProducts) {
            ExpectSameAsItsList(economy.Figure(member), std::string(FieldOf(member).name));
        }
    }
}

// Parts made to be hard on the shortcuts: bases a unit in the last place
// apart, rates and scales whose products round differently in the rules'
// order than in the approximation's, ties between different pairs of dice,
// and zeros in the bases, the rates and the scales.
TEST(ProductFigure, NearTiesAndZerosAreCountedExactly) {
    std::mt19937_64 random(7);
    std::vector<BaseWithRates> bases;
    double value = 1.0;
    for (int i = 0; i < 3000; ++i) {
        value = i % 50 == 0 ? value * 1.37 : std::nextafter(value, 10.0);
        const double taxation = i % 97 == 0 ? 0.0 : 0.05 + 0.01 * static_cast<double>(random() % 30);
        const double expense = 0.01 * static_cast<double>(random() % 40) * 1.1 * 1.35;
        bases.push_back({i % 211 == 0 ? 0.0 : value, 1 + random() % 5, taxation, expense});
    }
    std::vector<ProductFigure::Scale> scales;
    for (const double goods : {0.0, 1.0, 0.7, 1.4, 0.35, 1.2, 0.6}) {
        for (const double demand : {0.94, 0.96, 1.0, 1.02, 1.06, 0.5})
            scales.push_back({goods, demand, 1 + random() % 3});
    }
    const auto shared = BasesOf(bases);
    ASSERT_TRUE(ProductFigure::Searchable(*shared, scales));
    for (int which = 0; which < 3; ++which) {
        const FigureCounts parts(
            std::make_shared<const ProductFigure>(static_cast<ProductFigure::Product>(which), shared, scales));
        ExpectSameAsItsList(parts, "product " + std::to_string(which));
    }
}

TEST(ProductFigure, OnlyPartsOfNoSignBelowZeroAndWithinRangeAreSearched) {
    const std::vector<ProductFigure::Scale> scales = {{1.2, 1.0, 1}};
    const auto searchable = [&](double base, double rate) {
        return ProductFigure::Searchable(*BasesOf({{base, 1, rate, 0.5}}), scales);
    };
    EXPECT_TRUE(searchable(3.5, 0.2));
    EXPECT_TRUE(searchable(0.0, 0.0));
    EXPECT_FALSE(searchable(-3.5, 0.2));
    EXPECT_FALSE(searchable(3.5, -0.2));
    EXPECT_FALSE(searchable(std::nan(""), 0.2));
    EXPECT_FALSE(searchable(std::numeric_limits<double>::infinity(), 0.2));
    EXPECT_FALSE(searchable(1e-300, 0.2));
    EXPECT_FALSE(searchable(1e200, 0.2));
    EXPECT_FALSE(
        ProductFigure::Searchable(*BasesOf({{1, 1, 0.2, 0.5}}), std::vector<ProductFigure::Scale>{{-1, 1, 1}}));
}

// Drawing an outcome at a position must reach every outcome once: over all
// positions, the values drawn are the list's own, each as often.
TEST(ProductFigure, OutcomesAtEveryPositionAreTheListsOutcomes) {
    const auto bases = BasesOf({{0.0, 2, 0.1, 0.2}, {3.5, 1, 0.2, 0.3}, {1.25, 3, 0.15, 0.1}});
    const std::vector<ProductFigure::Scale> scales = {{0.0, 1.0, 1}, {1.2, 0.94, 2}, {1.4, 1.06, 1}};
    for (int which = 0; which < 3; ++which) {
        const FigureCounts parts(
            std::make_shared<const ProductFigure>(static_cast<ProductFigure::Product>(which), bases, scales));
        std::vector<std::uint64_t> every(parts.Outcomes());
        for (std::uint64_t p = 0; p < every.size(); ++p) every[p] = p;
        std::vector<double> drawn = parts.OutcomesAt(every);
        std::sort(drawn.begin(), drawn.end());
        std::vector<double> listed;
        for (std::size_t i = 0; i < parts.Values().size(); ++i)
            listed.insert(listed.end(), parts.Counts()[i], parts.Values()[i]);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(drawn, listed) << which;
        EXPECT_EQ(parts.Outcomes(), 6u * 4u);
    }
}

}  // namespace
}  // namespace kolvane
