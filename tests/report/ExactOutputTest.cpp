// The exact statistics and one figure's distribution as the outputs write
// them: a table to read, JSON Lines and CSV.
#include "exact/ExactBatchTotal.h"
#include "exact/ExactEconomy.h"
#include "report/DistributionWriter.h"
#include "report/ExactCsv.h"
#include "report/ExactJson.h"
#include "report/ExactTable.h"
#include "tests/report/WorkedExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// Cuts text at each separator and keeps only the pieces that a separator ends. Text after the last
// separator is dropped, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text, std::string_view end) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, at; (at = text.find(end, start)) != std::string::npos; start = at + end.size()) {
        lines.push_back(text.substr(start, at - start));
    }
    return lines;
}

// ordered_json keeps the keys in the order they were written, so Keys can compare their order as
// well as their names.
std::vector<nlohmann::ordered_json> JsonLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> lines;
    for (const auto& line : Lines(text, "\n")) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// A barren world: few outcomes (about 3.7 million), counted in a moment.
const InputWorld& Barren() {
    // Static, so the world and the economy below are built once and shared by every test. Its name
    // is "Dust", which the expected rows below use.
    static const InputWorld world{testing::MakeWorld("3425100", "Ba", "C"), "Dust", {}};
    return world;
}

const ExactEconomy& BarrenEconomy() {
    static const ExactEconomy economy(Barren().world);
    return economy;
}

// A batch of two made-up worlds, and one of two whose sums are too many to count.
ExactBatchTotal TotalOf(std::size_t valuesEach) {
    ExactBatchTotal total;
    for (int world = 0; world < 2; ++world) {
        std::vector<double> values;
        for (std::size_t i = 0; i < valuesEach; ++i) values.push_back(1 + static_cast<double>(i) / (world + 3.0));
        const FigureCounts figure(values, std::vector<std::uint64_t>(valuesEach, 1));
        // The same counts fill both members of the pair that Add takes.
        total.Add({&figure, &figure});
    }
    // Finish comes after the last Add and before any writer reads the total.
    total.Finish();
    return total;
}

TEST(ExactTableWriter, GivesEveryFigureTheDeficitAndTheHistogramOverEveryOutcome) {
    // The decimal separator is a comma and the thousands separator a dot, so 3732480 outcomes
    // print as 3.732.480.
    const NumberSeparators german{',', '.'};
    std::string out;
    ExactTableWriter writer(german);
    writer.WriteWorld(out, Barren(), BarrenEconomy());
    const auto lines = Lines(out, "\n");
    const std::string outcomes = std::to_string(BarrenEconomy().Outcomes());
    EXPECT_EQ(lines[0],
              "World Dust (3425100), trade codes: Ba, starports: C, exact over all 3.732.480 outcomes of its dice");
    EXPECT_EQ(outcomes, "3732480");
    std::istringstream heading(lines[2]);
    // istream_iterator splits the heading at whitespace, so the column names may be padded to any
    // width.
    const std::vector<std::string> columns{std::istream_iterator<std::string>(heading), {}};
    EXPECT_EQ(columns, (std::vector<std::string>{"figure", "minimum", "mean", "lowerQuartile", "median",
                                                 "upperQuartile", "maximum"}));
    // The table has one row per numeric figure in Field order, starting at the fourth line after
    // the title and the heading.
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        std::istringstream row(lines[3 + i]);
        const std::vector<std::string> cells{std::istream_iterator<std::string>(row), {}};
        ASSERT_EQ(cells.size(), 7u) << lines[3 + i];
        EXPECT_EQ(cells[0], ExactEconomy::Field(i).key);
        const ExactSummary summary = SummaryOf(BarrenEconomy().Figure(i));
        // The summary holds minimum, mean, the quartiles, median and maximum in column order, and
        // each cell must match FormatMoney exactly.
        for (std::size_t s = 0; s < summary.size(); ++s) EXPECT_EQ(cells[s + 1], FormatMoney(summary[s], german));
    }
    const std::string deficit = FormatCount(BarrenEconomy().DeficitOutcomes(), german);
    EXPECT_NE(out.find("\nDeficit in "), std::string::npos);
    EXPECT_NE(out.find("% of the outcomes (" + deficit + " of 3.732.480)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nfinalGrossWorldProduct in RU, 10 equal ranges:\n"), std::string::npos);
    // The histogram's counts are of outcomes, and add up to all of them.
    std::uint64_t counted = 0;
    for (const auto& line : lines) {
        // Histogram rows are the ones indented by two spaces that hold a '%'. Their count is the
        // second-to-last word, with its thousands dots removed before it is parsed.
        if (line.rfind("  ", 0) != 0 || line.find('%') == std::string::npos) continue;
        std::istringstream cells(line);
        const std::vector<std::string> words{std::istream_iterator<std::string>(cells), {}};
        std::string count = words[words.size() - 2];
        count.erase(std::remove(count.begin(), count.end(), '.'), count.end());
        counted += std::stoull(count);
    }
    EXPECT_EQ(counted, BarrenEconomy().Outcomes());
}

