#include "CliApp.h"

#include "BatchRun.h"
#include "CliError.h"
#include "CommandLineParser.h"

#include <iostream>

namespace kolvane {

int RunCli(int argc, const char* const* argv) {
    const ParsedArguments parsed = ParseArguments(argc, argv, std::cout, std::cerr);
    if (!parsed.line) {
        std::cout.flush();
        return parsed.exitStatus;
    }
    RunPlan plan;
    try {
        plan = MakeRunPlan(*parsed.line);
    } catch (const InputError& error) {
        std::cerr << "kolvane-cli: " << error.what() << '\n';
        return kExitBadInput;
    }
    return ExecutePlan(plan);
}

}  // namespace kolvane
