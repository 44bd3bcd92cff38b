/*
 * Calls KeepFreedMemoryForCounts before anything else, then hands over to RunCli.
 */
#include "cli/CliApp.h"
#include "exact/FreedMemory.h"

int main(int argc, char** argv) {
    kolvane::KeepFreedMemoryForCounts();
    return kolvane::RunCli(argc, argv);
}
