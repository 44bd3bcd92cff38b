/*
 * Writes the statistics as CSV rows under one twelve-column header: a row per figure, each opening
 * with a shared prefix that names the scope, the world and the world and run counts, then the
 * figure and its four values.
 */
#include "cli/StatsCsv.h"

#include "cli/CsvWriter.h"
#include "cli/NumberText.h"

namespace kolvane {

void StatsCsvWriter::Begin(std::string& out, TableHeader) {
    out += "scope,name,profile,tradeCodes,starports,worlds,runs,figure,minimum,mean,median,maximum";
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteRow(std::string& out, std::string_view start, std::string_view figure,
                              const FigureSummary& summary) {
    out += start;
    AppendCsvField(out, figure);
    for (const double value : {summary.minimum, summary.mean, summary.median, summary.maximum}) {
        out += ',';
        AppendExactNumber(out, value);
    }
    out += kCsvLineBreak;
}

void StatsCsvWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    // The prefix is built once per world and fills the first seven columns; a single world's rows
    // count 1 world.
    std::string start = "world,";
    for (const std::string& text : {input.name, ProfileText(input.world.profile), TradeCodesText(input.world.codes),
                                    StarportsText(input.world.starports)}) {
        AppendCsvField(start, text);
        start += ',';
    }
    start += "1," + std::to_string(stats.Runs()) + ",";
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        WriteRow(out, start, stats.Field(i).key, stats.Figure(i).Summary());
    }
}

void StatsCsvWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    // Batch rows leave name, profile, trade codes and starports empty, so four empty fields follow
    // the scope.
    const std::string start = "batch,,,,," + std::to_string(total.Worlds()) + "," + std::to_string(total.Runs()) + ",";
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        WriteRow(out, start, FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i));
    }
}

}  // namespace kolvane
