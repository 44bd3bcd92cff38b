#include "cli/CliError.h"
#include "generator/RecordFields.h"
#include "report/CsvWriter.h"
#include "report/FormatReport.h"
#include "report/JsonWriter.h"
#include "report/NumberText.h"
#include "report/ReportWriter.h"
#include "tests/report/WorkedExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
const std::vector<std::string> kWorldAndDiceKeys = {"name", "profile", "tradeCodes", "starports", "dice"};
std::vector<std::string> ExpectedKeys() {
    std::vector<std::string> keys = kWorldAndDiceKeys;
    for (const auto& field : kRecordFields) keys.emplace_back(field.key);
    return keys;
}
const std::vector<std::string> kExpectedKeys = ExpectedKeys();

// Every line of a JSON Lines text, parsed; a line that is not one JSON object fails the test.
std::vector<nlohmann::ordered_json> ParseLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> objects;
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        auto object = nlohmann::ordered_json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << line;
        objects.push_back(std::move(object));
    }
    return objects;
}

// What a run's object holds for each record field, by the field's kind.
void ExpectFieldKinds(const nlohmann::ordered_json& object) {
    for (const auto& field : kRecordFields) {
        const auto& value = object[std::string(field.key)];
        switch (field.kind) {
            case FieldKind::Whole:
                EXPECT_TRUE(value.is_number_integer()) << field.key << ": " << value;
                break;
            case FieldKind::Real:
                EXPECT_TRUE(value.is_number_float()) << field.key << ": " << value;
                break;
            case FieldKind::Digit:
            case FieldKind::Label:
                EXPECT_TRUE(value.is_string()) << field.key << ": " << value;
                break;
        }
    }
}

TEST(JsonWriter, WritesOneObjectPerLineWithTheRecordAndTheWorld) {
    const auto world = testing::MakeWorld("766A500", "Ri,Ag", "A,C");
    ReplayedRun run(world, kWorkedExampleDice);
    JsonWriter writer;
    std::string out;
    writer.Begin(out, {});
    writer.StartWorld(run.world);
    writer.Write(out, run.result);
    writer.Write(out, run.result);

    const auto objects = ParseLines(out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], objects[1]);
    const auto& object = objects[0];

    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, kExpectedKeys);

    EXPECT_TRUE(object["name"].is_null());
    EXPECT_EQ(object["profile"], "766A500");
    EXPECT_EQ(object["tradeCodes"], nlohmann::json::array({"Ag", "Ri"}));
    EXPECT_EQ(object["starports"], nlohmann::json::array({"A", "C"}));
    EXPECT_EQ(object["dice"], nlohmann::json::array({10, 10, 4, 8, 7, 1, 7}));
    // Ag and Ri add +1 +1 to Resources 10, +2 to Infrastructure 10, -1 +1 to Culture 4.
    EXPECT_EQ(object["resources"], 12);
    EXPECT_EQ(object["resourcesDigit"], "C");
    EXPECT_EQ(object["infrastructureDigit"], "C");
    EXPECT_EQ(object["culture"], 4);
    EXPECT_EQ(object["tradeBalanceLabel"], "Excess");
    // Class C decides; development roll 1 gives 1 on every curve's table:
    // a whole value of a real field, written as one.
    EXPECT_EQ(out.find("\"starportDevelopment\":1,"), std::string::npos);
    EXPECT_NE(out.find("\"starportDevelopment\":1.0,"), std::string::npos);
    EXPECT_EQ(object["excessTradeFactor"], 0.5);
    ExpectFieldKinds(object);
    // Full precision: each value reads back as exactly the record's double.
    for (const auto& field : kRecordFields) {
        if (!field.IsNumber()) continue;
        EXPECT_EQ(object[std::string(field.key)].get<double>(), run.outcome.record.*field.number) << field.key;
    }
}

