/*
 * Splits one input line into at most three blank-separated fields and parses them as profile,
 * trade codes and starports, throwing InputError with a hint for a line that is not a world.
 */
#include "cli/WorldLine.h"

#include "cli/CliError.h"
#include "cli/ValueParsing.h"
#include "generator/MessageText.h"

#include <array>
#include <string>

namespace kolvane {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kMostFields = 3;

bool LooksLikeStarports(std::string_view field) {
    return static_cast<bool>(ParseStarports(field));
}

}  // namespace

std::optional<World> ParseWorldLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::array<std::string_view, kMostFields> fields;
    std::size_t count = 0;
    std::size_t position = line.find_first_not_of(kBlanks);
    // A '#' counts only as the first non-blank character; later in the line it stays part of a
    // field.
    if (position == std::string_view::npos || line[position] == '#') return std::nullopt;
    while (position != std::string_view::npos) {
        const auto end = line.find_first_of(kBlanks, position);
        const auto field =
            line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        // Checked before storing, so a fourth field, as in "766A500 Ag A x", throws instead of
        // writing past the array.
        if (count == kMostFields) {
            throw InputError("too many fields: " + Quoted(field) +
                             " follows the starports; a line is PROFILE [CODES] [STARPORTS]");
        }
        fields[count++] = field;
        // After the last field, or after trailing blanks, position becomes npos and the loop ends.
        position = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }

    World world;
    world.profile = Required(ParseProfile(fields[0]));
    if (count > 1) {
        const auto codes = ParseTradeCodes(fields[1]);
        // "766A500 A" puts a starport where the codes belong.
        if (!codes && count == 2 && LooksLikeStarports(fields[1])) {
            throw InputError(codes.Reason() + "; the second field holds the trade codes: write " +
                             std::string(fields[0]) + " - " + std::string(fields[1]) + " for starports alone");
        }
        world.codes = Required(codes);
    }
    if (count > 2) world.starports = Required(ParseStarports(fields[2]));
    return world;
}

}  // namespace kolvane
