#pragma once

#include "batch/WorldFile.h"
#include "cli/RunPlan.h"

#include <string>

namespace kolvane {

// Reads everything --input holds before anything is rolled, so every
// problem can be told at once and nothing is written for a bad input.
WorldFile ReadInputWorlds(const RunPlan& plan, InputFile& input);

// Tells on standard error what was read otherwise than written (notes), and
// every problem: all of them when the run goes on without their rows, else
// the first ones and how many more. Returns whether the run may go on.
bool ReportProblems(const WorldFile& worlds, const std::string& inputName, bool keepGoing);

}  // namespace kolvane
