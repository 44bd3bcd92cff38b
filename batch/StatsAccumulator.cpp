/*
 * Gathers statistics per numeric record field: the constructor maps each slot to its field's place
 * in kRecordFields, Add feeds every slot from one record, and Finish closes all slots before
 * reading.
 */
#include "batch/StatsAccumulator.h"

#include <stdexcept>

namespace kolvane {

StatsAccumulator::StatsAccumulator() {
    std::size_t numeric = 0;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        // Slots follow record order, skipping fields that are not numbers.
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

const FigureStatistics& StatsAccumulator::Figure(double EconomyRecord::*member) const {
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        if (Field(i).number == member) return figures_[i];
    }
    throw std::invalid_argument("not a numeric record field");
}

}  // namespace kolvane
