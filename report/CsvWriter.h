#pragma once

#include "generator/RecordFields.h"
#include "report/NumberText.h"
#include "report/WorldWriter.h"

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

// CSV after RFC 4180: a header row of the same keys as JSON, one row per run,
// every row ending in CR LF; a field holding a comma, a double quote or a
// line break is quoted, its quotes doubled. Lists (trade codes, starports,
// dice) are joined by commas inside one field. For a table input, each row
// starts with the table's own columns as they were read, the economy's
// columns (dice and the record) appended.
class CsvWriter final : public WorldWriter {
public:
    void Begin(std::string& out, TableHeader header) override;
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;

private:
    std::string worldColumns_;  // the columns of the current world before its dice
    std::array<CachedNumberText, kRecordFieldCount> numbers_;
};

inline constexpr std::string_view kCsvLineBreak = "\r\n";

void AppendCsvField(std::string& out, std::string_view text);

// The keys of a world's members, and a world's members, as CSV cells
// separated by commas, in kWorldMembers order.
void AppendWorldKeys(std::string& out);
void AppendWorldCells(std::string& out, const InputWorld& input);

}  // namespace kolvane
