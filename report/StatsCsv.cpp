#include "report/StatsCsv.h"

#include "report/CsvWriter.h"
#include "report/NumberText.h"

namespace kolvane {

void StatsCsvWriter::Begin(std::string& out, TableHeader) {
    out += "scope,";
    AppendWorldKeys(out);
    out += ",worlds,runs,figure";
    for (const SummaryStatistic& statistic : kSummaryStatistics) {
        out += ',';
        out += statistic.key;
    }
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteRow(std::string& out, std::string_view start, std::string_view figure,
                              const FigureSummary& summary) {
    out += start;
    AppendCsvField(out, figure);
    for (const double value : summary) {
        out += ',';
        AppendExactNumber(out, value);
    }
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    std::string start = "world,";
    AppendWorldCells(start, input);
    start += ",1," + std::to_string(stats.Runs()) + ",";
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        WriteRow(out, start, stats.Field(i).key, SummaryOf(stats.Figure(i)));
    }
}

void StatsCsvWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    // A batch has no world: its members' cells are empty.
    const std::string start = "batch," + std::string(kWorldMembers.size(), ',') + std::to_string(total.Worlds()) + "," +
                              std::to_string(total.Runs()) + ",";
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        WriteRow(out, start, FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i));
    }
}

}  // namespace kolvane
