#pragma once

#include "cli/OptionWords.h"
#include "cli/RunPlan.h"

#include <cstddef>
#include <optional>
#include <ostream>

namespace kolvane {

// The outcome of reading the arguments: the command line to run, or the exit
// status after --help, --version or a malformed command line (whose message
// has then been written to err).
struct ParsedArguments {
    std::optional<CommandLine> line;
    int exitStatus = 0;
};

// --help fills at most helpWidth columns. Option errors are written as one
// line in the tool's own words, with exit status 2.
ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                               std::size_t helpWidth);
// The same, the help as wide as StandardOutputHelpWidth().
ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace kolvane
