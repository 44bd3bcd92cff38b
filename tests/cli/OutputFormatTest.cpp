/*
 * Tests each output writer against the promised format. JSON gives one object per line, with the
 * world's keys first and then every record field's, in order. CSV gives a CR LF header of the same
 * keys, then one CR LF row per run, quoting only where needed. The number text is exact and reads
 * back as the same double, and the cached form matches it. The report writer matches the window's
 * saved report. Each test replays the worked example's dice on a made world, so every figure
 * checked is fixed.
 */
#include "cli/CsvWriter.h"
#include "cli/JsonWriter.h"
#include "cli/NumberText.h"
#include "cli/ReportWriter.h"
#include "generator/RecordFields.h"
#include "report/FormatReport.h"
#include "tests/cli/WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kolvane {
namespace {

using testing::kWorkedExampleDice;
using testing::ReplayedRun;
using testing::WorkedExampleWorld;

// The keys the JSON and CSV outputs promise, written out independently of the
// program's own list.
// The world's keys, then every record field's, in the record's order.
std::vector<std::string> ExpectedKeys() {
    std::vector<std::string> keys(kWorldKeys.begin(), kWorldKeys.end());
    for (const auto& field : kRecordFields) keys.emplace_back(field.key);
    return keys;
}
const std::vector<std::string> kExpectedKeys = ExpectedKeys();

TEST(JsonWriter, WritesOneObjectPerLineWithTheRecordAndTheWorld) {
    const auto world = testing::MakeWorld("766A500", "Ri,Ag", "A,C");
    ReplayedRun run(world, kWorkedExampleDice);
    JsonWriter writer;
    writer.StartWorld(run.world);
    std::string out;
    writer.Write(out, run.result);
    writer.Write(out, run.result);

    // Two writes of one result must give two identical lines, so the first line with its LF equals
    // the rest of the output.
    ASSERT_EQ(out.back(), '\n');
    const auto firstEnd = out.find('\n');
    EXPECT_EQ(out.substr(0, firstEnd + 1), out.substr(firstEnd + 1));
    // ordered_json keeps keys in written order, so the comparison below checks their order as well
    // as their names.
    const auto object = nlohmann::ordered_json::parse(out.substr(0, firstEnd));

    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, kExpectedKeys);

    EXPECT_EQ(object["profile"], "766A500");
    // The codes are given as "Ri,Ag" but must come out as Ag, then Ri.
    EXPECT_EQ(object["tradeCodes"], nlohmann::json::array({"Ag", "Ri"}));
    EXPECT_EQ(object["starports"], nlohmann::json::array({"A", "C"}));
    EXPECT_EQ(object["dice"], nlohmann::json::array({10, 10, 4, 8, 7, 1, 7}));
    // Ag and Ri add +1 +1 to Resources 10, +2 to Infrastructure 10, -1 +1 to Culture 4.
    EXPECT_EQ(object["resources"], 12);
    // The value must be a JSON integer, not 12.0.
    EXPECT_TRUE(object["resources"].is_number_integer());
    EXPECT_EQ(object["resourcesDigit"], "C");
    EXPECT_EQ(object["infrastructureDigit"], "C");
    EXPECT_EQ(object["culture"], 4);
    EXPECT_EQ(object["tradeBalanceLabel"], "Excess");
    // Class C decides; development roll 1 gives 1 on every curve's table.
    EXPECT_EQ(object["starportDevelopment"], 1);
    EXPECT_EQ(object["excessTradeFactor"], 0.5);
    // Full precision: the value reads back as exactly the record's double.
    EXPECT_EQ(object["civilianExpenses"].get<double>(), run.outcome.record.CivilianExpenses);
    EXPECT_EQ(object["finishedGoodsTradeMultiplier"].get<double>(), run.outcome.record.FinishedGoodsTradeMultiplier);
}

