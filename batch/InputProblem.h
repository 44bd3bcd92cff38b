#pragma once

#include "generator/Parsed.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// The columns a table's worlds are read from.
enum class ColumnRole { Name, Profile, Codes, Starports };

// What a front end may add to a problem's reason, in its own terms: only it
// knows how its user names a column or sets the number of runs.
enum class ProblemHint {
    None,
    ChooseColumn,       // two columns could hold the role's values
    ColumnNotFound,     // the column named for the role is not in the header
    NameProfileColumn,  // the header has no profile column
    FewerRuns,          // the runs asked for need more memory than there is
    CarryCellsAsIs,     // a cell is not UTF-8, which the chosen output cannot hold
    ChooseWorksheet,    // the workbook has no sheet of the name asked for; `choices` holds its sheets
    ChooseEncoding,     // the file is not UTF-8 text; `choices` holds the encoding it likely is in
};

// Why a line or row of the input holds no usable world, or why the input as a
// whole cannot be read, in the words of the worlds it describes.
struct InputProblem {
    enum class Place { Input, Line, Row };

    Place place = Place::Input;
    std::uint64_t number = 0;  // the line or row, counting from 1
    std::string column{};      // the header (or a line's field) at fault, if any
    std::string value{};       // the text that could not be used, if any
    std::string worldName{};   // the world's name, where it has one
    std::string reason{};      // one sentence that names what is wrong
    // What the line or row held, so it can be shown where it stood: a
    // table row's cells as read, or a line file's line as its one cell.
    std::vector<std::string> cells{};
    ProblemHint hint = ProblemHint::None;
    ColumnRole role = ColumnRole::Profile;  // the column a column hint is about
    // What a front end may offer the user to choose from, by the hint: a
    // workbook's sheets, the key of the encoding a file likely is in.
    std::vector<std::string> choices{};
};

// A problem that stops the reading or the run.
class InputError : public std::runtime_error {
public:
    explicit InputError(std::string reason) : InputError(InputProblem{.reason = std::move(reason)}) {}
    explicit InputError(InputProblem problem) : std::runtime_error(problem.reason), problem_(std::move(problem)) {}

    const InputProblem& Problem() const { return problem_; }

private:
    InputProblem problem_;
};

// The world and column a row's problem is about, as "world 'Efate', column
// 'Profile': ", or nothing when the problem names neither.
std::string ProblemSubject(const InputProblem& problem);

// A problem in words: where it is, what it is about and what is wrong.
// With the input's name, as a command line says it ("worlds.csv row 4: ",
// "worlds.txt:3: "); without one, as a window that shows the file's name
// elsewhere says it ("Row 4: ", "Line 3: "). What a front end offers to
// mend it (the problem's hint) is the front end's to add, in its own terms.
std::string ProblemWords(const InputProblem& problem, std::string_view inputName = {});

// The value a text form was read into; a text the core refused becomes an
// InputError with the core's reason, after an optional prefix naming where
// the text came from.
template <typename T>
T Required(const Parsed<T>& parsed, std::string_view prefix = {}) {
    if (!parsed) throw InputError(std::string(prefix) + parsed.Reason());
    return *parsed;
}

// The same for a value read from a column (or a line's field): the problem
// names the column and the value.
template <typename T>
T RequiredIn(const Parsed<T>& parsed, std::string_view column, std::string_view value) {
    if (!parsed) {
        throw InputError(
            InputProblem{.column = std::string(column), .value = std::string(value), .reason = parsed.Reason()});
    }
    return *parsed;
}

}  // namespace kolvane
