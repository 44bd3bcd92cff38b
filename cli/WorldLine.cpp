#include "WorldLine.h"

#include "CliError.h"
#include "MessageText.h"
#include "ValueParsing.h"

#include <array>
#include <string>

namespace kolvane {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kMostFields = 3;

bool LooksLikeStarports(std::string_view field) {
    try {
        ParseStarports(field);
        return true;
    } catch (const InputError&) {
        return false;
    }
}

}  // namespace

std::optional<WorldDescription> ParseWorldLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::array<std::string_view, kMostFields> fields;
    std::size_t count = 0;
    std::size_t position = line.find_first_not_of(kBlanks);
    if (position == std::string_view::npos || line[position] == '#') return std::nullopt;
    while (position != std::string_view::npos) {
        const auto end = line.find_first_of(kBlanks, position);
        const auto field =
            line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        if (count == kMostFields) {
            throw InputError("too many fields: " + Quoted(field) +
                             " follows the starports; a line is PROFILE [CODES] [STARPORTS]");
        }
        fields[count++] = field;
        position = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }

    const WorldProfile profile = ParseProfile(fields[0]);
    TradeCodeSet codes;
    if (count > 1) {
        try {
            codes = ParseTradeCodes(fields[1]);
        } catch (const InputError& error) {
            // "766A500 A" puts a starport where the codes belong.
            if (count == 2 && LooksLikeStarports(fields[1])) {
                throw InputError(std::string(error.what()) + "; the second field holds the trade codes: write " +
                                 std::string(fields[0]) + " - " + std::string(fields[1]) + " for starports alone");
            }
            throw;
        }
    }
    const StarportSet starports = count > 2 ? ParseStarports(fields[2]) : StarportSet{};
    return MakeWorldDescription(profile, codes, starports);
}

}  // namespace kolvane
