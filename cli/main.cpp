#include "cli/CliApp.h"

int main(int argc, char** argv) {
    return kolvane::RunCli(argc, argv);
}
