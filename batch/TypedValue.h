#pragma once

#include "batch/InputProblem.h"

#include <string>
#include <string_view>

namespace kolvane {

// How far a value typed into a world's cell has got: a whole valid value
// (Acceptable), one that more typing can still make valid (Intermediate),
// or one that no more typing can mend (Invalid).
enum class TypedState { Invalid, Intermediate, Acceptable };

struct TypedValue {
    TypedState state = TypedState::Invalid;
    std::string text;  // as the cell takes it: a profile and starport classes in capitals
};

// Checks a value typed into the column of a role, as an editor lets it
// through: a profile digit by digit, each one its place offers; a list of
// trade codes or starport classes name by name, the last one maybe half
// typed; a name, anything.
TypedValue CheckTypedValue(ColumnRole role, std::string_view typed);

}  // namespace kolvane
