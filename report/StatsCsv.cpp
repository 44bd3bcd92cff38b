/*
 * Writes the --stats table as CSV. Begin writes the header row. WriteWorld and WriteBatch each
 * build one leading text of scope, world cells, worlds and runs, then pass it to WriteRow for
 * every figure. WriteRow appends the figure's key and one cell per summary statistic. The
 * separator and decimal mark fixed at construction are used for every row.
 */
#include "report/StatsCsv.h"

#include "report/CsvWriter.h"
#include "report/NumberText.h"

#include <algorithm>

namespace kolvane {

StatsCsvWriter::StatsCsvWriter(char separator, std::optional<char> decimal)
    : separator_(separator), decimal_(decimal.value_or(CsvDecimalFor(separator))) {}

void StatsCsvWriter::Begin(std::string& out, TableHeader) {
    const std::string sep(1, separator_);
    out += "scope" + sep;
    AppendWorldKeys(out, separator_);
    out += sep + "worlds" + sep + "runs" + sep + "figure";
    for (const SummaryStatistic& statistic : kSummaryStatistics) {
        out += separator_;
        out += statistic.key;
    }
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteRow(std::string& out, std::string_view start, std::string_view figure,
                              const FigureSummary& summary) const {
    out += start;
    AppendCsvField(out, figure, separator_);
    for (const double value : summary) {
        out += separator_;
        AppendCsvNumber(out, value, decimal_);
    }
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    const std::string sep(1, separator_);
    std::string start = "world" + sep;
    AppendWorldCells(start, input, separator_);
    // worlds is always 1 on a world row. start ends in a separator, so WriteRow can append the
    // figure's field directly.
    start += sep + "1" + sep + std::to_string(stats.Runs()) + sep;
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        WriteRow(out, start, stats.Field(i).key, SummaryOf(stats.Figure(i)));
    }
}

void StatsCsvWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    const std::string sep(1, separator_);
    // A batch has no world: its members' cells are empty.
    const std::string start = "batch" + std::string(kWorldMembers.size() + 1, separator_) +
                              std::to_string(total.Worlds()) + sep + std::to_string(total.Runs()) + sep;
    // The kWorldMembers.size() + 1 separators leave one empty cell per world member. With four
    // members a row starts "batch,,,,,W,N,". Rows follow the order of BatchTotal::kMembers, and
    // Summary(i) is indexed the same way.
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        WriteRow(out, start, FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i));
    }
}

}  // namespace kolvane
