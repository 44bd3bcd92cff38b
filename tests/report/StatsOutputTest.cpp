// The statistics as the outputs write them: a table to read, JSON Lines, CSV.
#include "batch/BatchTotal.h"
#include "batch/FigureStatistics.h"
#include "batch/StatsAccumulator.h"
#include "report/StatsCsv.h"
#include "report/StatsJson.h"
#include "report/StatsTable.h"
#include "tests/batch/StatisticsSamples.h"
#include "tests/report/WorkedExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

namespace kolvane {
namespace {

using test::Of;
using test::Records;

// The values run from 0 to 10, so each of the ten ranges is 1 wide. 0 and 0.5 fall in the first
// range, 1 and 1.5 in the second, and 5 in the sixth. 9.99 and both 10s fall in the last, because
// the maximum is put into the last range rather than an eleventh.
TEST(HistogramCounts, SplitsTheRangeIntoTenEqualParts) {
    // 0 to 10: widths of 1; the maximum falls into the last range.
    const auto counts = HistogramCounts(Of({0, 0.5, 1, 1.5, 9.99, 10, 10, 5}));
    EXPECT_EQ(counts, (std::array<std::uint64_t, kHistogramBins>{2, 2, 0, 0, 0, 1, 0, 0, 0, 3}));
    // When every value is the same the range has no width, and all three counts land in the first
    // range.
    EXPECT_EQ(HistogramCounts(Of({4, 4, 4}))[0], 3u);
}

// Every Add comes before the single Finish, and the statistics are read only after Finish. Each
// test here builds its accumulator this way.
StatsAccumulator Accumulated(const std::vector<EconomyRecord>& records) {
    StatsAccumulator stats;
    for (const auto& record : records) stats.Add(record);
    stats.Finish();
    return stats;
}

// The words of the line that starts with `key` and a blank, or none.
std::vector<std::string> RowOf(const std::string& text, const std::string& key) {
    // The key is searched with a newline before it and a blank after it, so it only matches at the
    // start of a line and as a whole word. A key on the text's very first line is never found.
    const auto at = text.find("\n" + key + " ");
    if (at == std::string::npos) return {};
    // If the row is the last line and has no newline, the length becomes huge, and substr stops at
    // the end of the text.
    std::istringstream cells(text.substr(at + 1, text.find('\n', at + 1) - at - 1));
    // Splitting on white space drops the padding that aligns the columns, so only the cells are
    // compared.
    return {std::istream_iterator<std::string>(cells), {}};
}

// As the expected texts show, the first character is the decimal mark and the second groups
// thousands, giving forms like 1.234,5.
const NumberSeparators kGerman{',', '.'};

TEST(StatsTableWriter, ListsEveryNumericFigureOfARealRun) {
    const World world = testing::WorkedExampleWorld();
    // One replaying source serves all three runs below, so every run sees the same dice and every
    // figure's four statistics agree.
    ReplayRandomSource source(testing::kWorkedExampleDice, RunDice(world.codes));
    StatsAccumulator stats;
    for (int i = 0; i < 3; ++i) stats.Add(RunEconomy(world, source).record);
    stats.Finish();

    std::string out;
    StatsTableWriter(NumberSeparators::English()).WriteWorld(out, InputWorld{world, {}, {}}, stats);
    // An rfind at position 0 tests whether the text starts with the heading.
    EXPECT_EQ(out.rfind("World 766A500, trade codes: none, starports: A, 3 runs\n\n", 0), 0u) << out;
    // Only numeric fields get a statistics row. Every other field in kRecordFields must have none.
    for (const auto& field : kRecordFields) {
        EXPECT_EQ(!RowOf(out, std::string(field.key)).empty(), field.IsNumber()) << field.key;
    }
    // The same dice every run: each figure's minimum, mean, median and
    // maximum agree, whole figures in the money form too.
    EXPECT_EQ(RowOf(out, "civilianExpenses"),
              (std::vector<std::string>{"civilianExpenses", "0.22", "0.22", "0.22", "0.22"}));
    // Whole figures still show one decimal in the money form, so 6 is written as 6.0.
    EXPECT_EQ(RowOf(out, "labor"), (std::vector<std::string>{"labor", "6.0", "6.0", "6.0", "6.0"}));
    // A figure that is the same in every run is written as this single sentence, not as a row of
    // four equal statistics.
    EXPECT_NE(out.find("finalGrossWorldProduct in RU, the same in every run: 10.0\n"), std::string::npos) << out;
}

TEST(StatsTableWriter, WritesEveryNumberInTheMoneyFormWithTheSeparatorsGiven) {
    // 1,500 runs: 1,499 of 1,234.5 RU and one of 100,000.25 RU.
    std::vector<double> products(1499, 1234.5);
    // This gives 1,500 products. The budgets are 2.5 in every run, so that row shows the same
    // value in all four columns.
    products.push_back(100000.25);
    const StatsAccumulator stats = Accumulated(Records(products, std::vector<double>(1500, 2.5)));
    const InputWorld regina{testing::WorkedExampleWorld(), "Regina", {}};

    std::string out;
    StatsTableWriter(kGerman).WriteWorld(out, regina, stats);
    // The run count is grouped with the German thousands separator too, so 1500 is written as
    // 1.500.
    EXPECT_EQ(out.rfind("World Regina (766A500), trade codes: none, starports: A, 1.500 runs\n\n", 0), 0u) << out;
    // Mean (1499 × 1234.5 + 100000.25) / 1500 = 1300.34383…: four decimals at most, like every money figure.
    EXPECT_EQ(RowOf(out, "finalGrossWorldProduct"),
              (std::vector<std::string>{"finalGrossWorldProduct", "1.234,5", "1.300,3438", "1.234,5", "100.000,25"}));
    EXPECT_EQ(RowOf(out, "governmentBudget"),
              (std::vector<std::string>{"governmentBudget", "2,5", "2,5", "2,5", "2,5"}));
    // The histogram's ranges, counts and shares in the same form, each column aligned.
    const std::string bar(40, '#');
    // The histogram lines are 40 characters wide. The full bar belongs to the range with most
    // runs, and a single run out of 1,500 is too small for even one mark.
    const std::string none(40, ' ');
    // The width is (100000.25 − 1234.5) / 10 = 9876.575, so the first range ends at 11,111.075.
    // Its share is 1499 / 1500 = 99.93%, shown as 99,9%.
    EXPECT_NE(out.find("\n  1.234,5 - 11.111,075     " + bar + "  1.499   99,9%\n"), std::string::npos) << out;
    // The last range starts at 1234.5 + 9 × 9876.575 = 90,123.675 and holds the single large run:
    // 1 / 1500 ≈ 0.07%, shown as 0,1%.
    EXPECT_NE(out.find("\n  90.123,675 - 100.000,25  " + none + "      1    0,1%\n"), std::string::npos) << out;
}

TEST(StatsTableWriter, SeparatesBlocksAndEndsWithTheBatchTotal) {
    const StatsAccumulator stats = Accumulated(Records({1, 2}, {3, 4}));
    // The total is made for two runs. Add gives a run index and its record, and EndWorld closes
    // each of the two worlds.
    BatchTotal total(2);
    for (int world = 0; world < 2; ++world) {
        total.Add(0, Records({1}, {3})[0]);
        total.Add(1, Records({2}, {4})[0]);
        total.EndWorld();
    }
    // The batch sums each run across worlds. Run 0 gives a product of 1 + 1 = 2 and a budget of 3
    // + 3 = 6. Run 1 gives 4 and 8, which explains the rows checked below.
    total.Finish();
    StatsTableWriter writer(NumberSeparators::English());
    std::string out;
    writer.WriteWorld(out, InputWorld{testing::WorkedExampleWorld(), "A", {}}, stats);
    writer.WriteWorld(out, InputWorld{testing::WorkedExampleWorld(), "B", {}}, stats);
    writer.WriteBatch(out, total);

    // A blank line separates one world's block from the next.
    EXPECT_NE(out.find("\n\nWorld B (766A500)"), std::string::npos) << out;
    const auto batch = out.find("\n\nBatch of 2 worlds, 2 runs: ");
    ASSERT_NE(batch, std::string::npos) << out;
    // Only the text from the batch heading on is searched, so the world blocks' rows with the same
    // keys are not found first.
    const std::string block = out.substr(batch);
    EXPECT_EQ(RowOf(block, "finalGrossWorldProduct"),
              (std::vector<std::string>{"finalGrossWorldProduct", "2.0", "3.0", "3.0", "4.0"}));
    EXPECT_EQ(RowOf(block, "governmentBudget"),
              (std::vector<std::string>{"governmentBudget", "6.0", "7.0", "7.0", "8.0"}));
    // The batch block lists only the product and the budget.
    EXPECT_TRUE(RowOf(block, "labor").empty()) << "a batch totals only the product and the budget";
}

TEST(FormatCount, GroupsThousandsAsTheMoneyFormDoes) {
    const std::vector<std::tuple<std::uint64_t, const char*, const char*>> cases = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {1234567, "1,234,567", "1.234.567"},
        {FigureStatistics::kMostRuns, "4,294,967,295", "4.294.967.295"},
    };
    for (const auto& [count, english, german] : cases) {
        EXPECT_EQ(FormatCount(count, NumberSeparators::English()), english);
        EXPECT_EQ(FormatCount(count, kGerman), german);
    }
}

// Every line of a JSON Lines text, parsed; a line that is not one JSON object fails the test.
std::vector<nlohmann::ordered_json> ParseLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Parsing does not throw. A bad line gives a value that is not an object, so the check
        // below fails the test but parsing goes on with the next line.
        auto object = nlohmann::ordered_json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << line;
        objects.push_back(std::move(object));
    }
    // getline also returns a last line that has no newline, so the final newline is checked on its
    // own.
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    return objects;
}

