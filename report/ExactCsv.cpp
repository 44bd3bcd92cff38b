/*
 * Writes the exact statistics as CSV rows that all share one fixed header. Begin writes that
 * header. WriteWorld writes one row per numeric field, carrying the world's cells, the deficit,
 * "exact" and an empty pair of bound cells for each quantile. WriteBatch writes one row per total,
 * with the world and outcome cells left empty. Rows line up with the header only while each of
 * them walks kExactStatistics in the same order.
 */
#include "report/ExactCsv.h"

#include "report/CsvWriter.h"
#include "report/NumberText.h"

namespace kolvane {

void ExactCsvWriter::Begin(std::string& out, TableHeader) {
    const auto column = [&](std::string_view key) {
        out += separator_;
        out += key;
    };
    out += "scope";
    out += separator_;
    AppendWorldKeys(out, separator_);
    // After "figure", the columns run in kExactStatistics order, which WriteSummary repeats. Each
    // statistic whose IsQuantile holds then gets a Low and a High column, and both row writers
    // emit exactly one pair of cells for each.
    for (const std::string_view key : {"worlds", "outcomes", "figure"}) column(key);
    for (const ExactStatistic& statistic : kExactStatistics) column(statistic.key);
    column("deficitProbability");
    column("quantiles");
    for (const ExactStatistic& statistic : kExactStatistics) {
        if (!statistic.IsQuantile()) continue;
        column(std::string(statistic.key) + "Low");
        column(std::string(statistic.key) + "High");
    }
    out += kCsvLineBreak;
}

// Every value is preceded by a separator, so the cells follow the figure cell directly.
void ExactCsvWriter::WriteSummary(std::string& out, const ExactSummary& summary) const {
    for (const double value : summary) {
        out += separator_;
        AppendCsvNumber(out, value, decimal_);
    }
}

// The row's start and end are built once and repeated on every field's row, since only the figure
// and its statistics differ between rows. The start ends in a separator that opens the figure
// cell.
void ExactCsvWriter::WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) {
    const std::string sep(1, separator_);
    std::string start = "world" + sep;
    AppendWorldCells(start, input, separator_);
    start += sep + "1" + sep + std::to_string(economy.Outcomes()) + sep;
    std::string deficit;
    AppendCsvNumber(deficit, economy.DeficitProbability(), decimal_);
    // A world's quantiles are always counted: no ranges.
    std::string end = sep + deficit + sep + "exact";
    // Two separators per quantile statistic leave its Low and High cells empty.
    for (const ExactStatistic& statistic : kExactStatistics) {
        if (statistic.IsQuantile()) end += sep + sep;
    }
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        out += start;
        AppendCsvField(out, ExactEconomy::Field(i).key, separator_);
        WriteSummary(out, SummaryOf(economy.Figure(i)));
        out += end;
        out += kCsvLineBreak;
    }
}

// Counting "batch" as the scope cell, the run of kWorldMembers.size() + 1 separators leaves every
// world cell empty before the worlds count. The trailing pair of separators leaves the outcomes
// cell empty before the figure.
void ExactCsvWriter::WriteBatch(std::string& out, const ExactBatchTotal& total) {
    const std::string sep(1, separator_);
    // A batch has no world, and more outcomes than a number holds.
    const std::string start =
        "batch" + std::string(kWorldMembers.size() + 1, separator_) + std::to_string(total.Worlds()) + sep + sep;
    for (std::size_t i = 0; i < ExactBatchTotal::kMembers.size(); ++i) {
        const ExactTotalSummary& summary = total.Summary(i);
        out += start;
        AppendCsvField(out, FieldOf(ExactBatchTotal::kMembers[i]).key, separator_);
        WriteSummary(out, summary.values);
        // The first separator closes the last statistic and the second leaves deficitProbability
        // empty. Bounds are filled only for estimated totals; exact ones keep both cells blank, as
        // a world row does.
        out += sep + sep + (summary.quantilesExact ? "exact" : "estimated");
        for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
            if (!kExactStatistics[s].IsQuantile()) continue;
            out += separator_;
            if (!summary.quantilesExact) AppendCsvNumber(out, summary.bounds[s].low, decimal_);
            out += separator_;
            if (!summary.quantilesExact) AppendCsvNumber(out, summary.bounds[s].high, decimal_);
        }
        out += kCsvLineBreak;
    }
}

}  // namespace kolvane
