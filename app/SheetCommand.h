#pragma once

#include "app/ProgramOptions.h"

namespace kolvane {

// "kolvane --sheet TABLE … --output FILE.pdf": the economy sheet of a table
// as a PDF file, for scripts. The table is read and rolled as the sector
// window and kolvane-cli --input TABLE --seed N read and roll it, and the
// sheet is made on Qt's offscreen platform: no display is needed and no
// window opens. The pages are painted straight into the file, each world's
// block made when its page is, so a sheet of any length is never held whole.
// Returns the exit status: 0 written; 1 the file could not be written, or
// memory ran out; 2 a table that cannot be read or holds no world. SIGINT,
// SIGTERM and SIGHUP while the file is written remove its temporary file and
// end the program with 128 + the signal.
int RunSheetCommand(const SheetRequest& request, char* programName);

}  // namespace kolvane
