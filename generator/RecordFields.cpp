#include "generator/RecordFields.h"

#include <stdexcept>

namespace kolvane {

const RecordField& FieldOf(double EconomyRecord::*member) {
    for (const auto& field : kRecordFields) {
        if (field.number == member) return field;
    }
    throw std::invalid_argument("not a numeric record member");
}

}  // namespace kolvane
