#pragma once

#include "batch/InputProblem.h"  // InputError: something the user gave cannot be used (exit status 2)
#include "report/ByteSink.h"     // OutputError: the output cannot be written (exit status 1)

#include <string>
#include <string_view>

namespace kolvane {

inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitRowsSkipped = 3;  // --keep-going passed over lines or rows

// What starts every line the program writes to standard error.
inline constexpr std::string_view kMessagePrefix = "kolvane-cli: ";

// Writes one line, "kolvane-cli: " and the message, to standard error.
void PrintError(std::string_view message);

// A problem of the input as one message: where it is ("worlds.csv row 4: ",
// "worlds.txt:3: "), the world and column it is about, its reason, and what
// the command line offers to mend it (the option that names a column, a
// smaller --count, --format csv).
std::string ProblemMessage(const InputProblem& problem, std::string_view inputName);

}  // namespace kolvane
