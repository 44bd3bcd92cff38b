#pragma once

#include "generator/World.h"

#include <optional>
#include <string_view>

namespace kolvane {

// One line of an input file: "PROFILE [CODES] [STARPORTS]", fields separated
// by blanks or tabs, CODES like "Ag,Ri" and STARPORTS like "A,C", "-" for
// none. Blank lines and lines whose first non-blank character is '#' hold no
// world (nullopt). A line ending in CR (a file saved on Windows) reads as if
// the CR were not there. Throws InputError for a line that is not a world;
// the caller adds the file name and line number.
std::optional<World> ParseWorldLine(std::string_view line);

}  // namespace kolvane
