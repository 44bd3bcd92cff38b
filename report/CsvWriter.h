#pragma once

#include "generator/RecordFields.h"
#include "report/NumberText.h"
#include "report/WorldWriter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvane {

// CSV after RFC 4180: a header row of the same keys as JSON, one row per run,
// every row ending in CR LF; a field holding the separator, a double quote
// or a line break is quoted, its quotes doubled. Lists (trade codes,
// starports, dice) are joined by commas inside one field. For a table input,
// each row starts with the table's own columns as they were read, the
// economy's columns (dice and the record) appended.
//
// The separator is a comma, a semicolon (as spreadsheets write CSV where the
// decimal separator is a comma, so its numbers have a decimal comma unless
// told otherwise) or a tab (TSV as spreadsheets read it: a cell that holds a
// tab or a line break, or starts with a quote, is quoted, its quotes doubled;
// any other cell is written as it is).
//
// With problems kept, a last column "problem" follows the record's fields:
// a table row that was passed over keeps its place, its cells as read, its
// economy's cells empty and its problem in that column, so the referee finds
// it where it stands in the spreadsheet.
class CsvWriter final : public WorldWriter {
public:
    // decimal: the character before a number's decimals; by default a comma
    // with semicolons, else a full stop (see CsvDecimalFor).
    explicit CsvWriter(char separator = ',', bool keepProblems = false, std::optional<char> decimal = std::nullopt);
    void Begin(std::string& out, TableHeader header) override;
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;
    void WriteSkipped(std::string& out, const InputProblem& problem) override;

private:
    template <std::size_t Field>
    char* WriteRecordCell(char* at, const EconomyRecord& record, char separator);
    template <std::size_t... Fields>
    char* WriteRecordCells(char* at, const EconomyRecord& record, std::index_sequence<Fields...>);

    char separator_;
    bool keepProblems_;
    std::size_t columns_ = 0;   // the table's own, before the economy's
    std::string worldColumns_;  // the columns of the current world before its dice
    std::array<CachedNumberText, kRecordFieldCount> numbers_;
};

inline constexpr std::string_view kCsvLineBreak = "\r\n";

// The separator of a table's economy written as CSV: a semicolon table stays
// one, anything else (commas, a TSV table's tabs) is written with commas.
constexpr char CsvSeparatorFor(char tableDelimiter) {
    return tableDelimiter == ';' ? ';' : ',';
}

// The decimal separator of numbers in CSV with a separator: a comma with
// semicolons, which spreadsheets use where the decimal separator is a comma
// and read back as numbers only so; a full stop otherwise.
constexpr char CsvDecimalFor(char separator) {
    return separator == ';' ? ',' : '.';
}

// A number as machine-readable outputs write it, the shortest that reads back
// exactly, with the CSV's decimal separator (see CsvDecimalFor).
void AppendCsvNumber(std::string& out, double value, char decimal);

// One cell of a table with the given separator, quoted where it must be.
void AppendCsvField(std::string& out, std::string_view text, char separator = ',');

// The keys of a world's members, and a world's members, as cells with the
// given separator between them, in kWorldMembers order.
void AppendWorldKeys(std::string& out, char separator = ',');
void AppendWorldCells(std::string& out, const InputWorld& input, char separator = ',');

}  // namespace kolvane
