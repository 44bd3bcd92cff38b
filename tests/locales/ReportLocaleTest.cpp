// The report text under the locale the test runs in: the separators read
// from the environment and the figures written with them.
#include "tests/locales/LocaleTable.h"

#include "generator/EconomyRecord.h"
#include "report/FormatReport.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace kolvane {
namespace {

using testing::CaseForEnvironment;
using testing::LocaleCase;

// Splits on CRLF; text after the last separator is always added, so "a\r\nb" gives {"a", "b"}, a
// trailing CRLF adds an empty last line and empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Fails with a message when the environment's locale cannot be constructed.
TEST(ReportUnderTheLocale, TheLocaleIsInstalled) {
    const LocaleCase& expected = CaseForEnvironment();
    EXPECT_NO_THROW(std::locale(std::string(expected.name)))
        << expected.name << " is not installed; scripts/install-deps.sh generates it";
}

// Compares the separators read from the environment with the table row; thousands may be nullopt,
// as for pt_PT.
TEST(ReportUnderTheLocale, SeparatorsComeFromTheLocale) {
    const LocaleCase& expected = CaseForEnvironment();
    const NumberSeparators& separators = NumberSeparators::FromEnvironment();
    EXPECT_EQ(separators.decimal, expected.decimal);
    EXPECT_EQ(separators.thousands, expected.thousands);
}

// Fills a record by hand with the table's figures, so no run or dice are involved.
TEST(ReportUnderTheLocale, FiguresUseTheLocalesSeparators) {
    const LocaleCase& expected = CaseForEnvironment();
    EconomyRecord record;
    record.ResourcesDigit = "A";
    record.LaborDigit = "6";
    record.InfrastructureDigit = "A";
    record.CultureDigit = "4";
    record.PlanetaryDemand = 15;
    record.ResourceTrade = 16.5;
    record.TradeBalanceLabel = " Excess";
    record.BaseGrossWorldProduct = 51975;
    record.FinishedGoodsTradeMultiplier = 1;
    record.InterstellarDemandMultiplier = 1;
    record.FinalGrossWorldProduct = 51975;
    record.TaxationRate = 0.15;
    record.GovernmentBudget = 7796.25;
    record.CivilianExpenses = 2487.0037;

    const auto lines = Lines(FormatReport(record, NumberSeparators::FromEnvironment()));
    // The report must have exactly 28 lines before any line is indexed.
    ASSERT_EQ(lines.size(), 28u);
    const std::string trade = "Resource Trade: " + std::string(expected.resourceTrade) + " Excess";
    const std::string product = "Base Gross World Product: " + std::string(expected.baseProduct) + " RU";
    EXPECT_EQ(lines[10], trade);
    EXPECT_EQ(lines[11], product);
    // The multiplier 1 is written with one decimal place, such as "1.0" or "1,0".
    EXPECT_EQ(lines[12], std::string("Finished Goods Trade Multiplier: 1") + expected.decimal + "0");
    // The final product equals the base, so the same expected text is used.
    EXPECT_EQ(lines[14], "Final Gross World Product: " + std::string(expected.baseProduct) + " RU");
    // The rate 0.15 is shown as "0.15%" or "0,15%", not as a percentage scaled by 100.
    EXPECT_EQ(lines[15], std::string("Taxation Rate: 0") + expected.decimal + "15%");
    EXPECT_EQ(lines[16], "Government Budget: " + std::string(expected.budget) + " RU");
    EXPECT_EQ(lines[17], "Civilian Expenses: " + std::string(expected.expenses) + " RU");
}

}  // namespace
}  // namespace kolvane
