/*
 * Parses one line of a line file into an InputWorld. ParseWorldLine strips a trailing CR and skips
 * blank and '#' lines. It splits off a name at the last ':' and checks it with CheckedWorldName.
 * ReadFields then splits the rest at blanks into at most three fields, read as profile, trade
 * codes and starports, with ParseFileStarports taking E and X out first. Every refusal is an
 * InputError naming the field and its value, and ParseWorldLine adds the world's name to it.
 */
#include "batch/WorldLine.h"

#include "generator/MessageText.h"

#include <array>
#include <string>

namespace kolvane {
namespace {

constexpr std::string_view kBlanks = " \t";
// Profile, codes and starports: a fourth field after the name is refused.
constexpr std::size_t kMostFields = 3;

constexpr std::size_t kLongestName = 200;

bool LooksLikeStarports(std::string_view field) {
    return static_cast<bool>(ParseStarports(field));
}

// The names a line's fields go by in a problem.
constexpr std::string_view kProfileField = "profile";
constexpr std::string_view kCodesField = "trade codes";
constexpr std::string_view kStarportsField = "starports";

// Throws a problem naming the field and its value; ParseWorldLine adds the world's name, and
// WorldReader::EndLine the line number.
[[noreturn]] void Refuse(std::string_view field, std::string_view value, std::string reason) {
    throw InputError(
        InputProblem{.column = std::string(field), .value = std::string(value), .reason = std::move(reason)});
}

}  // namespace

namespace {

// A name of printable ASCII characters only, the usual kind: nothing more to check.
bool IsPlainName(std::string_view name) {
    // For ASCII a byte is a character, so size() applies the same limit CharacterCount does; a
    // longer or non-ASCII name goes on to the full checks below.
    if (name.empty() || name.size() > kLongestName) return false;
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

std::string CheckedWorldName(std::string_view given, std::string_view column) {
    // Blanks around a name are a typing or spreadsheet accident; the name, and
    // so the dice a seed gives it, is the same without them.
    const std::string_view name = TrimBlanks(given);
    if (IsPlainName(name)) return std::string(name);
    const auto characters = CharacterCount(name);
    // No count means the bytes are not UTF-8; the ChooseEncoding hint lets NameTheEncoding add the
    // file's likely encoding to this problem.
    if (!characters) {
        throw InputError(InputProblem{.column = std::string(column),
                                      .value = std::string(name),
                                      .reason = "name " + Quoted(name) + " is not valid UTF-8 text",
                                      .hint = ProblemHint::ChooseEncoding});
    }
    // Only blanks before the ':' trim to nothing, as in " : 766A500".
    if (*characters == 0) {
        Refuse(column, name, "the name before ':' is empty; leave out the ':' for a world without a name");
    }
    if (*characters > kLongestName) {
        Refuse(column, name,
               "name " + Quoted(name) + " has " + std::to_string(*characters) + " characters; at most " +
                   std::to_string(kLongestName) + " are allowed");
    }
    if (HoldsControlCharacter(name)) Refuse(column, name, "name " + Quoted(name) + " holds a control character");
    return std::string(name);
}

namespace {

bool IsListSeparator(char c) {
    return c == ',' || c == ';' || c == ' ' || c == '\t';
}

// The world of a line whose name, if any, has been taken off.
void ReadFields(std::string_view line, InputWorld& input, bool& readAsNone) {
    std::array<std::string_view, kMostFields> fields;
    std::size_t count = 0;
    // Each pass takes one run of non-blanks and skips the blanks after it, so several blanks or
    // tabs in a row separate just like one.
    std::size_t position = line.find_first_not_of(kBlanks);
    while (position != std::string_view::npos) {
        const auto end = line.find_first_of(kBlanks, position);
        const auto field =
            line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        // Checked before storing, so fields never overflows and the problem names the first field
        // too many.
        if (count == kMostFields) {
            Refuse({}, field,
                   "too many fields: " + Quoted(field) +
                       " follows the starports; a line is [NAME:] PROFILE [CODES] [STARPORTS], and a name "
                       "with blanks ends in ':'");
        }
        fields[count++] = field;
        position = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }

    World& world = input.world;
    // count is at least 1 here: ParseWorldLine returns early on a blank line and refuses a name
    // with nothing after it.
    const auto profile = ParseProfile(fields[0]);
    // "Regina 766A500" is a name without its ':'.
    if (!profile && count > 1 && ParseProfile(fields[1])) {
        Refuse(kProfileField, fields[0],
               profile.Reason() + "; a name goes before the profile and ends in ':', e.g. " + std::string(fields[0]) +
                   ": " + std::string(fields[1]));
    }
    world.profile = RequiredIn(profile, kProfileField, fields[0]);
    if (count > 1) {
        const auto codes = ParseTradeCodes(fields[1]);
        // "766A500 A" puts a starport where the codes belong.
        if (!codes && count == 2 && LooksLikeStarports(fields[1])) {
            Refuse(kCodesField, fields[1],
                   codes.Reason() + "; the second field holds the trade codes: write " + std::string(fields[0]) +
                       " - " + std::string(fields[1]) + " for starports alone");
        }
        world.codes = RequiredIn(codes, kCodesField, fields[1]);
    }
    if (count > 2) world.starports = RequiredIn(ParseFileStarports(fields[2], readAsNone), kStarportsField, fields[2]);
}

}  // namespace

// Splits at ',', ';', blanks or tabs and keeps every item but E and X, joined by commas: "A,E"
// keeps "A" and sets readAsNone, and "E" alone leaves an empty list. With nothing dropped the list
// goes to ParseStarports unchanged.
Parsed<StarportSet> ParseFileStarports(std::string_view list, bool& readAsNone) {
    std::string kept;
    bool dropped = false;
    std::size_t at = 0;
    while (at < list.size()) {
        if (IsListSeparator(list[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < list.size() && !IsListSeparator(list[end])) ++end;
        const std::string_view item = list.substr(at, end - at);
        if (item == "E" || item == "e" || item == "X" || item == "x") {
            dropped = true;
        } else {
            kept += (kept.empty() ? "" : ",") + std::string(item);
        }
        at = end;
    }
    if (!dropped) return ParseStarports(list);
    // Only ever set to true, never cleared, so the caller starts it false.
    readAsNone = true;
    return ParseStarports(kept);
}

std::optional<InputWorld> ParseWorldLine(std::string_view line, bool* readAsNone) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;

    InputWorld input;
    // The last ':' is the split because profile, codes and starports never hold one: "A:B:
    // 766A500" names its world "A:B".
    if (const auto colon = line.rfind(':'); colon != std::string_view::npos) {
        input.name = CheckedWorldName(line.substr(0, colon));
        line.remove_prefix(colon + 1);
        if (line.find_first_not_of(kBlanks) == std::string_view::npos) {
            throw InputError(InputProblem{.column = std::string(kProfileField),
                                          .worldName = input.name,
                                          .reason = "no profile follows the name " + Quoted(input.name) +
                                                    "; a line is [NAME:] PROFILE [CODES] [STARPORTS]"});
        }
    }
    // Problems from the fields carry no world name; the name found above is added to any of them.
    // readAsNone is written only when the line is read.
    try {
        bool none = false;
        ReadFields(line, input, none);
        if (readAsNone) *readAsNone = none;
    } catch (const InputError& error) {
        InputProblem problem = error.Problem();
        problem.worldName = input.name;
        throw InputError(std::move(problem));
    }
    return input;
}

}  // namespace kolvane