TEST(ExactTableWriter, MarksAndBoundsWhatTheBatchTotalEstimates) {
    std::string exact;
    ExactTableWriter(NumberSeparators::English()).WriteBatch(exact, TotalOf(3));
    // rfind with position 0 tests whether the text starts with the given prefix.
    EXPECT_EQ(exact.rfind("Batch of 2 worlds: the worlds' totals over every outcome of their dice", 0), 0u) << exact;
    // Three values per world give only 9 sums, so every statistic is exact and no '~' appears.
    EXPECT_EQ(exact.find('~'), std::string::npos) << exact;

    std::string estimated;
    ExactTableWriter(NumberSeparators::English()).WriteBatch(estimated, TotalOf(2100));
    const auto lines = Lines(estimated, "\n");
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("finalGrossWorldProduct ", 0) == 0;
    });
    ASSERT_NE(row, lines.end());
    std::istringstream cells(*row);
    const std::vector<std::string> words{std::istream_iterator<std::string>(cells), {}};
    ASSERT_EQ(words.size(), 7u);
    // The quartiles and the median estimated, the rest exact.
    for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
        // Exactly the quantile statistics carry the '~' mark; the minimum, mean and maximum stay
        // exact even when the sums are too many to count.
        EXPECT_EQ(words[s + 1].front() == '~', kExactStatistics[s].IsQuantile()) << words[s + 1];
    }
    EXPECT_NE(estimated.find("\n~ estimated: the worlds take too many values to count every total, so these come "
                             "from 10,000 draws of the batch from its worlds' exact distributions."),
              std::string::npos)
        << estimated;
    EXPECT_NE(estimated.find("  finalGrossWorldProduct: lowerQuartile "), std::string::npos);
}

TEST(ExactJsonWriter, WritesEachWorldsOutcomesDeficitAndFiguresThenTheBatch) {
    std::string out;
    ExactJsonWriter writer;
    writer.Begin(out, {});
    writer.WriteWorld(out, Barren(), BarrenEconomy());
    writer.WriteBatch(out, TotalOf(3));
    writer.WriteBatch(out, TotalOf(2100));
    const auto lines = JsonLines(out);
    // One line for the world and one for each of the two batches.
    ASSERT_EQ(lines.size(), 3u);
    const auto& world = lines[0];
    EXPECT_EQ(Keys(world), (std::vector<std::string>{"scope", "name", "profile", "tradeCodes", "starports", "outcomes",
                                                     "deficitOutcomes", "deficitProbability", "figures"}));
    EXPECT_EQ(world["outcomes"], BarrenEconomy().Outcomes());
    EXPECT_EQ(world["deficitOutcomes"], BarrenEconomy().DeficitOutcomes());
    // Compared with plain equality, so the written double must round-trip to the very value the
    // economy returns.
    EXPECT_EQ(world["deficitProbability"].get<double>(), BarrenEconomy().DeficitProbability());
    ASSERT_EQ(world["figures"].size(), kNumericFieldCount);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        const auto& figure = world["figures"][std::string(ExactEconomy::Field(i).key)];
        const ExactSummary summary = SummaryOf(BarrenEconomy().Figure(i));
        ASSERT_EQ(figure.size(), kExactStatistics.size());
        for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
            const auto& value = figure[std::string(kExactStatistics[s].key)];
            // Every statistic is written as a floating-point number, even when its value is whole.
            EXPECT_TRUE(value.is_number_float()) << value;
            EXPECT_EQ(value.get<double>(), summary[s]);
        }
    }
    const auto& counted = lines[1]["figures"]["governmentBudget"];
    EXPECT_EQ(counted["quantiles"], "exact");
    EXPECT_FALSE(counted.contains("bounds"));
    const auto& estimated = lines[2]["figures"]["finalGrossWorldProduct"];
    EXPECT_EQ(estimated["quantiles"], "estimated");
    EXPECT_EQ(estimated["draws"], 10000);
    EXPECT_EQ(estimated["confidence"].get<double>(), 0.99);
    EXPECT_EQ(Keys(estimated["bounds"]), (std::vector<std::string>{"lowerQuartile", "median", "upperQuartile"}));
    // Each estimated quantile must lie inside its own [low, high] bound pair.
    for (const auto& item : estimated["bounds"].items()) {
        EXPECT_LE(item.value()[0].get<double>(), estimated[item.key()].get<double>());
        EXPECT_GE(item.value()[1].get<double>(), estimated[item.key()].get<double>());
    }
}

