/*
 * Gathers per-field statistics over many runs of one world and prints them as a text table.
 * StatsAccumulator keeps one FigureStatistics per numeric record field; Add feeds it each run's
 * record and Finish closes it. WriteStatsTable then reads every figure for the table, plus the
 * final gross world product's figures for a histogram, which HistogramCounts sorts into equal
 * ranges.
 */
#include "cli/StatsAccumulator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kolvane {
namespace {

// Means are printed to six significant digits; more would be noise.
void AppendSixDigits(std::string& out, double value, const NumberSeparators& separators) {
    char buffer[32];
    // Formats with at most six significant digits, then swaps the full stop for the chosen decimal
    // separator and the exponent letter for upper case; with a comma separator, 1234567 becomes
    // 1,23457E+06.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    for (const char* c = buffer; c != end; ++c) {
        if (*c == '.')
            out += separators.decimal;
        else if (*c == 'e')
            out += 'E';
        else
            out += *c;
    }
}

void PadLeft(std::string& out, const std::string& text, std::size_t width) {
    // Text wider than the width is appended whole, never cut.
    out.append(width > text.size() ? width - text.size() : 0, ' ');
    out += text;
}

void PadRight(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 0, ' ');
}

void WriteHistogram(std::string& out, const FigureStatistics& figure, const NumberSeparators& separators) {
    out += "\nfinalGrossWorldProduct in RU, ";
    const double low = figure.Minimum();
    const double high = figure.Maximum();
    // With every value equal the range has zero width, so one line replaces the bins.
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
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        // The last bin ends at the maximum itself rather than at low plus bins times width, which
        // rounding could leave short of it.
        const double to = bin + 1 == kHistogramBins ? high : low + width * static_cast<double>(bin + 1);
        labels.push_back(FormatMoney(low + width * static_cast<double>(bin), separators) + " - " +
                         FormatMoney(to, separators));
        labelWidth = std::max(labelWidth, labels.back().size());
    }
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        out += "  ";
        PadRight(out, labels[bin], labelWidth);
        out += "  ";
        // Bars are scaled to the fullest bin, which gets the whole bar width; a bin with half that
        // count gets half the width, rounded to the nearest character.
        const auto bar = static_cast<std::size_t>(std::llround(
            static_cast<double>(kHistogramBarWidth) * static_cast<double>(counts[bin]) / static_cast<double>(largest)));
        PadRight(out, std::string(bar, '#'), kHistogramBarWidth);
        PadLeft(out, std::to_string(counts[bin]), 10);
        std::string share;
        // The share is rounded to one decimal: 1 run in 3 gives 33.333, which rounds to 333 tenths
        // and prints as 33.3%.
        AppendSixDigits(
            share, std::round(1000.0 * static_cast<double>(counts[bin]) / static_cast<double>(figure.Count())) / 10.0,
            separators);
        PadLeft(out, share + "%", 8);
        out += '\n';
    }
}

}  // namespace

StatsAccumulator::StatsAccumulator() {
    std::size_t numeric = 0;
    // fieldIndex_ maps each numeric field's rank to its place in kRecordFields; because
    // resourcesDigit sits between them, resources maps 0 to 0 and labor maps 1 to 2.
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (kRecordFields[i].IsNumber()) fieldIndex_[numeric++] = i;
    }
}

void StatsAccumulator::Add(const EconomyRecord& record) {
    for (std::size_t i = 0; i < kNumericFieldCount; ++i)
        figures_[i].Add(record.*(kRecordFields[fieldIndex_[i]].number));
}

void StatsAccumulator::Finish() {
    for (auto& figure : figures_) figure.Finish();
}

// A linear search by member pointer; a text field, or any member not in the list, throws
// invalid_argument.
const FigureStatistics& StatsAccumulator::Figure(double EconomyRecord::*member) const {
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        if (Field(i).number == member) return figures_[i];
    }
    throw std::invalid_argument("not a numeric record field");
}

std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureStatistics& figure) {
    std::array<std::uint64_t, kHistogramBins> counts{};
    const double low = figure.Minimum();
    const double span = figure.Maximum() - low;
    // Each value is weighted by its entry in Occurrences, so one value can count for many runs.
    const auto& values = figure.Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t bin = 0;
        if (span > 0) {
            // A value's bin is its share of the range times the bin count. The maximum gives
            // exactly kHistogramBins and is clamped into the last bin, and a zero span puts
            // everything in bin 0.
            bin = static_cast<std::size_t>((values[i] - low) / span * static_cast<double>(kHistogramBins));
            bin = std::min(bin, kHistogramBins - 1);
        }
        counts[bin] += figure.Occurrences()[i];
    }
    return counts;
}

void WriteStatsTable(std::string& out, const InputWorld& input, const StatsAccumulator& stats,
                     const NumberSeparators& separators) {
    const World& world = input.world;
    const std::string codes = TradeCodesText(world.codes);
    const std::string starports = StarportsText(world.starports);
    out += "World " + input.Title();
    out += ", trade codes: " + (codes.empty() ? std::string("none") : codes);
    out += ", starports: " + (starports.empty() ? std::string("none") : starports);
    out += ", " + std::to_string(stats.Runs()) + (stats.Runs() == 1 ? " run\n\n" : " runs\n\n");

    // Format every cell first so each column can be as wide as its widest cell.
    constexpr std::size_t kColumns = 5;
    std::vector<std::array<std::string, kColumns>> rows;
    rows.push_back({"figure", "minimum", "mean", "median", "maximum"});
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        const FigureStatistics& figure = stats.Figure(i);
        std::array<std::string, kColumns> row{std::string(stats.Field(i).key)};
        AppendGeneral(row[1], figure.Minimum(), separators);
        AppendSixDigits(row[2], figure.Mean(), separators);
        AppendGeneral(row[3], figure.Median(), separators);
        AppendGeneral(row[4], figure.Maximum(), separators);
        rows.push_back(std::move(row));
    }
    std::array<std::size_t, kColumns> widths{};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    // Figure names are left-aligned and the numbers right-aligned, two spaces apart.
    for (const auto& row : rows) {
        PadRight(out, row[0], widths[0]);
        for (std::size_t column = 1; column < kColumns; ++column) {
            out += "  ";
            PadLeft(out, row[column], widths[column]);
        }
        out += '\n';
    }
    // The histogram follows the table and covers finalGrossWorldProduct alone.
    WriteHistogram(out, stats.Figure(&EconomyRecord::FinalGrossWorldProduct), separators);
}

}  // namespace kolvane
