#include "cli/InputReading.h"

#include "batch/DescriptorReader.h"
#include "batch/FileRows.h"
#include "cli/CliError.h"

#include <algorithm>

namespace kolvane {
namespace {

// Problems beyond this many are counted, not listed, when nothing is rolled.
constexpr std::size_t kProblemsListed = 20;

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

InputWorlds ReadInputWorlds(const RunPlan& plan, const InputFile& input) {
    InputWorlds worlds;
    WorldReader reader(plan.inputFormat, plan.columns, input.Name(), plan.delimiter);
    worlds.isTable = reader.IsTable();
    try {
        DescriptorReader bytes(input.Fd(), input.Name());
        ReadAllRows(reader, bytes, worlds.rows);
    } catch (const InputError& error) {
        worlds.stop = error.Problem();
        // The rows read before the stop still have their say.
        try {
            reader.TakeRowsInto(worlds.rows);
        } catch (const InputError&) {
        }
    }
    worlds.problems = static_cast<std::size_t>(
        std::count_if(worlds.rows.begin(), worlds.rows.end(), [](const InputRow& row) { return row.Problem(); }));
    worlds.header = reader.Header();
    worlds.delimiter = reader.Delimiter();
    return worlds;
}

bool ReportProblems(const InputWorlds& worlds, const std::string& inputName, bool keepGoing) {
    for (const InputRow& row : worlds.rows) {
        for (const InputProblem& note : row.notes) PrintError("note: " + ProblemMessage(note, inputName));
    }
    const bool goesOn = !worlds.stop && (worlds.problems == 0 || keepGoing);
    const std::size_t listed = goesOn ? worlds.problems : std::min(worlds.problems, kProblemsListed);
    std::size_t shown = 0;
    for (const InputRow& row : worlds.rows) {
        if (shown == listed) break;
        if (const InputProblem* problem = row.Problem()) {
            PrintError(ProblemMessage(*problem, inputName));
            ++shown;
        }
    }
    if (worlds.problems > listed) {
        PrintError("... and " + Plural(worlds.problems - listed, "more problem", "more problems"));
    }
    if (worlds.stop) {
        PrintError(ProblemMessage(*worlds.stop, inputName));
        return false;
    }
    if (worlds.problems == 0) return true;
    const std::string counted = std::to_string(worlds.problems) + " of " + std::to_string(worlds.rows.size()) + " " +
                                worlds.RowWord() + " of " + inputName;
    if (keepGoing) {
        PrintError("skipping " + counted + " (named above); rolling the other " +
                   Plural(worlds.rows.size() - worlds.problems, "world", "worlds"));
        return true;
    }
    const bool one = worlds.problems == 1;
    PrintError(counted + (one ? " holds no world" : " hold no world") + "; nothing was written. Mend " +
               (one ? "it" : "them") + ", or give --keep-going to roll the others");
    return false;
}

}  // namespace kolvane