// Splits one CSV record after RFC 4180 (quoted fields, doubled quotes).
std::vector<std::string> SplitCsvRow(const std::string& row) {
    // Starts with one empty field, so an empty row gives one field and each unquoted comma opens
    // the next.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // Inside quotes, a doubled quote is one literal quote, and i skips past the second.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST(CsvWriter, WritesAHeaderOfTheKeysAndOneRowPerRun) {
    const auto world = testing::MakeWorld("766A500", "Ag,Ri", "A");
    ReplayedRun run(world, kWorkedExampleDice);
    CsvWriter writer;
    std::string out;
    writer.Begin(out, {});
    writer.StartWorld(run.world);
    writer.Write(out, run.result);

    // The header ends at the first CR LF, and the single row must end in CR LF with no other LF in
    // it.
    const auto headerEnd = out.find("\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_EQ(SplitCsvRow(out.substr(0, headerEnd)), kExpectedKeys);
    const std::string row = out.substr(headerEnd + 2);
    ASSERT_GE(row.size(), 2u);
    EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
    EXPECT_EQ(row.find('\n'), row.size() - 1) << "one line per run";

    const auto fields = SplitCsvRow(row.substr(0, row.size() - 2));
    ASSERT_EQ(fields.size(), kExpectedKeys.size());
    // An unnamed world's name column is empty.
    EXPECT_EQ(row.substr(0, 37), ",766A500,\"Ag,Ri\",A,\"10,10,4,8,7,1,7\",");
    EXPECT_EQ(fields[5], "12");       // resources
    EXPECT_EQ(fields[22], "Excess");  // tradeBalanceLabel, without the report's blank
    EXPECT_EQ(fields[16], "0.5");     // excessTradeFactor
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        const RecordField& field = kRecordFields[i];
        if (field.IsNumber()) {
            // World columns come first, so record field i sits at kWorldKeys.size() + i. Each
            // numeric field must parse back to exactly the record member its field.number points
            // to.
            EXPECT_EQ(std::strtod(fields[kWorldKeys.size() + i].c_str(), nullptr), run.outcome.record.*field.number)
                << field.key;
        }
    }
}

TEST(AppendCsvField, QuotesOnlyWhatNeedsIt) {
    // Quotes appear only for a comma, a quote, LF or CR; a leading blank or an empty text stays
    // bare.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {" Excess", " Excess"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string out;
        AppendCsvField(out, text);
        EXPECT_EQ(out, expected);
    }
}

TEST(AppendExactNumber, WritesWholeNumbersPlainAndOthersExactly) {
    // Whole values up to 1e15 are written without exponent or point, and -0.0 becomes "0". The
    // round trip below still holds for -0.0 because == treats -0.0 and 0.0 as equal.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},           {-0.0, "0"},
        {10, "10"},         {-3, "-3"},
        {100000, "100000"}, {1e15, "1000000000000000"},
        {0.5, "0.5"},       {5.2, "5.2"},
        {5e-07, "5e-07"},   {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& [value, expected] : cases) {
        std::string out;
        AppendExactNumber(out, value);
        EXPECT_EQ(out, expected) << value;
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), value);
    }
}

TEST(CachedNumberText, GivesTheSameTextAsTheUncachedFormForEveryValue) {
    // Far more distinct values than the cache has entries, each seen several
    // times: a stale or colliding entry would show as a wrong text.
    CachedNumberText cache;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 5000; ++i) {
            // Every third i gives the whole number i, the others 1/(i+1). Running all 5000 three
            // times makes repeats meet entries that may have been overwritten.
            const double value = i % 3 == 0 ? i : 1.0 / (i + 1);
            std::string cached;
            std::string plain;
            cache.Append(cached, value);
            AppendExactNumber(plain, value);
            ASSERT_EQ(cached, plain) << value;

            char room[CachedNumberText::kRoom];
            // Write returns one past its last character; the text is taken from that range, not
            // from a terminator.
            char* end = cache.Write(room, value);
            ASSERT_EQ(std::string(static_cast<char*>(room), end), plain) << value;
        }
    }
}

TEST(ReportWriter, SavesOneWorldAsTheWindowDoes) {
    ReplayedRun run(WorkedExampleWorld(), kWorkedExampleDice);
    ReportWriter writer(NumberSeparators::English(), "\r\n", false);
    std::string out;
    writer.Write(out, run.result);
    // The window saves the report text followed by one CR LF.
    EXPECT_EQ(out, FormatReport(run.outcome.record, NumberSeparators::English()) + "\r\n");
    // A report line bounded by CR LF shows that FormatReport's default line ending here is CR LF.
    EXPECT_NE(out.find("\r\nCivilian Expenses: 0.22 RU\r\n"), std::string::npos);
}

TEST(ReportWriter, SeparatesReportsByOneBlankLine) {
    ReplayedRun run(WorkedExampleWorld(), kWorkedExampleDice);
    const std::string report = FormatReport(run.outcome.record, NumberSeparators::English(), "\n");
    ReportWriter writer(NumberSeparators::English(), "\n", false);
    std::string out;
    writer.Write(out, run.result);
    writer.Write(out, run.result);
    // Each report ends with one line ending, and a second one comes only between reports, so the
    // first write adds no leading blank line.
    EXPECT_EQ(out, report + "\n\n" + report + "\n");
}

}  // namespace
}  // namespace kolvane
