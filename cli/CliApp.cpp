#include "cli/CliApp.h"

#include "cli/CliError.h"
#include "cli/CommandLineParser.h"
#include "cli/PlanExecution.h"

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
        PrintError(error.what());
        return kExitBadInput;
    }
    // The report's numbers follow the user's number settings, read once here.
    return ExecutePlan(plan, NumberSeparators::FromEnvironment());
}

}  // namespace kolvane
