#pragma once

#include "report/NumberFormat.h"

#include <QStringList>

namespace kolvane {

// What the command line asks of the sector window: to open (with --sector or
// a file), and which files, each in a window of its own.
struct SectorRequest {
    bool open = false;
    QStringList files;
};

// Reads the arguments the toolkit left (the program's name first): every
// argument that is not an option names a file, and so does every argument
// after "--".
SectorRequest ReadSectorRequest(const QStringList& arguments);

// Opens the windows the request asks for. With KOLVANE_SECTOR_TIMING set in
// the environment, the program says on standard error how long the first
// table took to show and the longest time the window did not answer, and
// ends: for the speed script.
void OpenSectorWindows(const SectorRequest& request, const NumberSeparators& separators);

}  // namespace kolvane
