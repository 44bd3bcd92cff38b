#pragma once

#include "report/NumberFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// Opens a sector window for each table (an empty one when there is none),
// each with the seed given, else the seed it last had. With
// KOLVANE_SECTOR_TIMING set in the environment, the program says on standard
// error how long the first table took to show and the longest time the
// window did not answer, and ends: for the speed script.
void OpenSectorWindows(const std::vector<std::string>& files, std::optional<std::uint64_t> seed,
                       const NumberSeparators& separators);

}  // namespace kolvane
