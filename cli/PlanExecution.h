#pragma once

#include "cli/RunPlan.h"
#include "report/NumberFormat.h"

namespace kolvane {

// Carries out a checked plan: opens the input and the output, runs every
// world one at a time and streams the results out. Returns the exit status;
// a failure is reported on standard error as one line.
int ExecutePlan(const RunPlan& plan, const NumberSeparators& separators);

}  // namespace kolvane
