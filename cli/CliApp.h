#pragma once

namespace kolvane {

// The whole program: reads the arguments, runs the worlds and writes them.
// Returns the exit status: 0, kExitOutputFailed or kExitBadInput.
int RunCli(int argc, const char* const* argv);

}  // namespace kolvane
