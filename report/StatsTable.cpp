#include "report/StatsTable.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

void PadLeft(std::string& out, std::string_view text, std::size_t width) {
    out.append(width > text.size() ? width - text.size() : 0, ' ');
    out += text;
}

void PadRight(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 0, ' ');
}

std::string RunsText(std::uint64_t runs, const NumberSeparators& separators) {
    return FormatCount(runs, separators) + (runs == 1 ? " run" : " runs");
}

// The rows of figures, each column as wide as its widest cell.
class FigureTable {
public:
    explicit FigureTable(const NumberSeparators& separators) : separators_(separators) {
        Row heading{"figure"};
        for (std::size_t i = 0; i < kSummaryStatistics.size(); ++i) heading[i + 1] = kSummaryStatistics[i].key;
        rows_.push_back(std::move(heading));
    }

    void Add(std::string_view key, const FigureSummary& summary) {
        Row row{std::string(key)};
        for (std::size_t i = 0; i < summary.size(); ++i) AppendMoney(row[i + 1], summary[i], separators_);
        rows_.push_back(std::move(row));
    }

    void WriteTo(std::string& out) const {
        std::array<std::size_t, kColumns> widths{};
        for (const auto& row : rows_) {
            for (std::size_t column = 0; column < kColumns; ++column) {
                widths[column] = std::max(widths[column], row[column].size());
            }
        }
        for (const auto& row : rows_) {
            PadRight(out, row[0], widths[0]);
            for (std::size_t column = 1; column < kColumns; ++column) {
                out += "  ";
                PadLeft(out, row[column], widths[column]);
            }
            out += '\n';
        }
    }

private:
    static constexpr std::size_t kColumns = 1 + kSummaryStatistics.size();
    using Row = std::array<std::string, kColumns>;
    NumberSeparators separators_;
    std::vector<Row> rows_;
};

void WriteHistogram(std::string& out, const FigureStatistics& figure, const NumberSeparators& separators) {
    out += "\nfinalGrossWorldProduct in RU, ";
    const double low = figure.Minimum();
    const double high = figure.Maximum();
    if (low == high) {
        out += "the same in every run: " + FormatMoney(low, separators) + '\n';
        return;
    }
    out += std::to_string(kHistogramBins) + " equal ranges:\n";
    const auto counts = HistogramCounts(figure);
    const std::uint64_t largest = *std::max_element(counts.begin(), counts.end());
    const double width = (high - low) / kHistogramBins;

    std::vector<std::string> labels;
    std::size_t labelWidth = 0;
    std::vector<std::string> countTexts;
    std::size_t countWidth = 0;
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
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
        const auto bar = static_cast<std::size_t>(std::llround(static_cast<double>(kHistogramBarWidth) * share));
        PadRight(out, std::string(bar, '#'), kHistogramBarWidth);
        out += "  ";
        PadLeft(out, countTexts[bin], countWidth);
        // Percent of the runs to one decimal, in the money form like every other number.
        const double percent =
            std::round(1000.0 * static_cast<double>(counts[bin]) / static_cast<double>(figure.Count())) / 10.0;
        PadLeft(out, FormatMoney(percent, separators) + "%", 8);
        out += '\n';
    }
}

}  // namespace

void StatsTableWriter::StartBlock(std::string& out) {
    if (!first_) out += '\n';
    first_ = false;
}

void StatsTableWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    StartBlock(out);
    out += input.Heading() + ", " + RunsText(stats.Runs(), separators_) + "\n\n";

    FigureTable table(separators_);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) table.Add(stats.Field(i).key, SummaryOf(stats.Figure(i)));
    table.WriteTo(out);
    WriteHistogram(out, stats.Figure(&EconomyRecord::FinalGrossWorldProduct), separators_);
}

void StatsTableWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    StartBlock(out);
    out += "Batch of " + FormatCount(total.Worlds(), separators_) + (total.Worlds() == 1 ? " world, " : " worlds, ");
    out += RunsText(total.Runs(), separators_) +
           ": the worlds' totals, run by run (run k adds up run k of every "
           "world)\n\n";
    FigureTable table(separators_);
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        table.Add(FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i));
    }
    table.WriteTo(out);
}

}  // namespace kolvane
