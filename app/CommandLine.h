#pragma once

#include <optional>
#include <ostream>

namespace kolvane {

// "--help" and "--version" are answered on `out` without a window; the
// returned exit status says the program is done. Any other argument is left
// to the toolkit, which ignores what it does not know.
std::optional<int> AnswerWithoutWindow(int argc, char** argv, std::ostream& out);

}  // namespace kolvane
