#pragma once

#include "generator/RecordFields.h"

#include <string>

namespace kolvane::test {

// The first field that does not hold its initial value (0, or empty text),
// or an empty text when every field does.
inline std::string FirstAssignedField(const EconomyRecord& record) {
    for (const auto& field : kRecordFields) {
        const bool initial = field.IsNumber() ? record.*field.number == 0 : FieldText(field, record).empty();
        if (!initial) return std::string(field.name);
    }
    return {};
}

}  // namespace kolvane::test
