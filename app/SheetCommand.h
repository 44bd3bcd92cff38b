#pragma once

#include <optional>

namespace kolvane {

// "kolvane --sheet TABLE … --output FILE.pdf": the economy sheet of a table
// as a PDF file, for scripts. The table is read and rolled as the sector
// window and kolvane-cli --input TABLE --seed N read and roll it, and the
// sheet is made on Qt's offscreen platform: no display is needed and no
// window opens. Returns the exit status when the arguments ask for a sheet
// (0 written; 1 the file could not be written; 2 bad arguments or a table
// that cannot be read), nothing otherwise.
std::optional<int> RunSheetCommand(int argc, char** argv);

}  // namespace kolvane