TEST(JsonWriter, GivesEachFieldOneKindOfNumberOnEveryLine) {
    // Seeded runs of worlds whose real figures are whole in some runs and
    // not in others: a field written as 10 on one line and 10.5 on the next
    // would read as an integer here and a float there.
    JsonWriter writer;
    std::string out;
    writer.Begin(out, {});
    std::vector<EconomyRecord> records;
    KeyedRandomSource source(42);
    for (const auto* profile : {"766A500", "8A7C934", "100F000", "A8A5935"}) {
        const InputWorld input{testing::MakeWorld(profile, "In,Ri", "A,B"), "", {}};
        writer.StartWorld(input);
        for (std::uint64_t repetition = 0; repetition < 250; ++repetition) {
            source.Select(input.Identity(), repetition);
            const RunOutcome outcome = RunEconomy(input.world, source);
            writer.Write(out, {input, outcome, nullptr});
            records.push_back(outcome.record);
        }
    }
    const auto objects = ParseLines(out);
    ASSERT_EQ(objects.size(), records.size());
    std::size_t wholeRealValues = 0;
    for (std::size_t line = 0; line < objects.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        ExpectFieldKinds(objects[line]);
        for (const auto& field : kRecordFields) {
            if (!field.IsNumber()) continue;
            const double value = records[line].*field.number;
            EXPECT_EQ(objects[line][std::string(field.key)].get<double>(), value) << field.key;
            if (field.kind == FieldKind::Real && value == std::trunc(value)) ++wholeRealValues;
        }
    }
    EXPECT_GT(wholeRealValues, 1000u) << "the batch should hold whole values of real fields";
}

TEST(JsonWriter, CarriesATableRowsCellsUnderTheirHeaders) {
    // Empty and repeated headers get keys of their own; every text passes
    // through the library's escaping.
    const std::vector<std::string> header = {"Hex", "Name", "UPP", "", "Notes", "Notes", "Say \"hi\"\\"};
    const std::vector<std::string> cells = {"0101", "Regina \"Prime\"", "766A500", "x", "a,b\nc\t\x01", "", "Ωμέγα"};
    ReplayedRun run(testing::WorkedExampleWorld(), kWorkedExampleDice, "Regina \"Prime\"");
    run.world.cells = cells;
    JsonWriter writer;
    std::string out;
    writer.Begin(out, header);
    writer.StartWorld(run.world);
    writer.Write(out, run.result);

    const auto objects = ParseLines(out);
    ASSERT_EQ(objects.size(), 1u);
    const auto& object = objects[0];
    EXPECT_EQ(object["name"], "Regina \"Prime\"");
    const nlohmann::ordered_json columns = {
        {"Hex", "0101"},           {"Name", "Regina \"Prime\""}, {"UPP", "766A500"},       {"column 4", "x"},
        {"Notes", "a,b\nc\t\x01"}, {"Notes (column 6)", ""},     {"Say \"hi\"\\", "Ωμέγα"}};
    EXPECT_EQ(object["columns"], columns);
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    std::vector<std::string> expected = kExpectedKeys;
    expected.insert(expected.begin() + 4, "columns");  // after the starports, before the dice
    EXPECT_EQ(keys, expected);
}

TEST(JsonWriter, RefusesTextThatIsNotUtf8) {
    JsonWriter writer;
    std::string out;
    const std::vector<std::string> badHeader = {"Profile", "Not\xe9s"};
    EXPECT_THROW(writer.Begin(out, badHeader), InputError);

    const std::vector<std::string> header = {"Profile", "Notes"};
    writer.Begin(out, header);
    const InputWorld input{testing::WorkedExampleWorld(), "Regina", {"766A500", "caf\xe9"}};
    try {
        writer.StartWorld(input);
        FAIL() << "a Latin-1 cell was accepted";
    } catch (const InputError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("world 'Regina (766A500)'"), std::string::npos) << message;
        EXPECT_NE(message.find("column 2 is not valid UTF-8"), std::string::npos) << message;
    }
}

TEST(JsonWriter, KeepsLongCellsWhole) {
    // Longer than the line's first buffer, with characters that grow when escaped.
    const std::string cell = std::string(5000, '"') + std::string(3000, '\x02');
    ReplayedRun run(testing::WorkedExampleWorld(), kWorkedExampleDice);
    run.world.cells = {"766A500", cell};
    const std::vector<std::string> header = {"profile", "notes"};
    JsonWriter writer;
    std::string out;
    writer.Begin(out, header);
    writer.StartWorld(run.world);
    writer.Write(out, run.result);
    writer.Write(out, run.result);
    const auto objects = ParseLines(out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]["columns"]["notes"], cell);
}

