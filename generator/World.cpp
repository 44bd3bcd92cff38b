#include "generator/World.h"

#include "generator/MessageText.h"
#include "generator/ProfileDigit.h"

#include <cctype>
#include <optional>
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

// The names of a list, however a referee or a spreadsheet separated them:
// commas, semicolons, blanks and tabs in any mix and number.
std::vector<std::string_view> ListItems(std::string_view list) {
    constexpr std::string_view kSeparators = ",; \t";
    std::vector<std::string_view> items;
    for (auto start = list.find_first_not_of(kSeparators); start != std::string_view::npos;) {
        const auto end = list.find_first_of(kSeparators, start);
        items.push_back(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : list.find_first_not_of(kSeparators, end);
    }
    return items;
}

// Reads a list of names into a flag set, names in any letter case. A name
// that is not known is named as it was written, with the allowed names.
template <typename Set, typename Lookup, std::size_t Count>
Parsed<Set> ParseNameList(std::string_view list, std::string_view what,
                          const std::array<std::string_view, Count>& names, Lookup lookup) {
    Set set;
    if (TrimBlanks(list) == "-") return set;
    for (const auto item : ListItems(list)) {
        std::optional<decltype(lookup(item))> found;
        for (const auto name : names) {
            if (EqualIgnoringCase(name, item)) found = lookup(name);
        }
        if (!found || !*found) {
            return Parsed<Set>::Failure("unknown " + std::string(what) + " " + Quoted(item) +
                                        "; allowed: " + ListNames(names) + ", or - for none");
        }
        if (set.Has(**found)) {
            return Parsed<Set>::Failure(std::string(what) + " " + Quoted(item) + " is given twice in " + Quoted(list));
        }
        set.Set(**found);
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
    return ParseNameList<TradeCodeSet>(list, "trade code", kTradeCodeNames, TradeCodeFromName);
}

Parsed<StarportSet> ParseStarports(std::string_view list) {
    return ParseNameList<StarportSet>(list, "starport class", kStarportTypeNames, StarportTypeFromName);
}

std::string TradeCodesText(const TradeCodeSet& codes) {
    return JoinNames(codes, kTradeCodeNames);
}

std::string StarportsText(const StarportSet& starports) {
    return JoinNames(starports, kStarportTypeNames);
}

}  // namespace kolvane
