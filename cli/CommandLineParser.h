#pragma once

#include "cli/RunPlan.h"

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

ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace kolvane