// Splits one CSV record after RFC 4180 (quoted fields, doubled quotes).
std::vector<std::string> SplitCsvRow(const std::string& row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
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
            EXPECT_EQ(std::strtod(fields[kWorldAndDiceKeys.size() + i].c_str(), nullptr),
                      run.outcome.record.*field.number)
                << field.key;
        }
    }
}

TEST(AppendCsvField, QuotesOnlyWhatNeedsItForEachSeparator) {
    struct Case {
        const char* text;
        const char* comma;
        const char* semicolon;
        const char* tab;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", "plain", "plain"},
        {" Excess", " Excess", " Excess", " Excess"},
        {"", "", "", ""},
        {"a,b", "\"a,b\"", "a,b", "a,b"},
        {"a;b", "a;b", "\"a;b\"", "a;b"},
        // In TSV a quote is a character unless it starts the cell, where it would open a quoted cell.
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"hi\" she said", "\"\"\"hi\"\" she said\"", "\"\"\"hi\"\" she said\"", "\"\"\"hi\"\" she said\""},
        {"two\nlines", "\"two\nlines\"", "\"two\nlines\"", "\"two\nlines\""},
        {"cr\r", "\"cr\r\"", "\"cr\r\"", "\"cr\r\""},
        {"a\tb", "a\tb", "a\tb", "\"a\tb\""},
        {"a\t\"b\"", "\"a\t\"\"b\"\"\"", "\"a\t\"\"b\"\"\"", "\"a\t\"\"b\"\"\""},
    };
    // A quote alone is written as it is: read back, it is a ditto mark.
    std::string ditto;
    AppendCsvField(ditto, "\"", '\t');
    EXPECT_EQ(ditto, "\"\"\"\"");
    std::string newline;
    EXPECT_THROW(AppendCsvField(newline, "\nstarts with a line break", '\t'), InputError);
    for (const auto& [text, comma, semicolon, tab] : cases) {
        for (const auto& [separator, expected] : {std::pair{',', comma}, {';', semicolon}, {'\t', tab}}) {
            std::string out;
            AppendCsvField(out, text, separator);
            EXPECT_EQ(out, expected) << "separator " << int{separator};
        }
    }
}

TEST(CsvWriter, KeepsATablesOwnSeparator) {
    ReplayedRun run(testing::MakeWorld("766A500", "Ag,Ri", "A"), kWorkedExampleDice, "Regina; Prime");
    run.world.cells = {"Regina; Prime", "766A500", "Ag,Ri", "A"};
    const std::vector<std::string> header = {"Name", "Profile", "Codes", "Port"};
    for (const auto& [separator, start] : {std::pair{';', "\"Regina; Prime\";766A500;Ag,Ri;A;10,10,4,8,7,1,7;12;C;"},
                                           {'\t', "Regina; Prime\t766A500\tAg,Ri\tA\t10,10,4,8,7,1,7\t12\tC\t"}}) {
        CsvWriter writer(separator);
        std::string out;
        writer.Begin(out, header);
        writer.StartWorld(run.world);
        writer.Write(out, run.result);
        const std::string sep(1, separator);
        EXPECT_EQ(
            out.rfind("Name" + sep + "Profile" + sep + "Codes" + sep + "Port" + sep + "dice" + sep + "resources", 0),
            0u)
            << out;
        const std::string row = out.substr(out.find("\r\n") + 2);
        EXPECT_EQ(row.rfind(start, 0), 0u) << row;
        // Four table cells, the dice and the record; the quoted name holds one more semicolon.
        const std::size_t inName = separator == ';' ? 1 : 0;
        EXPECT_EQ(static_cast<std::size_t>(std::count(row.begin(), row.end(), separator)),
                  4 + kRecordFieldCount + inName)
            << row;
    }
}