void ExpectSummary(const nlohmann::ordered_json& figure, const FigureSummary& summary) {
    std::vector<std::string> names;
    // Because ordered_json keeps keys in the order written, the test checks both order and names.
    for (const auto& item : figure.items()) {
        names.push_back(item.key());
        // Each statistic must be written as a floating-point number, even when it is whole, such
        // as 1.
        EXPECT_TRUE(item.value().is_number_float()) << item.key() << ": " << item.value();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"minimum", "mean", "median", "maximum"}));
    // The summary's indices 0 to 3 hold minimum, mean, median and maximum, compared exactly.
    EXPECT_EQ(figure["minimum"].get<double>(), summary[0]);
    EXPECT_EQ(figure["mean"].get<double>(), summary[1]);
    EXPECT_EQ(figure["median"].get<double>(), summary[2]);
    EXPECT_EQ(figure["maximum"].get<double>(), summary[3]);
}

TEST(StatsJsonWriter, WritesAnObjectPerWorldAndOneForTheBatch) {
    const StatsAccumulator stats = Accumulated(Records({1, 2.5, 4}, {0.1, 0.2, 0.7}));
    BatchTotal total(3);
    for (std::uint64_t k = 0; k < 3; ++k) total.Add(k, Records({10.0 * k}, {1})[0]);
    // There is one world of three runs with products 0, 10 and 20, so the batch product summary is
    // 0, 10, 10, 20.
    total.EndWorld();
    total.Finish();

    const std::vector<std::string> header = {"Hex", "World", "UPP"};
    StatsJsonWriter writer;
    std::string out;
    // The header names given to Begin become the keys of each world's "columns" object, paired in
    // order with that world's values.
    writer.Begin(out, header);
    writer.WriteWorld(
        out, InputWorld{testing::MakeWorld("766A500", "Ag,Ri", "A"), "Regina", {"0101", "Regina", "766A500"}}, stats);
    // An empty name and the starports text "-" must come out as JSON null and an empty array.
    writer.WriteWorld(out, InputWorld{testing::MakeWorld("8A7C934", "-", "-"), "", {"0102", "", "8A7C934"}}, stats);
    writer.WriteBatch(out, total);

    const auto lines = ParseLines(out);
    ASSERT_EQ(lines.size(), 3u);
    const auto& regina = lines[0];
    std::vector<std::string> keys;
    for (const auto& item : regina.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"scope", "name", "profile", "tradeCodes", "starports", "columns", "runs",
                                              "figures"}));
    EXPECT_EQ(regina["scope"], "world");
    EXPECT_EQ(regina["name"], "Regina");
    EXPECT_EQ(regina["tradeCodes"], nlohmann::json::array({"Ag", "Ri"}));
    EXPECT_EQ(regina["columns"], (nlohmann::ordered_json{{"Hex", "0101"}, {"World", "Regina"}, {"UPP", "766A500"}}));
    // The run count must be an unsigned integer, not a float.
    EXPECT_TRUE(regina["runs"].is_number_unsigned());
    EXPECT_EQ(regina["runs"], 3);
    std::vector<std::string> figures;
    for (const auto& item : regina["figures"].items()) figures.push_back(item.key());
    // There is one entry per numeric field, in the accumulator's field order.
    ASSERT_EQ(figures.size(), kNumericFieldCount);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        EXPECT_EQ(figures[i], stats.Field(i).key);
        ExpectSummary(regina["figures"][figures[i]], SummaryOf(stats.Figure(i)));
    }
    EXPECT_TRUE(lines[1]["name"].is_null());
    EXPECT_EQ(lines[1]["starports"], nlohmann::json::array());

    const auto& batch = lines[2];
    EXPECT_EQ(batch["scope"], "batch");
    EXPECT_EQ(batch["worlds"], 1);
    EXPECT_EQ(batch["runs"], 3);
    ASSERT_EQ(batch["figures"].size(), 2u);
    ExpectSummary(batch["figures"]["finalGrossWorldProduct"], {0, 10, 10, 20});
    ExpectSummary(batch["figures"]["governmentBudget"], {1, 1, 1, 1});
}

