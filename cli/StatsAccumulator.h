#pragma once

#include "cli/FigureStatistics.h"
#include "cli/InputWorld.h"
#include "generator/RecordFields.h"
#include "report/NumberFormat.h"

#include <array>
#include <string>

namespace kolvane {

// Statistics of every numeric record field over the runs of one world.
class StatsAccumulator {
public:
    StatsAccumulator();

    void Add(const EconomyRecord& record);
    // Call after the last Add, before reading the figures.
    void Finish();

    std::uint64_t Runs() const { return figures_[0].Count(); }
    // The numeric fields, in record order.
    const RecordField& Field(std::size_t index) const { return kRecordFields[fieldIndex_[index]]; }
    const FigureStatistics& Figure(std::size_t index) const { return figures_[index]; }
    // The figure of a record member, e.g. &EconomyRecord::FinalGrossWorldProduct.
    const FigureStatistics& Figure(double EconomyRecord::*member) const;

private:
    std::array<std::size_t, kNumericFieldCount> fieldIndex_{};
    std::array<FigureStatistics, kNumericFieldCount> figures_;
};

// The table for one finished accumulator: a heading, one row per figure (minimum, mean,
// median, maximum) and a histogram of the final gross world product.
void WriteStatsTable(std::string& out, const InputWorld& input, const StatsAccumulator& stats,
                     const NumberSeparators& separators);

inline constexpr std::size_t kHistogramBins = 10;
inline constexpr std::size_t kHistogramBarWidth = 40;

// How many values of a figure fall into each of kHistogramBins equal ranges
// between its minimum and its maximum (the last range includes the maximum).
std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureStatistics& figure);

}  // namespace kolvane
