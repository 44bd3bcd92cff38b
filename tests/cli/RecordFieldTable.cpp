// Prints the record's field table as JSON, so the end-to-end test of the
// built program checks its outputs against the one table the program uses.
#include "generator/RecordFields.h"

#include <iostream>

int main() {
    using kolvane::FieldKind;
    std::cout << "[";
    bool first = true;
    for (const auto& field : kolvane::kRecordFields) {
        const char* kind = field.kind == FieldKind::Whole   ? "whole"
                           : field.kind == FieldKind::Real  ? "real"
                           : field.kind == FieldKind::Digit ? "digit"
                                                            : "label";
        std::cout << (first ? "" : ",") << "{\"key\":\"" << field.key << "\",\"kind\":\"" << kind << "\"}";
        first = false;
    }
    std::cout << "]\n";
}
