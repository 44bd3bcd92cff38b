/*
 * Writes the --stats table as text. A world block has a heading, a FigureTable with one money-form
 * row per numeric field, and a histogram of the final gross world product. A batch block has only
 * the heading and the rows of its totals. StartBlock uses first_ to put a blank line before every
 * block but the first. AppendHistogram is a free function; its each argument names the thing
 * counted.
 */
#include "report/StatsTable.h"

#include "report/FigureTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

std::string RunsText(std::uint64_t runs, const NumberSeparators& separators) {
    // Only exactly one takes the singular: "1 run", but "0 runs" and "2 runs".
    return FormatCount(runs, separators) + (runs == 1 ? " run" : " runs");
}

// The statistics' heading, and a figure's row of them in the money form.
FigureTable MakeFigureTable() {
    // The heading is "figure" then one column per statistic, so every row must be a key followed
    // by one cell per statistic.
    std::vector<std::string> heading{"figure"};
    for (const SummaryStatistic& statistic : kSummaryStatistics) heading.emplace_back(statistic.key);
    return FigureTable(std::move(heading));
}

std::vector<std::string> FigureRow(std::string_view key, const FigureSummary& summary,
                                   const NumberSeparators& separators) {
    std::vector<std::string> row{std::string(key)};
    // emplace_back returns the new empty string, which AppendMoney fills in place.
    for (const double value : summary) AppendMoney(row.emplace_back(), value, separators);
    return row;
}

void WriteHistogram(std::string& out, const FigureStatistics& figure, const NumberSeparators& separators) {
    // The bins come from HistogramCounts over this figure's own range, and the total is its count
    // of runs.
    AppendHistogram(out, figure.Minimum(), figure.Maximum(), HistogramCounts(figure), figure.Count(), "run",
                    separators);
}

}  // namespace

void AppendHistogram(std::string& out, double low, double high, const std::array<std::uint64_t, kHistogramBins>& counts,
                     std::uint64_t total, std::string_view each, const NumberSeparators& separators) {
    out += "\nfinalGrossWorldProduct in RU, ";
    // When low equals high every range would have zero width, so a single line names the value
    // instead.
    if (low == high) {
        out += "the same in every " + std::string(each) + ": " + FormatMoney(low, separators) + '\n';
        return;
    }
    out += std::to_string(kHistogramBins) + " equal ranges:\n";
    // The fullest bin sets the scale: its bar is the full bar width.
    const std::uint64_t largest = *std::max_element(counts.begin(), counts.end());
    const double width = (high - low) / kHistogramBins;

    std::vector<std::string> labels;
    std::size_t labelWidth = 0;
    std::vector<std::string> countTexts;
    std::size_t countWidth = 0;
    // A first pass formats every label and count, so the widest of each can set the column widths
    // for the second pass.
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        // The last upper bound is high itself rather than low plus the summed widths, so rounding
        // cannot leave it short of the maximum.
        const double to = bin + 1 == kHistogramBins ? high : low + width * static_cast<double>(bin + 1);
        labels.push_back(FormatMoney(low + width * static_cast<double>(bin), separators) + " - " +
                         FormatMoney(to, separators));
        labelWidth = std::max(labelWidth, labels.back().size());
        countTexts.push_back(FormatCount(counts[bin], separators));
        countWidth = std::max(countWidth, countTexts.back().size());
    }
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        out += "  ";
        PadRight(out, labels[bin], labelWidth);
        out += "  ";
        const double share = static_cast<double>(counts[bin]) / static_cast<double>(largest);
        // Example: a bin holding half the largest count gets llround(40 × 0.5) = 20 '#'
        // characters. The bar is padded to 40 so the count columns line up.
        const auto bar = static_cast<std::size_t>(std::llround(static_cast<double>(kHistogramBarWidth) * share));
        PadRight(out, std::string(bar, '#'), kHistogramBarWidth);
        out += "  ";
        PadLeft(out, countTexts[bin], countWidth);
        // Percent to one decimal, in the money form like every other number.
        const double percent =
            std::round(1000.0 * static_cast<double>(counts[bin]) / static_cast<double>(total)) / 10.0;
        // Example: 1 count of 3 gives round(333.33) / 10 = 33.3. That value goes through
        // FormatMoney, gets "%" and is right-aligned in 8 characters.
        PadLeft(out, FormatMoney(percent, separators) + "%", 8);
        out += '\n';
    }
}

void StatsTableWriter::StartBlock(std::string& out) {
    // The blank line goes before a block rather than after it, so the output never ends with one.
    if (!first_) out += '\n';
    first_ = false;
}

void StatsTableWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    StartBlock(out);
    out += input.Heading() + ", " + RunsText(stats.Runs(), separators_) + "\n\n";

    FigureTable table = MakeFigureTable();
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        table.Add(FigureRow(stats.Field(i).key, SummaryOf(stats.Figure(i)), separators_));
    }
    table.WriteTo(out);
    // Only the final gross world product gets a histogram; the member pointer selects its
    // statistics.
    WriteHistogram(out, stats.Figure(&EconomyRecord::FinalGrossWorldProduct), separators_);
}

void StatsTableWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    StartBlock(out);
    // "world" or "worlds", singular only for exactly one.
    out += "Batch of " + FormatCount(total.Worlds(), separators_) + (total.Worlds() == 1 ? " world, " : " worlds, ");
    out += RunsText(total.Runs(), separators_) +
           ": the worlds' totals, run by run (run k adds up run k of every "
           "world)\n\n";
    FigureTable table = MakeFigureTable();
    // Rows follow BatchTotal::kMembers, and Summary(i) takes the same index.
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        table.Add(FigureRow(FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i), separators_));
    }
    table.WriteTo(out);
}

}  // namespace kolvane
