#include "cli/CliError.h"

#include <unistd.h>

namespace kolvane {
namespace {

std::string_view ColumnOption(ColumnRole role) {
    switch (role) {
        case ColumnRole::Name:
            return "--name-column";
        case ColumnRole::Profile:
            return "--profile-column";
        case ColumnRole::Codes:
            return "--codes-column";
        case ColumnRole::Starports:
            return "--starport-column";
    }
    return "";
}

std::string HintText(const InputProblem& problem) {
    const std::string option(ColumnOption(problem.role));
    switch (problem.hint) {
        case ProblemHint::None:
            return {};
        case ProblemHint::ChooseColumn:
            return "; name the one to use with " + option;
        case ProblemHint::ColumnNotFound:
            return " (given with " + option + ")";
        case ProblemHint::NameProfileColumn:
            return ", or give its name with " + option + ", or the separator between its cells with --delimiter";
        case ProblemHint::FewerRuns:
            return "; give a smaller --count";
        case ProblemHint::CarryCellsAsIs:
            if (!problem.choices.empty()) {
                return "; give --encoding " + problem.choices.front() +
                       " to read it so, or use --format csv, which carries the cells as they are";
            }
            return "; save the table as UTF-8, or use --format csv, which carries the cells as they are";
        case ProblemHint::ChooseWorksheet:
            return "; name one with --worksheet";
        case ProblemHint::ChooseEncoding:
            if (problem.choices.empty()) return "; give --encoding to say how the file is written";
            return "; give --encoding " + problem.choices.front() + " to read it so";
    }
    return {};
}

}  // namespace

void PrintError(std::string_view message) {
    std::string line(kMessagePrefix);
    line += message;
    line += '\n';
    [[maybe_unused]] const int ignored = WriteAllOrError(STDERR_FILENO, line);
}

std::string ProblemMessage(const InputProblem& problem, std::string_view inputName) {
    return ProblemWords(problem, inputName) + HintText(problem);
}

}  // namespace kolvane
