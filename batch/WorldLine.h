#pragma once

#include "batch/InputProblem.h"
#include "batch/InputWorld.h"

#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// One line of an input file: "[NAME:] PROFILE [CODES] [STARPORTS]", fields
// separated by blanks or tabs, CODES like "Ag,Ri" and STARPORTS like "A,C",
// "-" for none. A name is everything before the line's last ':' (a profile,
// code or class list never holds one), without the blanks around it, so
// "Regina 1910: 766A500 Ag A" names its world "Regina 1910". Blank lines and
// lines whose first non-blank character is '#' hold no world (nullopt). A
// line ending in CR (a file saved on Windows) reads as if the CR were not
// there. Throws InputError for a line that is not a world, naming the field
// and its value and the world's name where the line gives one; the caller
// adds the line number.
// Starports E and X are read as no starport among A-D; readAsNone, when
// given, tells whether the line had any.
std::optional<InputWorld> ParseWorldLine(std::string_view line, bool* readAsNone = nullptr);

// Starport classes as a referee's file gives them: A-D as ParseStarports
// reads them, and E and X (a world whose starport is none of A-D, in common
// use in referees' tables) taken out, so that a world with only E or X has
// none. readAsNone tells whether there was an E or X.
Parsed<StarportSet> ParseFileStarports(std::string_view list, bool& readAsNone);

// A world's name as the referee gave it, without blanks around it, checked:
// not empty, no control characters, valid UTF-8, at most 200 characters.
// Throws InputError naming the value.
// column is how the problem calls where the name came from.
std::string CheckedWorldName(std::string_view given, std::string_view column = "name");

}  // namespace kolvane
