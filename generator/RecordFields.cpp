#include "generator/RecordFields.h"

#include <stdexcept>

namespace kolvane {

std::string_view FieldText(const RecordField& field, const EconomyRecord& record) {
    if (field.kind == FieldKind::Digit) return record.*field.digit;
    std::string_view text = record.*field.text;
    // The label's leading blank separates it from the figure in the report.
    if (field.kind == FieldKind::Label && !text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

const RecordField& FieldOf(double EconomyRecord::*member) {
    for (const auto& field : kRecordFields) {
        if (field.number == member) return field;
    }
    throw std::invalid_argument("not a numeric record member");
}

}  // namespace kolvane
