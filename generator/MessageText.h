#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// A value the user gave, in single quotes, for an error message: control
// characters (C0 and C1) and bytes that are not UTF-8 show as '?' so they
// cannot garble the terminal, and values of more than 40 characters are cut
// short.
std::string Quoted(std::string_view value);

// A file name the same way, but never cut short.
std::string QuotedPath(std::string_view path);
// The same without the quotes, for a name that starts a message ("worlds.txt:3: ...").
std::string PrintablePath(std::string_view path);

// Whether text holds a C0 or C1 control character, or a byte that is not UTF-8.
bool HoldsControlCharacter(std::string_view text);

// How many characters UTF-8 text holds; nothing when it is not valid UTF-8.
std::optional<std::size_t> CharacterCount(std::string_view text);

// The first character of valid UTF-8 text (empty for an empty text).
std::string_view FirstCharacter(std::string_view text);

// " has N characters", or " is not valid UTF-8 text", for a message that
// names a value of the wrong length.
std::string DescribeLength(std::string_view text);

}  // namespace kolvane
