/*
 * Runs GenerateEconomy end to end. A WorldProfile built from seven digit strings, a trade-code
 * set, a starport set and a random source go in, and the tests check the filled EconomyRecord, the
 * values written back onto the profile, the order of calls on the source and the report text
 * returned. Scripted sources hand out dice in a fixed order, so each seven-die list here depends
 * on the order in which GenerateEconomy draws. Seeded and replaying sources test that equal inputs
 * repeat exactly. Reports are split on CR LF and compared by line index.
 */
#include "report/GenerateEconomy.h"

#include "generator/RecordFields.h"
#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

// One shared separator set keeps every report here comparable with the literal English texts.
const NumberSeparators kEnglish = NumberSeparators::English();

using test::DiceValues;
using test::ScriptedRandomSource;

// Sets each field through SetProfileField, in index order, so the array's order is the profile's
// field order.
WorldProfile Profile(const std::array<std::string_view, kProfileFieldCount>& digits) {
    WorldProfile profile;
    for (std::size_t field = 0; field < digits.size(); ++field) SetProfileField(profile, field, digits[field]);
    return profile;
}

// Splits the same way as the formatter tests, but only on CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Adding 2 skips both characters of the break.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Walks the kRecordFields table so that no field is skipped. Numbers must agree within 1e-12, so a
// product such as 0.22 need not match to the last bit. Text fields are compared through FieldText.
// Each failure names its field.
void ExpectRecordNear(const EconomyRecord& actual, const EconomyRecord& expected) {
    for (const auto& field : kRecordFields) {
        if (field.IsNumber()) {
            // field.number is a pointer to member, applied to both records.
            EXPECT_NEAR(actual.*field.number, expected.*field.number, 1e-12) << field.name;
        } else {
            EXPECT_EQ(FieldText(field, actual), FieldText(field, expected)) << field.name;
        }
    }
}

// A population-7 world of tech level A, government 6 and law 6, starport A
// alone, no trade code, with the dice 10, 10, 4, 8, 7, 1, 7.
class WorkedExample : public ::testing::Test {
protected:
    // Digit strings in profile field order; the tech digit A is read as 10, as a later test
    // confirms.
    WorldProfile profile = Profile({"7", "6", "6", "A", "5", "0", "0"});
    TradeCodeSet codes;
    StarportSet starports = StarportSet({StarportType::A});
    // DiceValues builds the source's draws from die-and-value pairs. The seven entries match the
    // seven draws that the call-order test expects.
    ScriptedRandomSource source{DiceValues({{kD12From0, 10},
                                            {kD12From0, 10},
                                            {kD12From2, 4},
                                            {kD12From2, 8},
                                            {kD12From2, 7},
                                            {kD10From1, 1},
                                            {kD12From2, 7}})};
    // A member, so tests can read the record after Run.
    EconomyRecord record;

    // Uses the fixture's current members, so a test can change the profile, codes or starports
    // before calling it, and inspect record and profile afterwards.
    EconomyReport Run() { return GenerateEconomy(profile, codes, starports, source, record, kEnglish); }
};

TEST_F(WorkedExample, FillsTheWholeRecord) {
    Run();
    // Demand 10 equals Resources 10, so surplus and shortfall are both 0. Both trade figures then
    // equal 10 whichever factor applies, and the label is " Excess".
    const EconomyRecord expected{
        .Resources = 10,
        .ResourcesDigit = "A",
        .Labor = 6,
        .LaborDigit = "6",
        .Infrastructure = 10,
        .InfrastructureDigit = "A",
        .Culture = 4,
        .CultureDigit = "4",
        .DemandBase = 10,       // population above 3: the larger of 10 and 10
        .PlanetaryDemand = 10,  // roll 8 + 1 - 1: row 10, column 8
        .Surplus = 0,
        .ExcessTradeFactor = 0.5,  // trade-factor roll 7
        .ExcessTrade = 10,
        .Shortfall = 0,
        .DeficitTradeFactor = 0.4,
        .DeficitTrade = 10,
        .ResourceTrade = 10,
        .TradeBalanceLabel = " Excess",
        .PopulationFactor = 0.5,  // 5 x 10^(6 - 7)
        .BaseGrossWorldProduct = 10,
        .StarportDevelopment = 1,
        .FinishedGoodsTradeMultiplier = 1,
        .InterstellarDemandMultiplier = 1,
        .FinalGrossWorldProduct = 10,
        .GovernmentTaxBase = 0,
        .LawCultureTax = 0.1,
        .TaxationRate = 0.1,
        .GovernmentBudget = 1,
        .GovernmentSpendingFactor = 1,
        .CivilianExpenses = 0.22,  // (4 + 10 + 6) / 100 x 1.1
    };
    ExpectRecordNear(record, expected);
}

