/*
 * Checks the plain-text report that FormatReport builds from an EconomyRecord: the full run of 28
 * lines, the break text between them, and how each kind of figure is printed. Most tests start
 * from one filled record, change a field or two, split the output on the break and compare lines
 * by index. Adding or moving a report line therefore shifts every index used below. Separators and
 * the break text are arguments, so one record is checked under English separators, comma-decimal
 * ones and a bare line feed.
 */
#include "report/FormatReport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

// Cuts text at each occurrence of lineBreak and keeps the piece after the last one, so n breaks
// give n + 1 pieces. A text ending in a break gives a trailing empty piece, and empty text gives
// one empty piece. lineBreak must be non-empty, because start only moves forward by its size.
std::vector<std::string> Split(const std::string& text, std::string_view lineBreak) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // start jumps past the whole break, so with CR LF neither character is left at the edge of the
    // next piece.
    for (std::size_t end; (end = text.find(lineBreak, start)) != std::string::npos; start = end + lineBreak.size()) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A run that gave Resources 9, Labor 6, Infrastructure 7 and Culture 5,
// demand 6 and an excess factor of 0.4: a trade of 9 + 3 x 0.4.
EconomyRecord ExcessRecord() {
    EconomyRecord record;
    record.ResourcesDigit = "9";
    record.LaborDigit = "6";
    record.InfrastructureDigit = "7";
    record.CultureDigit = "5";
    record.PlanetaryDemand = 6;
    // 9 + 3 x 0.4 is only close to 10.2 in binary, and the report must still print 10.2.
    record.ResourceTrade = 9 + 3 * 0.4;
    // The label carries its own leading blank, which is why the report line reads "10.2 Excess"
    // with one space.
    record.TradeBalanceLabel = " Excess";
    record.BaseGrossWorldProduct = 100000;
    // Four decimals round this up to 1.0514.
    record.FinishedGoodsTradeMultiplier = 1.051375989097502;
    record.InterstellarDemandMultiplier = 1;
    // Too small to survive four decimals, so the report shows 0.0 RU for a non-zero product.
    record.FinalGrossWorldProduct = 0.00001;
    // Printed as 0.37%: the rate goes out as stored, followed by a percent sign, not scaled by
    // 100.
    record.TaxationRate = 0.37;
    // The money form keeps four decimals, so this prints as 1,234,567.8912.
    record.GovernmentBudget = 1234567.891239;
    record.CivilianExpenses = 60;
    return record;
}

// The default break, left out here, is CR LF, which is what the split uses.
std::vector<std::string> ReportLines(const EconomyRecord& record) {
    return Split(FormatReport(record, NumberSeparators::English()), "\r\n");
}

TEST(FormatReport, WritesEveryLineInOrder) {
    // The indexes used later come from this order: 10 is Resource Trade, 12 the finished-goods
    // multiplier, 13 the interstellar multiplier, 14 the final product, 16 the budget and 17
    // civilian expenses. Demand and the interstellar multiplier print with no forced decimal,
    // while money figures get grouping and at least one decimal.
    const std::vector<std::string> expected = {
        "ECONOMIC EXTENSIONS",
        "",
        "Resources: 9",
        "Labor: 6",
        "Infrastructure: 7",
        "Culture: 5",
        "",
        "ECONOMIC DETAILS",
        "",
        "Planetary Demand: 6 RA",
        "Resource Trade: 10.2 Excess",
        "Base Gross World Product: 100,000.0 RU",
        "Finished Goods Trade Multiplier: 1.0514",
        "Interstellar Demand Multiplier: 1",
        "Final Gross World Product: 0.0 RU",
        "Taxation Rate: 0.37%",
        "Government Budget: 1,234,567.8912 RU",
        "Civilian Expenses: 60.0 RU",
        "",
        "Created using 'Orbilon Kolvane (V1)'",
        "",
        std::string(kNoticeLines[0]),
        "",
        std::string(kNoticeLines[1]),
        "",
        std::string(kNoticeLines[2]),
        "",
        std::string(kNoticeLines[3]),
    };
    EXPECT_EQ(ReportLines(ExcessRecord()), expected);
}

TEST(FormatReport, StartsWithTheHeadingAndEndsWithTheLastNoticeWithoutABreak) {
    const auto text = FormatReport(ExcessRecord(), NumberSeparators::English());
    EXPECT_TRUE(text.starts_with("ECONOMIC EXTENSIONS\r\n"));
    // The last notice must be the final text, and the next check makes sure that no break, not
    // even a trailing one, follows it.
    EXPECT_TRUE(text.ends_with(kNoticeLines[3]));
    EXPECT_FALSE(text.ends_with("\r\n"));
    // Every line feed follows a carriage return and every carriage return
    // precedes a line feed: 27 breaks for 28 lines.
    std::size_t breaks = 0;
    // Pairing every LF with a CR before it, and every CR with an LF after it, catches a lone CR or
    // LF that splitting on CR LF would leave hidden inside a line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // The assertion stops the test before text[i - 1] could be read ahead of the start.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], '\r') << "at " << i;
            ++breaks;
        }
        if (text[i] == '\r') {
            // Guards the read of text[i + 1] past the end of the text.
            ASSERT_LT(i + 1, text.size());
            EXPECT_EQ(text[i + 1], '\n') << "at " << i;
        }
    }
    EXPECT_EQ(breaks, 27u);
}