// Unlike the JSON writer, one world and the batch total go into one CSV text.
TEST(StatsCsvWriter, WritesARowPerWorldAndFigureAndPerTotal) {
    const StatsAccumulator stats = Accumulated(Records({1, 2.5, 4}, {0.1, 0.2, 0.7}));
    BatchTotal total(3);
    for (std::uint64_t k = 0; k < 3; ++k) total.Add(k, Records({10.0 * k}, {1})[0]);
    total.EndWorld();
    total.Finish();

    StatsCsvWriter writer;
    std::string out;
    writer.Begin(out, {});
    writer.WriteWorld(out, InputWorld{testing::MakeWorld("766A500", "Ag,Ri", "A"), "Regina, \"Prime\"", {}}, stats);
    writer.WriteBatch(out, total);

    std::vector<std::string> lines;
    // Lines end in CR LF. Any text after the last CR LF is ignored, so the count check below also
    // catches a missing final line end.
    for (std::size_t start = 0, end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(out.substr(start, end - start));
    }
    // The text has a header, one row per numeric figure of the world, and one row each for the
    // batch product and budget.
    ASSERT_EQ(lines.size(), 1 + kNumericFieldCount + 2);
    EXPECT_EQ(lines[0], "scope,name,profile,tradeCodes,starports,worlds,runs,figure,minimum,mean,median,maximum");
    // A name with a comma and quotes is quoted, with each inner quote doubled. The trade codes
    // hold a comma, so they are quoted too.
    EXPECT_EQ(lines[1], "world,\"Regina, \"\"Prime\"\"\",766A500,\"Ag,Ri\",A,1,3,resources,0,0,0,0");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "world,\"Regina, \"\"Prime\"\"\",766A500,\"Ag,Ri\",A,1,3,finalGrossWorldProduct,1,2.5,2.5,4"),
              lines.end());
    // The budgets 0.1, 0.2 and 0.7 have a mean of one third. It is written as the shortest text
    // that reads back as the same double.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "world,\"Regina, \"\"Prime\"\"\",766A500,\"Ag,Ri\",A,1,3,governmentBudget,0.1,"
                        "0.3333333333333333,0.2,0.7"),
              lines.end());
    // Batch rows leave the name, profile, trade codes and starports cells empty.
    EXPECT_EQ(lines[lines.size() - 2], "batch,,,,,1,3,finalGrossWorldProduct,0,10,10,20");
    EXPECT_EQ(lines.back(), "batch,,,,,1,3,governmentBudget,1,1,1,1");
}

}  // namespace
}  // namespace kolvane
