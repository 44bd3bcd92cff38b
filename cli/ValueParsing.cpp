#include "ValueParsing.h"

#include "CliError.h"
#include "MessageText.h"
#include "WorldDescription.h"
#include "generator/ProfileDigit.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {
namespace {

std::vector<std::string_view> SplitCommas(std::string_view list) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        items.push_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

template <std::size_t Count>
std::string ListNames(const std::array<std::string_view, Count>& names) {
    std::string text;
    for (const auto name : names) {
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

// Parses a comma list of names into a flag set. A lookup that fails is
// explained with the allowed names and, when only the case is wrong, the
// name that was probably meant.
template <typename Set, typename Lookup, std::size_t Count>
Set ParseNameList(std::string_view list, std::string_view what, std::string_view example,
                  const std::array<std::string_view, Count>& names, Lookup lookup) {
    Set set;
    if (list.empty() || list == "-") return set;
    for (const auto item : SplitCommas(list)) {
        if (item.empty()) {
            throw InputError(std::string(what) + " list " + Quoted(list) +
                             " has an empty entry; separate the names by single commas, e.g. " + std::string(example));
        }
        const auto found = lookup(item);
        if (!found) {
            std::string message = "unknown " + std::string(what) + " " + Quoted(item);
            for (const auto name : names) {
                if (EqualIgnoringCase(name, item)) message += " (names are case-sensitive: " + std::string(name) + ")";
            }
            throw InputError(message + "; allowed: " + ListNames(names) + ", or - for none");
        }
        if (set.Has(*found)) {
            throw InputError(std::string(what) + " " + Quoted(item) + " is given twice in " + Quoted(list));
        }
        set.Set(*found);
    }
    return set;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string Range(DieShape die) {
    return std::to_string(die.Min()) + "-" + std::to_string(die.Max());
}

}  // namespace

WorldProfile ParseProfile(std::string_view text) {
    if (text.size() != kProfileFieldCount) {
        throw InputError("profile " + Quoted(text) + " has " + std::to_string(text.size()) +
                         " characters; a profile is 7 digits: population, government, law level, tech level, "
                         "population multiplier, planetoid belts, gas giants (e.g. 766A500)");
    }
    WorldProfile profile;
    for (std::size_t field = 0; field < kProfileFieldCount; ++field) {
        const std::string_view digit = text.substr(field, 1);
        const ProfileField& rule = kProfileFields[field];
        if (!IsOffered(field, digit)) {
            std::string message = "profile " + Quoted(text) + ": " + std::string(rule.name) + " " + Quoted(digit) +
                                  " is not one of 0-" + std::string(1, DigitChar(rule.highest));
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(digit[0])));
            if (upper != digit[0] && IsOffered(field, std::string_view(&upper, 1))) {
                message += " (digits are upper case: " + std::string(1, upper) + ")";
            }
            throw InputError(message);
        }
        SetProfileField(profile, field, digit);
    }
    return profile;
}

TradeCodeSet ParseTradeCodes(std::string_view list) {
    return ParseNameList<TradeCodeSet>(list, "trade code", "Ag,Ri", kTradeCodeNames, TradeCodeFromName);
}

StarportSet ParseStarports(std::string_view list) {
    return ParseNameList<StarportSet>(list, "starport class", "A,C", kStarportTypeNames, StarportTypeFromName);
}

DiceResults ParseDice(std::string_view list, const TradeCodeSet& codes) {
    const auto items = SplitCommas(list);
    if (items.size() != kDrawCount) {
        throw InputError("--dice needs " + std::to_string(kDrawCount) +
                         " results, one per draw in order (Resources, Infrastructure, Culture, demand, "
                         "trade factor, starport development, interstellar demand); " +
                         Quoted(list) + " has " + std::to_string(items.size()));
    }
    const auto dice = RunDice(codes);
    const auto plainDice = RunDice(TradeCodeSet{});
    DiceResults results{};
    for (std::size_t i = 0; i < kDrawCount; ++i) {
        const std::string draw(kDrawNames[i]);
        const auto value = ParseWhole<int>(items[i]);
        if (!value) {
            throw InputError("--dice: the " + draw + " die " + Quoted(items[i]) + " is not a whole number");
        }
        if (*value < dice[i].Min() || *value > dice[i].Max()) {
            std::string message =
                "--dice: the " + draw + " die " + Quoted(items[i]) + " is not in its range " + Range(dice[i]);
            // Some codes change a die; say which ones the range depends on.
            if (dice[i] != plainDice[i]) message += " (with trade codes " + JoinTradeCodes(codes) + ")";
            throw InputError(message);
        }
        results[i] = *value;
    }
    return results;
}

std::uint64_t ParseCount(std::string_view text) {
    const auto value = ParseWhole<std::uint64_t>(text);
    if (!value || *value == 0) throw InputError("--count " + Quoted(text) + " is not a whole number of 1 or more");
    return *value;
}

std::uint64_t ParseSeed(std::string_view text) {
    const auto value = ParseWhole<std::uint64_t>(text);
    if (!value) {
        throw InputError("--seed " + Quoted(text) + " is not a whole number from 0 to 18446744073709551615");
    }
    return *value;
}

}  // namespace kolvane