TEST(FormatReport, ResourceTradePrintsWholeOrFractionalWithItsLabel) {
    struct Case {
        double trade;
        const char* label;
        const char* line;
    };
    // A whole trade prints with no decimal point. 4 + 3 x 0.4 and 9 + 4 x 0.7 have binary tails
    // that must not show, and zero prints as a bare 0.
    const Case cases[] = {
        {6, " Excess", "Resource Trade: 6 Excess"},
        {4 + 3 * 0.4, " Deficit", "Resource Trade: 5.2 Deficit"},
        {9 + 4 * 0.7, " Excess", "Resource Trade: 11.8 Excess"},
        {0, " Excess", "Resource Trade: 0 Excess"},
    };
    for (const auto& c : cases) {
        auto record = ExcessRecord();
        record.ResourceTrade = c.trade;
        record.TradeBalanceLabel = c.label;
        // at() makes a report that is too short fail the test instead of reading out of range.
        EXPECT_EQ(ReportLines(record).at(10), c.line);
    }
}

TEST(FormatReport, InterstellarMultiplierPrintsInGeneralForm) {
    struct Case {
        double multiplier;
        const char* line;
    };
    for (const auto& c :
         {Case{1, "Interstellar Demand Multiplier: 1"}, Case{0.94, "Interstellar Demand Multiplier: 0.94"},
          Case{1.06, "Interstellar Demand Multiplier: 1.06"}}) {
        auto record = ExcessRecord();
        record.InterstellarDemandMultiplier = c.multiplier;
        EXPECT_EQ(ReportLines(record).at(13), c.line);
    }
}

TEST(FormatReport, AWorldWithoutAStarportPrintsZeros) {
    auto record = ExcessRecord();
    record.FinishedGoodsTradeMultiplier = 0;
    record.FinalGrossWorldProduct = 0;
    record.GovernmentBudget = 0;
    record.CivilianExpenses = 0;
    const auto lines = ReportLines(record);
    // A zero multiplier takes the one-decimal form, 0.0, not the bare 0 that the general-form
    // lines print.
    EXPECT_EQ(lines.at(12), "Finished Goods Trade Multiplier: 0.0");
    EXPECT_EQ(lines.at(14), "Final Gross World Product: 0.0 RU");
    EXPECT_EQ(lines.at(16), "Government Budget: 0.0 RU");
    EXPECT_EQ(lines.at(17), "Civilian Expenses: 0.0 RU");
}

TEST(FormatReport, AFreshRecordPrintsEmptyDigitsAndZeros) {
    // A default record has empty digit strings, zero numbers and an empty label, so the Resources
    // line ends after its colon and blank, and Resource Trade ends right after its 0.
    const auto lines = ReportLines(EconomyRecord{});
    // Checked first so the indexed reads below stay in range.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[2], "Resources: ");
    EXPECT_EQ(lines[9], "Planetary Demand: 0 RA");
    EXPECT_EQ(lines[10], "Resource Trade: 0");
    EXPECT_EQ(lines[13], "Interstellar Demand Multiplier: 0");
    // The rate uses the same at-least-one-decimal form as money, so zero prints as 0.0%.
    EXPECT_EQ(lines[15], "Taxation Rate: 0.0%");
}

TEST(FormatReport, UsesTheGivenSeparators) {
    // Comma decimal and dot grouping swap every mark in the fractional and money figures.
    const auto lines = Split(FormatReport(ExcessRecord(), NumberSeparators{',', '.'}), "\r\n");
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[10], "Resource Trade: 10,2 Excess");
    EXPECT_EQ(lines[11], "Base Gross World Product: 100.000,0 RU");
    EXPECT_EQ(lines[12], "Finished Goods Trade Multiplier: 1,0514");
    EXPECT_EQ(lines[15], "Taxation Rate: 0,37%");
    EXPECT_EQ(lines[16], "Government Budget: 1.234.567,8912 RU");
}

TEST(FormatReport, TakesAnotherLineBreak) {
    const auto record = ExcessRecord();
    // With a bare line feed as the break, the lines are the same as with CR LF, and no CR appears
    // anywhere in the text.
    const auto text = FormatReport(record, NumberSeparators::English(), "\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_EQ(Split(text, "\n"), ReportLines(record));
}

}  // namespace
}  // namespace kolvane