TEST_F(WorkedExample, KeepsTheConvertedDigitsWithTheProfile) {
    Run();
    // GenerateEconomy stores the numeric value of each digit on the profile it is given:
    // population 7, government 6, law 6 and tech A as 10.
    EXPECT_EQ(profile.PopulationValue, 7);
    EXPECT_EQ(profile.GovernmentValue, 6);
    EXPECT_EQ(profile.LawLevelValue, 6);
    EXPECT_EQ(profile.TechLevelValue, 10);
}

TEST_F(WorkedExample, ReturnsTheReportByteForByte) {
    // The whole text down to the last notice. Blank lines separate the notices, and no break
    // follows the last one.
    const std::string expected = std::string(
                                     "ECONOMIC EXTENSIONS\r\n"
                                     "\r\n"
                                     "Resources: A\r\n"
                                     "Labor: 6\r\n"
                                     "Infrastructure: A\r\n"
                                     "Culture: 4\r\n"
                                     "\r\n"
                                     "ECONOMIC DETAILS\r\n"
                                     "\r\n"
                                     "Planetary Demand: 10 RA\r\n"
                                     "Resource Trade: 10 Excess\r\n"
                                     "Base Gross World Product: 10.0 RU\r\n"
                                     "Finished Goods Trade Multiplier: 1.0\r\n"
                                     "Interstellar Demand Multiplier: 1\r\n"
                                     "Final Gross World Product: 10.0 RU\r\n"
                                     "Taxation Rate: 0.1%\r\n"
                                     "Government Budget: 1.0 RU\r\n"
                                     "Civilian Expenses: 0.22 RU\r\n"
                                     "\r\n"
                                     "Created using 'Orbilon Kolvane (V1)'\r\n"
                                     "\r\n") +
                                 std::string(kNoticeLines[0]) + "\r\n\r\n" + std::string(kNoticeLines[1]) + "\r\n\r\n" +
                                 std::string(kNoticeLines[2]) + "\r\n\r\n" + std::string(kNoticeLines[3]);
    EXPECT_EQ(Run(), expected);
}

TEST_F(WorkedExample, WithoutAStarportTheProductsAndMultiplierReadZero) {
    // With no starport, the multiplier and the final product drop to 0, and budget and expenses
    // print as zero after them. The base product is unaffected by the starport set.
    starports = {};
    const auto lines = Lines(Run());
    EXPECT_EQ(record.FinishedGoodsTradeMultiplier, 0);
    EXPECT_EQ(record.FinalGrossWorldProduct, 0);
    EXPECT_NEAR(record.BaseGrossWorldProduct, 10, 1e-12);
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[12], "Finished Goods Trade Multiplier: 0.0");
    EXPECT_EQ(lines[14], "Final Gross World Product: 0.0 RU");
    EXPECT_EQ(lines[16], "Government Budget: 0.0 RU");
    EXPECT_EQ(lines[17], "Civilian Expenses: 0.0 RU");
}

TEST(GenerateEconomy, ReseedsOnceThenDrawsSevenWhateverTheCodesAndStarports) {
    // No code, then each code alone, then every code together.
    std::vector<std::pair<std::string, TradeCodeSet>> codeSets = {{"no code", {}}};
    TradeCodeSet all;
    for (std::size_t i = 0; i < kTradeCodeCount; ++i) {
        codeSets.push_back({std::string(kTradeCodeNames[i]), TradeCodeSet({static_cast<TradeCode>(i)})});
        all.SetIndex(i, true);
    }
    codeSets.push_back({"every code", all});
    const StarportSet starportSets[] = {
        {},
        StarportSet({StarportType::A}),
        StarportSet({StarportType::A, StarportType::B, StarportType::C, StarportType::D})};

    using Call = ScriptedRandomSource::Call;
    // One reseed, then exactly seven draws. A code or starport that added or skipped a draw would
    // shift every later die.
    const std::vector<Call> expected = {Call::Reseed, Call::Next, Call::Next, Call::Next,
                                        Call::Next,   Call::Next, Call::Next, Call::Next};
    for (const auto& [name, codes] : codeSets) {
        for (const auto& starports : starportSets) {
            // Names the code set in any failure inside this pass.
            SCOPED_TRACE(name);
            WorldProfile profile = Profile({"5", "3", "4", "9", "2", "1", "1"});
            // kDrawCount draws, all 0.5. Only the call log matters here, not the values drawn.
            ScriptedRandomSource source(std::vector<double>(kDrawCount, 0.5));
            EconomyRecord record;
            GenerateEconomy(profile, codes, starports, source, record, kEnglish);
            EXPECT_EQ(source.Calls(), expected);
        }
    }
}

