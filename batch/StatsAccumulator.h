#pragma once

#include "batch/FigureStatistics.h"
#include "generator/RecordFields.h"

#include <array>
#include <cstddef>
#include <cstdint>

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

}  // namespace kolvane