// A skipped row keeps its place and its cells; its economy's columns are
// empty, as many as a rolled row has, and its problem is in the last one.
TEST(CsvWriter, KeepsASkippedRowWithItsCellsAndItsProblem) {
    const std::vector<std::string> header = {"Hex", "Name", "Profile"};
    InputProblem problem;
    problem.cells = {"0102", "Efate, old", "76XA500"};
    problem.reason = "profile '76XA500': law level 'X' is not one of 0-A";
    for (const char separator : {',', '\t'}) {
        CsvWriter writer(separator, true);
        std::string out;
        writer.Begin(out, header);
        EXPECT_TRUE(out.ends_with(std::string(1, separator) + "civilianExpenses" + separator + "problem\r\n")) << out;
        out.clear();
        writer.WriteSkipped(out, problem);
        const std::string cells = separator == ',' ? "0102,\"Efate, old\",76XA500" : "0102\tEfate, old\t76XA500";
        EXPECT_EQ(out, cells + std::string(2 + kRecordFieldCount, separator) + problem.reason + "\r\n");
    }
    // Without problems kept, a skipped row is left out.
    CsvWriter plain;
    std::string out;
    plain.WriteSkipped(out, problem);
    EXPECT_EQ(out, "");
}

TEST(AppendNumber, WritesTheShortestExactFormOfEachKind) {
    struct Case {
        double value;
        const char* exact;
        const char* real;
    };
    const std::vector<Case> cases = {
        {0, "0", "0.0"},
        {-0.0, "0", "0.0"},
        {10, "10", "10.0"},
        {-3, "-3", "-3.0"},
        {100000, "100000", "100000.0"},
        {1e15, "1000000000000000", "1000000000000000.0"},
        // From 2^53 on, whole doubles are no longer written through integers.
        {9007199254740992.0, "9007199254740992", "9007199254740992.0"},
        {1.2345678901234567e19, "12345678901234567168", "12345678901234567168.0"},
        {1e16, "1e+16", "1e+16"},
        {0.5, "0.5", "0.5"},
        {5.2, "5.2", "5.2"},
        {5e-07, "5e-07", "5e-07"},
        {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308", "-2.2250738585072014e-308"},
    };
    for (const auto& [value, exact, real] : cases) {
        std::string exactText;
        std::string realText;
        AppendExactNumber(exactText, value);
        AppendRealNumber(realText, value);
        EXPECT_EQ(exactText, exact) << value;
        EXPECT_EQ(realText, real) << value;
        EXPECT_EQ(std::strtod(exactText.c_str(), nullptr), value);
        EXPECT_EQ(std::strtod(realText.c_str(), nullptr), value);
    }
}

TEST(CachedNumberText, GivesTheSameTextAsTheUncachedFormForEveryValue) {
    // Far more distinct values than the cache has entries, each seen several
    // times: a stale or colliding entry would show as a wrong text.
    for (const NumberForm form : {NumberForm::Exact, NumberForm::Real}) {
        CachedNumberText cache(form);
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < 5000; ++i) {
                const double value = i % 3 == 0 ? i : 1.0 / (i + 1);
                std::string cached;
                std::string plain;
                cache.Append(cached, value);
                AppendNumber(plain, value, form);
                ASSERT_EQ(cached, plain) << value;

                char room[CachedNumberText::kRoom];
                char* end = cache.Write(room, value);
                ASSERT_EQ(std::string(static_cast<char*>(room), end), plain) << value;
            }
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
    EXPECT_NE(out.find("\r\nCivilian Expenses: 0.22 RU\r\n"), std::string::npos);
}

TEST(ReportWriter, SeparatesReportsByOneBlankLine) {
    ReplayedRun run(WorkedExampleWorld(), kWorkedExampleDice);
    const std::string report = FormatReport(run.outcome.record, NumberSeparators::English(), "\n");
    ReportWriter writer(NumberSeparators::English(), "\n", false);
    std::string out;
    writer.Write(out, run.result);
    writer.Write(out, run.result);
    EXPECT_EQ(out, report + "\n\n" + report + "\n");
}

}  // namespace
}  // namespace kolvane
