#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// A value the user gave, in single quotes, for an error message: control
// characters show as '?' so they cannot garble the terminal, and very long
// values are cut short.
std::string Quoted(std::string_view value);

// A file name the same way, but never cut short.
std::string QuotedPath(std::string_view path);

}  // namespace kolvane
