#pragma once

#include "generator/RecordFields.h"
#include "report/NumberText.h"
#include "report/WorldWriter.h"

#include <array>
#include <string>
#include <string_view>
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
// decimal separator is a comma) or a tab (TSV, which has no quoting: a tab or
// line break inside a cell becomes a blank).
class CsvWriter final : public WorldWriter {
public:
    explicit CsvWriter(char separator = ',') : separator_(separator) {}
    void Begin(std::string& out, TableHeader header) override;
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;
    // A table row that holds no world, its cells as they were and the
    // economy's columns empty, so a table saved with its bad rows keeps them.
    void WriteCellsAlone(std::string& out, const std::vector<std::string>& cells) const;

private:
    char separator_;
    std::string worldColumns_;  // the columns of the current world before its dice
    std::array<CachedNumberText, kRecordFieldCount> numbers_;
};

inline constexpr std::string_view kCsvLineBreak = "\r\n";

// One cell of a table with the given separator, quoted where it must be.
void AppendCsvField(std::string& out, std::string_view text, char separator = ',');

// The keys of a world's members, and a world's members, as cells with the
// given separator between them, in kWorldMembers order.
void AppendWorldKeys(std::string& out, char separator = ',');
void AppendWorldCells(std::string& out, const InputWorld& input, char separator = ',');

}  // namespace kolvane
