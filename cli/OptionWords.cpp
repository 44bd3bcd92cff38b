#include "cli/OptionWords.h"

#include "generator/MessageText.h"

#include <CLI/CLI.hpp>

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace kolvane {
namespace {

constexpr std::size_t kCommandIndent = 4;  // more than the command's own, for its continuation lines
constexpr std::size_t kNarrowest = 60;
constexpr std::size_t kWidest = 100;
constexpr std::size_t kUsualWidth = 80;

// Appends a paragraph broken at blanks into lines of at most width columns
// (a word longer than that stands alone), the first line with the
// paragraph's own indent, the others indented by hang. A run of blanks
// inside the paragraph, as after a term, is kept unless a line ends there.
void AppendWrapped(std::string& out, std::string_view text, std::size_t width, std::size_t hang) {
    const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
    out.append(indent, ' ');
    text.remove_prefix(indent);
    std::size_t column = indent;
    std::size_t gap = 0;  // the blanks before the next word
    bool lineHasWord = false;
    while (!text.empty()) {
        const std::string_view word = text.substr(0, text.find(' '));
        text.remove_prefix(word.size());
        if (lineHasWord && column + gap + word.size() > width) {
            out += '\n';
            out.append(hang, ' ');
            column = hang;
        } else {
            out.append(gap, ' ');
            column += gap;
        }
        out += word;
        column += word.size();
        lineHasWord = true;
        gap = std::min(text.find_first_not_of(' '), text.size());
        text.remove_prefix(gap);
    }
    out += '\n';
}

// Where a paragraph's later lines start: after the run of blanks that ends a
// term ("  json     JSON Lines..."), else at the paragraph's own indent.
std::size_t HangOf(std::string_view paragraph) {
    const auto indent = paragraph.find_first_not_of(' ');
    if (indent == std::string_view::npos) return 0;
    const auto termEnd = paragraph.find(' ', indent);
    if (termEnd != std::string_view::npos && paragraph.substr(termEnd, 2) == "  ") {
        return paragraph.find_first_not_of(' ', termEnd);
    }
    return indent;
}

// The words of a command, an option and its value together ("--format json").
std::vector<std::string> CommandUnits(std::string_view command) {
    std::vector<std::string> units;
    bool optionOpen = false;  // the last unit is an option still without its value
    while (!command.empty()) {
        const std::string_view word = command.substr(0, command.find(' '));
        command.remove_prefix(std::min(word.size() + 1, command.size()));
        if (optionOpen && !word.starts_with('-')) {
            units.back() += " " + std::string(word);
            optionOpen = false;
        } else {
            units.emplace_back(word);
            optionOpen = word.starts_with("--");
        }
    }
    return units;
}

// A command broken as a shell reads it: each line that goes on ends in " \".
void AppendCommand(std::string& out, std::string_view command, std::size_t width) {
    const std::size_t indent = command.find_first_not_of(' ');
    out.append(indent, ' ');
    std::size_t column = indent;
    bool lineHasWord = false;
    for (const std::string& word : CommandUnits(command.substr(indent))) {
        // Room for the word and for the " \" a later break would add.
        if (lineHasWord && column + 1 + word.size() + 2 > width) {
            out += " \\\n";
            out.append(indent + kCommandIndent, ' ');
            column = indent + kCommandIndent;
        } else if (lineHasWord) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineHasWord = true;
    }
    out += '\n';
}

}  // namespace

std::string WrappedText(std::string_view text, std::size_t width, std::string_view program) {
    const std::string command = "  " + std::string(program) + " ";
    std::string out;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view paragraph = text.substr(0, end);
        if (paragraph.starts_with(command)) {
            AppendCommand(out, paragraph, width);
        } else {
            AppendWrapped(out, paragraph, width, HangOf(paragraph));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (!out.empty()) out.pop_back();  // the caller ends the text
    return out;
}

// An option's description for the column beside its name: each example on
// a line of its own.
std::string WrappedDescription(std::string_view description, std::size_t width, std::string_view program) {
    std::string paragraphs(description);
    for (auto at = paragraphs.find(" Example: "); at != std::string::npos; at = paragraphs.find(" Example: ", at)) {
        paragraphs[at] = '\n';
    }
    return WrappedText(paragraphs, width, program);
}

namespace {

// ---- Option errors in the tool's own words ----

// Every name an option can be typed by: "--count", "-h".
std::vector<std::string> OptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const auto& name : option->get_lnames()) names.push_back("--" + name);
        for (const auto& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

// The edits (a character added, removed, changed, or two swapped) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The option a mistyped one most likely meant: the shortest that starts with
// it ("--star"), or one a slip or two away ("--cout", "--sead", "-count");
// nothing when none is close.
std::optional<std::string> ClosestOption(std::string_view typed, const std::vector<std::string>& names) {
    std::optional<std::string> closest;
    if (typed.size() >= 5 && typed.starts_with("--")) {
        for (const auto& name : names) {
            if (name.starts_with(typed) && (!closest || name.size() < closest->size())) closest = name;
        }
        if (closest) return closest;
    }
    // A text far longer than every option name is no slip of one.
    constexpr std::size_t kLongestSlip = 40;
    if (typed.size() > kLongestSlip) return closest;
    std::size_t closestDistance = 3;
    for (const auto& name : names) {
        const std::size_t distance = EditDistance(typed, name);
        // A slip in a short name is as likely another name altogether.
        if (distance < closestDistance && 3 * distance <= typed.size()) {
            closest = name;
            closestDistance = distance;
        }
    }
    return closest;
}

bool LooksLikeOption(std::string_view argument) {
    // "-", "-5" and "-0.5" are values.
    return argument.size() > 1 && argument[0] == '-' && !std::isdigit(static_cast<unsigned char>(argument[1])) &&
           argument[1] != '.';
}

bool IsKnownOption(std::string_view argument, const std::vector<std::string>& names) {
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string UnknownOption(std::string_view argument, const std::vector<std::string>& names) {
    const std::string_view typed = argument.substr(0, argument.find('='));
    std::string message = "unknown option " + Quoted(typed);
    if (const auto meant = ClosestOption(typed, names)) return message + "; did you mean " + Quoted(*meant) + "?";
    return message + " (see --help for the options)";
}

// The arguments nothing took: an unknown option first, as what follows it is
// most likely its value; after "--" everything is an argument.
std::string ExtrasMessage(const std::vector<std::string>& extras, const std::vector<std::string>& names) {
    bool afterSeparator = false;
    std::optional<std::string> firstArgument;
    for (const auto& extra : extras) {
        if (!afterSeparator && extra == "--") {
            afterSeparator = true;
            continue;
        }
        if (!afterSeparator && LooksLikeOption(extra) && !IsKnownOption(extra, names)) {
            return UnknownOption(extra, names);
        }
        if (!firstArgument) firstArgument = extra;
    }
    return "unexpected argument " + Quoted(firstArgument.value_or("--"));
}

// An option whose value is another option, as in "--format --count 3":
// the parser takes "--count" for the value of --format.
}  // namespace

std::optional<std::string> OptionTakenAsValue(const CLI::App& app) {
    const auto names = OptionNames(app);
    for (const CLI::Option* option : app.get_options()) {
        for (const auto& value : option->results()) {
            if (LooksLikeOption(value) && IsKnownOption(value, names)) {
                return option->get_name() + " needs a value, not the option " + Quoted(value);
            }
        }
    }
    return std::nullopt;
}

namespace {

// CLI11's "NAME: At Most 1 required but received 2", "NAME: 1 required N
// missing", "Expected exactly 1 arguments to NAME, got 0", "NAME was given a
// disallowed flag override".
std::string MismatchMessage(std::string_view what, const std::vector<std::string>& names) {
    std::string name(what.substr(0, what.find_first_of(": ")));
    if (const auto to = what.find(" arguments to "); to != std::string_view::npos) {
        const auto start = to + std::string_view(" arguments to ").size();
        name = what.substr(start, what.find(',', start) - start);
    }
    // Some messages name an option without its dashes.
    if (std::find(names.begin(), names.end(), "--" + name) != names.end()) name = "--" + name;
    if (what.find("flag override") != std::string_view::npos) return name + " takes no value";
    if (what.find("At Most") != std::string_view::npos) {
        const auto received = what.substr(what.rfind(' ') + 1);
        return name + " is given " + (received == "2" ? std::string("twice") : std::string(received) + " times");
    }
    return name + " needs a value";
}

}  // namespace

std::string OptionErrorMessage(const CLI::ParseError& error, const CLI::App& app) {
    const auto names = OptionNames(app);
    if (auto message = OptionTakenAsValue(app)) return *message;
    const std::string_view what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return ExtrasMessage(app.remaining(), names);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return MismatchMessage(what, names);
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        // "Could not convert: --stats = yes", for a value given to a flag.
        const auto start = what.find(": ") + 2;
        return std::string(what.substr(start, what.find(" = ") - start)) + " takes no value";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        return std::string(what.substr(0, what.find(' '))) + " must be given";
    }
    // A kind of error these options cannot cause; CLI11's own words then.
    return std::string(what) + " (see --help)";
}

std::size_t HelpWidth(std::optional<std::size_t> terminalColumns) {
    if (!terminalColumns || *terminalColumns == 0) return kUsualWidth;
    return std::clamp(*terminalColumns, kNarrowest, kWidest);
}

std::size_t StandardOutputHelpWidth() {
    winsize size{};
    if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return HelpWidth(std::nullopt);
    return HelpWidth(size.ws_col);
}

}  // namespace kolvane