TEST(ExactCsvWriter, WritesARowPerWorldAndFigureAndPerTotalWithItsBounds) {
    std::string out;
    ExactCsvWriter writer(';');
    writer.Begin(out, {});
    writer.WriteWorld(out, Barren(), BarrenEconomy());
    writer.WriteBatch(out, TotalOf(3));
    writer.WriteBatch(out, TotalOf(2100));
    const auto lines = Lines(out, "\r\n");
    // One header row, one row per figure for the world, and two rows for each batch.
    ASSERT_EQ(lines.size(), 1 + kNumericFieldCount + 2 + 2);
    EXPECT_EQ(lines[0],
              "scope;name;profile;tradeCodes;starports;worlds;outcomes;figure;minimum;mean;lowerQuartile;median;"
              "upperQuartile;maximum;deficitProbability;quantiles;lowerQuartileLow;lowerQuartileHigh;medianLow;"
              "medianHigh;upperQuartileLow;upperQuartileHigh");
    // With semicolons, numbers have decimal commas, as the spreadsheets that use them read.
    std::string deficit;
    // The expected probability is built the same way the writer writes numbers, then given decimal
    // commas to match the semicolon delimiter.
    AppendExactNumber(deficit, BarrenEconomy().DeficitProbability());
    std::replace(deficit.begin(), deficit.end(), '.', ',');
    // Labor is the population less one in every outcome.
    EXPECT_EQ(lines[2], "world;Dust;3425100;Ba;C;1;3732480;labor;2;2;2;2;2;2;" + deficit + ";exact;;;;;;");
    // Sums of 1, 4/3, 5/3 and 1, 5/4, 3/2, nine as likely, worked out apart.
    EXPECT_EQ(lines[1 + kNumericFieldCount],
              "batch;;;;;2;;finalGrossWorldProduct;2;2,5833333333333335;2,333333333333333;2,583333333333333;"
              "2,833333333333333;3,1666666666666665;;exact;;;;;;");
    const std::string& estimated = lines[1 + kNumericFieldCount + 2];
    EXPECT_EQ(estimated.rfind("batch;;;;;2;;finalGrossWorldProduct;2;", 0), 0u) << estimated;
    EXPECT_NE(estimated.find(";;estimated;"), std::string::npos) << estimated;
    // 21 semicolons make 22 columns, the same count as the header row.
    EXPECT_EQ(std::count(estimated.begin(), estimated.end(), ';'), 21);
    EXPECT_NE(estimated.back(), ';') << "every bound is given";
}

TEST(DistributionWriters, ListEveryValueWithItsCountAndProbability) {
    // Three values with counts 2, 5 and 1 over 8 outcomes give the probabilities 2/8 = 0.25, 5/8 =
    // 0.625 and 1/8 = 0.125.
    const FigureDistribution culture({0, 1, 2.5}, {2, 5, 1});
    WorldDistribution numbers;
    numbers.field = &FieldOf(&EconomyRecord::Culture);
    numbers.outcomes = 8;
    numbers.numbers = &culture;
    WorldDistribution words;
    words.field = &kRecordFields[FieldPosition(&EconomyRecord::TradeBalanceLabel)];
    words.outcomes = 8;
    // Word values keep the order given here, Excess before Deficit, with counts 3 and 5 giving
    // 0.375 and 0.625.
    words.words = {{"Excess", 3}, {"Deficit", 5}};

    std::string csv;
    DistributionCsvWriter csvWriter;
    csvWriter.Begin(csv, {});
    csvWriter.WriteWorld(csv, Barren(), numbers);
    csvWriter.WriteWorld(csv, Barren(), words);
    // The distribution CSV uses commas and CRLF line ends, while the JSON below ends each record
    // with a bare newline.
    EXPECT_EQ(Lines(csv, "\r\n"), (std::vector<std::string>{
                                      "name,profile,tradeCodes,starports,figure,outcomes,value,count,probability",
                                      "Dust,3425100,Ba,C,culture,8,0,2,0.25",
                                      "Dust,3425100,Ba,C,culture,8,1,5,0.625",
                                      "Dust,3425100,Ba,C,culture,8,2.5,1,0.125",
                                      "Dust,3425100,Ba,C,tradeBalanceLabel,8,Excess,3,0.375",
                                      "Dust,3425100,Ba,C,tradeBalanceLabel,8,Deficit,5,0.625",
                                  }));

    std::string json;
    DistributionJsonWriter jsonWriter;
    jsonWriter.Begin(json, {});
    jsonWriter.WriteWorld(json, Barren(), numbers);
    jsonWriter.WriteWorld(json, Barren(), words);
    EXPECT_EQ(json,
              "{\"name\":\"Dust\",\"profile\":\"3425100\",\"tradeCodes\":[\"Ba\"],\"starports\":[\"C\"],\"figure\":"
              "\"culture\",\"outcomes\":8,\"values\":[0,1,2.5],\"counts\":[2,5,1],\"probabilities\":[0.25,0.625,0.125]}"
              "\n{\"name\":\"Dust\",\"profile\":\"3425100\",\"tradeCodes\":[\"Ba\"],\"starports\":[\"C\"],\"figure\":"
              "\"tradeBalanceLabel\",\"outcomes\":8,\"values\":[\"Excess\",\"Deficit\"],\"counts\":[3,5],"
              "\"probabilities\":[0.375,0.625]}\n");
}

}  // namespace
}  // namespace kolvane
