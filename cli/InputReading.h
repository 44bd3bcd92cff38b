#pragma once

#include "batch/InputProblem.h"
#include "batch/WorldReader.h"
#include "cli/InputFile.h"
#include "cli/RunPlan.h"

#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// Everything --input holds, read before anything is rolled, so every problem
// can be told at once and nothing is written for a bad input.
struct InputWorlds {
    bool isTable = false;
    char delimiter = ',';
    std::vector<std::string> header;   // a table's
    std::vector<InputRow> rows;        // every line or row that holds something
    std::optional<InputProblem> stop;  // what kept the rest from being read
    std::size_t problems = 0;          // rows that hold no world, the stop aside

    // "rows" of a table, "lines" of a line file, for messages.
    const char* RowWord() const { return isTable ? "rows" : "lines"; }
};

// Reads the whole input. A problem that stops the reading (a table that is
// not well formed, a header no world can be read under, an input that cannot
// be read) is kept in `stop`, with the rows read before it.
InputWorlds ReadInputWorlds(const RunPlan& plan, const InputFile& input);

// Tells on standard error what was read otherwise than written (notes), and
// every problem: all of them when the run goes on without their rows, else
// the first ones and how many more. Returns whether the run may go on.
bool ReportProblems(const InputWorlds& worlds, const std::string& inputName, bool keepGoing);

}  // namespace kolvane