TEST(GenerateEconomy, EachDrawFeedsItsOwnQuantity) {
    // Population 5 (-1) and Culture 11 (+3) move demand roll 5 to 7; the base
    // is the larger of Resources 3 and Infrastructure 7. Demand 7 outruns
    // Resources 3: 3 + 4 x 0.6.
    WorldProfile profile = Profile({"5", "2", "3", "7", "4", "0", "0"});
    // All seven values differ, so a die fed to the wrong quantity would change one of the checks
    // below. The fifth die, 12, gives the deficit factor 0.6.
    ScriptedRandomSource source(DiceValues({{kD12From0, 3},
                                            {kD12From0, 7},
                                            {kD12From2, 11},
                                            {kD12From2, 5},
                                            {kD12From2, 12},
                                            {kD10From1, 9},
                                            {kD12From2, 2}}));
    EconomyRecord record;
    GenerateEconomy(profile, {}, StarportSet({StarportType::A}), source, record, kEnglish);
    EXPECT_EQ(record.Resources, 3);
    EXPECT_EQ(record.Infrastructure, 7);
    EXPECT_EQ(record.Culture, 11);
    EXPECT_EQ(record.DemandBase, 7);
    EXPECT_EQ(record.PlanetaryDemand, 7);
    EXPECT_EQ(record.DeficitTradeFactor, 0.6);
    // 3 + 4 x 0.6 is only near 5.4 in binary, hence the tolerance.
    EXPECT_NEAR(record.ResourceTrade, 5.4, 1e-12);
    EXPECT_EQ(record.TradeBalanceLabel, " Deficit");
    EXPECT_EQ(record.StarportDevelopment, 1.423);
    EXPECT_EQ(record.InterstellarDemandMultiplier, 0.94);
}

TEST(GenerateEconomy, ExtensionsOfTenOrMoreReportAsLetters) {
    // Tech 8 adds 3 belts and 5 gas giants: 11 + 8 + 1 (Hi) is 20, clamped
    // to 16; Infrastructure 11 + 1 is 12; Culture 13.
    WorldProfile profile = Profile({"8", "4", "4", "8", "1", "3", "5"});
    ScriptedRandomSource source(DiceValues({{kD12From0, 11},
                                            {kD12From0, 11},
                                            {kD12From2, 13},
                                            {kD12From2, 7},
                                            {kD12From2, 7},
                                            {kD10From1, 1},
                                            {kD12From2, 7}}));
    EconomyRecord record;
    // Only Hi and no starport; the extension lines come before any starport-dependent figure.
    const auto lines = Lines(GenerateEconomy(profile, TradeCodeSet({TradeCode::Hi}), {}, source, record, kEnglish));
    ASSERT_GE(lines.size(), 6u);
    // Values from ten up are written as letters counting from A: 16 is G, 12 is C, 13 is D.
    EXPECT_EQ(lines[2], "Resources: G");
    EXPECT_EQ(lines[3], "Labor: 7");
    EXPECT_EQ(lines[4], "Infrastructure: C");
    EXPECT_EQ(lines[5], "Culture: D");
}

TEST(GenerateEconomy, AFixedSequenceOnFreshRecordsRepeatsRecordAndReport) {
    const std::pair<TradeCodeSet, StarportSet> inputs[] = {
        {{}, StarportSet({StarportType::A})},
        {TradeCodeSet({TradeCode::Ba, TradeCode::Ri}), StarportSet({StarportType::B, StarportType::D})},
        {TradeCodeSet({TradeCode::As, TradeCode::In, TradeCode::Wa}), {}},
    };
    // For each mix of codes and starports, two sources built with the same seed must give equal
    // records and equal reports.
    for (const auto& [codes, starports] : inputs) {
        SeededRandomSource firstSource(2024);
        SeededRandomSource secondSource(2024);
        WorldProfile firstProfile = Profile({"9", "C", "7", "E", "8", "2", "4"});
        // Each run gets its own copy of the profile, because GenerateEconomy writes into the
        // profile it is given.
        WorldProfile secondProfile = firstProfile;
        EconomyRecord first;
        EconomyRecord second;
        const auto firstReport = GenerateEconomy(firstProfile, codes, starports, firstSource, first, kEnglish);
        const auto secondReport = GenerateEconomy(secondProfile, codes, starports, secondSource, second, kEnglish);
        EXPECT_EQ(first, second);
        EXPECT_EQ(firstReport, secondReport);
    }

    // A replaying source rewinds at every reseed, so one source serves both.
    const auto codes = TradeCodeSet({TradeCode::Po});
    // Built from seven dice and RunDice(codes). Since it rewinds at each reseed, the second run
    // sees the same draws as the first, and the profile can be shared between the runs.
    ReplayRandomSource replay({4, 9, 6, 10, 3, 6, 11}, RunDice(codes));
    WorldProfile profile = Profile({"A", "1", "0", "F", "9", "3", "5"});
    EconomyRecord first;
    EconomyRecord second;
    const auto firstReport = GenerateEconomy(profile, codes, StarportSet({StarportType::C}), replay, first, kEnglish);
    const auto secondReport = GenerateEconomy(profile, codes, StarportSet({StarportType::C}), replay, second, kEnglish);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstReport, secondReport);
}

}  // namespace
}  // namespace kolvane
