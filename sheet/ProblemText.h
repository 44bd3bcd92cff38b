#pragma once

#include "batch/InputProblem.h"

#include <QString>

namespace kolvane {

// A problem of a table as the kolvane program words it, in its windows and
// on its sheet: where it is ("Row 3: "), what it is about and what is wrong,
// and what the program offers to mend it.
QString ProblemText(const InputProblem& problem);

}  // namespace kolvane
