/*
 * Writes the exact statistics as aligned text tables for a reader. WriteWorld and WriteBatch both
 * call StartBlock first, then fill a FigureTable whose heading is "figure" followed by each
 * statistic's key. A world's block adds its chance of a Deficit and a histogram of the final
 * product. A batch's block marks estimated quantiles and, only when some total has them, appends a
 * note listing their confidence ranges.
 */
#include "report/ExactTable.h"

#include "report/FigureTable.h"
#include "report/PercentText.h"
#include "report/StatsTable.h"

#include <string_view>
#include <vector>

namespace kolvane {
namespace {

// The heading has one column per kExactStatistics entry after "figure", so every row added below
// needs that many cells after its name.
FigureTable MakeExactTable() {
    std::vector<std::string> heading{"figure"};
    for (const ExactStatistic& statistic : kExactStatistics) heading.emplace_back(statistic.key);
    return FigureTable(std::move(heading));
}

// One outcome reads "1 outcome"; any other count is plural, such as "0 outcomes" or "1,234
// outcomes" with a comma as the grouping separator.
std::string OutcomesText(std::uint64_t outcomes, const NumberSeparators& separators) {
    return FormatCount(outcomes, separators) + (outcomes == 1 ? " outcome" : " outcomes");
}

}  // namespace

void ExactTableWriter::StartBlock(std::string& out) {
    // first_ starts true, so only the second and later blocks are preceded by a blank line.
    if (!first_) out += '\n';
    first_ = false;
}

void ExactTableWriter::WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) {
    StartBlock(out);
    const std::uint64_t outcomes = economy.Outcomes();
    out += input.Heading() + ", exact over all " + OutcomesText(outcomes, separators_) + " of its dice\n\n";

    FigureTable table = MakeExactTable();
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        std::vector<std::string> row{std::string(ExactEconomy::Field(i).key)};
        for (const double value : SummaryOf(economy.Figure(i))) AppendMoney(row.emplace_back(), value, separators_);
        table.Add(std::move(row));
    }
    table.WriteTo(out);
    out += "\nDeficit in " + FormatPercent(economy.DeficitOutcomes(), outcomes, separators_) + " of the outcomes (" +
           FormatCount(economy.DeficitOutcomes(), separators_) + " of " + FormatCount(outcomes, separators_) + ")\n";

    // The histogram covers only the final gross world product, from its minimum to its maximum
    // over every outcome.
    const FigureCounts& product = economy.Figure(&EconomyRecord::FinalGrossWorldProduct);
    AppendHistogram(out, product.Minimum(), product.Maximum(), HistogramCounts(product), outcomes, "outcome",
                    separators_);
}

void ExactTableWriter::WriteBatch(std::string& out, const ExactBatchTotal& total) {
    StartBlock(out);
    out += "Batch of " + FormatCount(total.Worlds(), separators_) + (total.Worlds() == 1 ? " world" : " worlds") +
           ": the worlds' totals over every outcome of their dice, each world's dice apart from the others'\n\n";
    FigureTable table = MakeExactTable();
    // Set once any total's quantiles were estimated; the explanatory note below is written only in
    // that case.
    bool estimated = false;
    for (std::size_t i = 0; i < ExactBatchTotal::kMembers.size(); ++i) {
        const ExactTotalSummary& summary = total.Summary(i);
        std::vector<std::string> row{std::string(FieldOf(ExactBatchTotal::kMembers[i]).key)};
        for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
            std::string& cell = row.emplace_back();
            // The mark goes into the cell ahead of the amount, so only an estimated quantile reads
            // "~" followed by its number. The minimum, mean and maximum are never marked.
            if (kExactStatistics[s].IsQuantile() && !summary.quantilesExact) cell = kEstimateMark;
            AppendMoney(cell, summary.values[s], separators_);
        }
        estimated = estimated || !summary.quantilesExact;
        table.Add(std::move(row));
    }
    table.WriteTo(out);
    if (!estimated) return;

    out += "\n" + std::string(kEstimateMark) +
           " estimated: the worlds take too many values to count every total, so these come from " +
           FormatCount(ExactBatchTotal::kDraws, separators_) +
           " draws of the batch from its worlds' exact distributions. The minimum, mean and maximum are exact. "
           "With " +
           FormatMoney(100 * ExactBatchTotal::kConfidence, separators_) + "% confidence each lies between:\n";
    for (std::size_t i = 0; i < ExactBatchTotal::kMembers.size(); ++i) {
        const ExactTotalSummary& summary = total.Summary(i);
        // Totals whose quantiles are exact get no line. Each other total gets one line, such as "
        // key: median LOW - HIGH, ...", listing every quantile statistic in order.
        if (summary.quantilesExact) continue;
        out += "  " + std::string(FieldOf(ExactBatchTotal::kMembers[i]).key) + ":";
        const char* separator = " ";
        for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
            if (!kExactStatistics[s].IsQuantile()) continue;
            out += separator + std::string(kExactStatistics[s].key) + " " +
                   FormatMoney(summary.bounds[s].low, separators_) + " - " +
                   FormatMoney(summary.bounds[s].high, separators_);
            separator = ", ";
        }
        out += '\n';
    }
}

}  // namespace kolvane
