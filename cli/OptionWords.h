#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace kolvane {

// The words of a command line built on CLI11, shared by kolvane-cli and the
// kolvane program: help wrapped for the terminal, and a mistake in the
// options told in one line in the tool's own words. Which options there are
// is each program's own.

// The width of help text for a terminal of `columns` (nothing when standard
// output is no terminal): 80 columns, or the terminal's width kept between
// 60 and 100, where lines stay readable.
std::size_t HelpWidth(std::optional<std::size_t> terminalColumns);
// HelpWidth of standard output's terminal, if it is one.
std::size_t StandardOutputHelpWidth();

// Help text, one paragraph per line, each wrapped to the width, its later
// lines indented to where the text after a term ("  json     ...") or the
// paragraph's own indent starts. A line "  PROGRAM ..." is a command,
// broken shell-style so it can still be copied.
std::string WrappedText(std::string_view text, std::size_t width, std::string_view program);
// An option's description for the column beside its name: each example on a line of its own.
std::string WrappedDescription(std::string_view description, std::size_t width, std::string_view program);

// What is wrong with the arguments CLI11 refused: an unknown option with the
// one most likely meant, an option given twice, one without its value.
std::string OptionErrorMessage(const CLI::ParseError& error, const CLI::App& app);
// An option whose value is another option, as in "--format --count 3".
std::optional<std::string> OptionTakenAsValue(const CLI::App& app);

}  // namespace kolvane
