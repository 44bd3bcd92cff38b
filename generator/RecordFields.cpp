/*
 * Looks up fields of kRecordFields by member pointer and lists the positions a FieldSet holds.
 */
#include "generator/RecordFields.h"

#include <stdexcept>

namespace kolvane {

const RecordField& FieldOf(double EconomyRecord::*member) {
    for (const auto& field : kRecordFields) {
        if (field.number == member) return field;
    }
    // Digit and label members have no numeric entry, so they throw here.
    throw std::invalid_argument("not a numeric record member");
}

std::vector<std::size_t> FieldSet::Indices() const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (Has(i)) indices.push_back(i);
    }
    return indices;
}

}  // namespace kolvane
