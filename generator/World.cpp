#include "generator/World.h"

#include "generator/MessageText.h"
#include "generator/ProfileDigit.h"

#include <cctype>
#include <vector>

namespace kolvane {
namespace {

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

template <typename Set, typename Names>
std::string JoinNames(const Set& set, const Names& names) {
    std::string text;
    for (std::size_t i = 0; i < Set::size(); ++i) {
        if (!set.HasIndex(i)) continue;
        if (!text.empty()) text += ',';
        text += names[i];
    }
    return text;
}

// Reads a comma list of names into a flag set. A name that is not known is
// explained with the allowed names and, when only the case is wrong, the
// name that was probably meant.
template <typename Set, typename Lookup, std::size_t Count>
Parsed<Set> ParseNameList(std::string_view list, std::string_view what, std::string_view example,
                          const std::array<std::string_view, Count>& names, Lookup lookup) {
    Set set;
    if (list.empty() || list == "-") return set;
    for (const auto item : SplitAt(list, ',')) {
        if (item.empty()) {
            return Parsed<Set>::Failure(std::string(what) + " list " + Quoted(list) +
                                        " has an empty entry; separate the names by single commas, e.g. " +
                                        std::string(example));
        }
        const auto found = lookup(item);
        if (!found) {
            std::string message = "unknown " + std::string(what) + " " + Quoted(item);
            for (const auto name : names) {
                if (EqualIgnoringCase(name, item)) message += " (names are case-sensitive: " + std::string(name) + ")";
            }
            return Parsed<Set>::Failure(message + "; allowed: " + ListNames(names) + ", or - for none");
        }
        if (set.Has(*found)) {
            return Parsed<Set>::Failure(std::string(what) + " " + Quoted(item) + " is given twice in " + Quoted(list));
        }
        set.Set(*found);
    }
    return set;
}

std::string BadDigit(std::string_view text, std::size_t field, std::string_view digit) {
    const ProfileField& rule = kProfileFields[field];
    std::string message = "profile " + Quoted(text) + ": " + std::string(rule.name) + " " + Quoted(digit) +
                          " is not one of 0-" + std::string(1, DigitChar(rule.highest));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(digit[0])));
    if (digit.size() == 1 && upper != digit[0] && IsOffered(field, std::string_view(&upper, 1))) {
        message += " (digits are upper case: " + std::string(1, upper) + ")";
    }
    return message;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

Parsed<ProfileValues> ParseProfile(std::string_view text) {
    if (CharacterCount(text) != kProfileFieldCount) {
        return Parsed<ProfileValues>::Failure("profile " + Quoted(text) + DescribeLength(text) +
                                              "; a profile is 7 digits: population, government, law level, tech level, "
                                              "population multiplier, planetoid belts, gas giants (e.g. 766A500)");
    }
    ProfileValues profile;
    const std::string_view whole = text;
    for (std::size_t field = 0; field < kProfileFieldCount; ++field) {
        // Seven characters of which some take several bytes: the first of
        // those is the first that is no digit.
        const std::string_view digit = FirstCharacter(text);
        if (!IsOffered(field, digit)) return Parsed<ProfileValues>::Failure(BadDigit(whole, field, digit));
        FieldValue(profile, field) = *ConversionA(digit);
        text.remove_prefix(digit.size());
    }
    return profile;
}

std::string ProfileText(const ProfileValues& profile) {
    std::string text(kProfileFieldCount, '0');
    for (std::size_t field = 0; field < kProfileFieldCount; ++field)
        text[field] = DigitChar(FieldValue(profile, field));
    return text;
}

Parsed<TradeCodeSet> ParseTradeCodes(std::string_view list) {
    return ParseNameList<TradeCodeSet>(list, "trade code", "Ag,Ri", kTradeCodeNames, TradeCodeFromName);
}

Parsed<StarportSet> ParseStarports(std::string_view list) {
    return ParseNameList<StarportSet>(list, "starport class", "A,C", kStarportTypeNames, StarportTypeFromName);
}

std::string TradeCodesText(const TradeCodeSet& codes) {
    return JoinNames(codes, kTradeCodeNames);
}

std::string StarportsText(const StarportSet& starports) {
    return JoinNames(starports, kStarportTypeNames);
}

}  // namespace kolvane
