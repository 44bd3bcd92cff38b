/*
 * Turns an InputProblem into message text. ProblemSubject names the world and the column, and
 * ProblemWords puts where the problem is in front of that.
 */
#include "batch/InputProblem.h"

#include "generator/MessageText.h"

namespace kolvane {

std::string ProblemSubject(const InputProblem& problem) {
    std::string about;
    if (!problem.worldName.empty()) about = "world " + Quoted(problem.worldName);
    // A column is named only where the problem is about a cell of a table row.
    const bool aboutACell = !problem.value.empty() || !problem.cells.empty();
    if (problem.place == InputProblem::Place::Row && !problem.column.empty() && aboutACell) {
        about += (about.empty() ? "column " : ", column ") + Quoted(problem.column);
    }
    // The ": " is added only when something was named, so a problem about nothing in particular
    // gets an empty subject.
    if (!about.empty()) about += ": ";
    return about;
}

std::string ProblemWords(const InputProblem& problem, std::string_view inputName) {
    const std::string number = std::to_string(problem.number);
    std::string place;
    switch (problem.place) {
        // A problem about the whole input gets no place prefix, and its number is ignored.
        case InputProblem::Place::Input:
            break;
        case InputProblem::Place::Line:
            place = inputName.empty() ? "Line " + number + ": " : std::string(inputName) + ":" + number + ": ";
            break;
        case InputProblem::Place::Row:
            place = inputName.empty() ? "Row " + number + ": " : std::string(inputName) + " row " + number + ": ";
            break;
    }
    return place + ProblemSubject(problem) + problem.reason;
}

}  // namespace kolvane
