/*
 * Reads every input world and tells its problems on standard error before anything is rolled.
 * ReadInputWorlds hands the run plan's input settings to ReadWorldFile, passing a format only when
 * one was given. ReportProblems prints the notes, the row problems, any stopping problem and a
 * closing summary, and returns whether rolling may start.
 */
#include "cli/InputReading.h"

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

WorldFile ReadInputWorlds(const RunPlan& plan, InputFile& input) {
    // Without inputFormatGiven the format stays empty, and plan.inputFormat is not used.
    const auto format = plan.inputFormatGiven ? std::optional<InputFormat>(plan.inputFormat) : std::nullopt;
    return ReadWorldFile(input, ReadOptions{.format = format,
                                            .columns = plan.columns,
                                            .delimiter = plan.delimiter,
                                            .name = {},
                                            .worksheet = plan.worksheet,
                                            .encoding = plan.encoding});
}

bool ReportProblems(const WorldFile& worlds, const std::string& inputName, bool keepGoing) {
    for (const InputProblem& note : worlds.notes) PrintError("note: " + inputName + ": " + ProblemMessage(note, {}));
    for (const InputRow& row : worlds.rows) {
        for (const InputProblem& note : row.notes) PrintError("note: " + ProblemMessage(note, inputName));
    }
    // The run goes on only with no stop and either no problems or keepGoing. Then every problem is
    // listed; otherwise at most 20 are. For 35 problems without keep-going, 20 are listed and then
    // "... and 15 more problems".
    const bool goesOn = !worlds.stop && (worlds.ProblemCount() == 0 || keepGoing);
    const std::size_t listed = goesOn ? worlds.ProblemCount() : std::min(worlds.ProblemCount(), kProblemsListed);
    std::size_t shown = 0;
    for (const InputRow& row : worlds.rows) {
        if (shown == listed) break;
        // Only rows whose Problem() is not null count toward the listed number.
        if (const InputProblem* problem = row.Problem()) {
            PrintError(ProblemMessage(*problem, inputName));
            ++shown;
        }
    }
    if (worlds.ProblemCount() > listed) {
        PrintError("... and " + Plural(worlds.ProblemCount() - listed, "more problem", "more problems"));
    }
    // A stop is printed after the row problems and ends the run even with keepGoing.
    if (worlds.stop) {
        PrintError(ProblemMessage(*worlds.stop, inputName));
        return false;
    }
    if (worlds.ProblemCount() == 0) return true;
    const std::string counted = std::to_string(worlds.ProblemCount()) + " of " + std::to_string(worlds.rows.size()) +
                                " " + worlds.RowWord() + " of " + inputName;
    if (keepGoing) {
        // Such as 3 problems among 10 rows, which gives "skipping 3 of 10 ... rolling the other 7
        // worlds".
        PrintError("skipping " + counted + " (named above); rolling the other " +
                   Plural(worlds.rows.size() - worlds.ProblemCount(), "world", "worlds"));
        return true;
    }
    const bool one = worlds.ProblemCount() == 1;
    PrintError(counted + (one ? " holds no world" : " hold no world") + "; nothing was written. Mend " +
               (one ? "it" : "them") + ", or give --keep-going to roll the others");
    return false;
}

}  // namespace kolvane
