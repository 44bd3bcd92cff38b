#include "generator/World.h"

#include "generator/MessageText.h"
#include "generator/ProfileDigit.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace kolvane {
namespace {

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

// Calls onItem for each name of a list, however a referee or a spreadsheet
// separated them: commas, semicolons, blanks and tabs in any mix and number.
// Stops at the first item onItem refuses (returns false).
template <typename OnItem>
void ForEachListItem(std::string_view list, OnItem&& onItem) {
    const auto separates = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; };
    std::size_t at = 0;
    while (true) {
        while (at < list.size() && separates(list[at])) ++at;
        if (at == list.size()) return;
        const std::size_t start = at;
        while (at < list.size() && !separates(list[at])) ++at;
        if (!onItem(list.substr(start, at - start))) return;
    }
}

// A name as the lists spell it, from any letter case, into `spelt`: the
// first letter upper case, the others lower case ("ni" and "NI" are "Ni").
// Nothing for an item longer than any name.
std::optional<std::string_view> CanonicalCase(std::string_view item, std::array<char, 2>& spelt) {
    if (item.size() > spelt.size()) return std::nullopt;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (i == 0 && c >= 'a' && c <= 'z') {
            spelt[i] = static_cast<char>(c - 'a' + 'A');
        } else if (i > 0 && c >= 'A' && c <= 'Z') {
            spelt[i] = static_cast<char>(c - 'A' + 'a');
        } else {
            spelt[i] = c;
        }
    }
    return std::string_view(spelt.data(), item.size());
}

// Reads a list of names into a flag set, names in any letter case. A name
// that is not known is named as it was written, with the allowed names.
template <typename Set, typename Lookup, std::size_t Count>
Parsed<Set> ParseNameList(std::string_view list, std::string_view what,
                          const std::array<std::string_view, Count>& names, Lookup lookup) {
    Set set;
    if (TrimBlanks(list) == "-") return set;
    std::string failure;
    ForEachListItem(list, [&](std::string_view item) {
        std::array<char, 2> spelt{};
        const auto name = CanonicalCase(item, spelt);
        const auto found = name ? lookup(*name) : std::nullopt;
        if (!found) {
            failure = "unknown " + std::string(what) + " " + Quoted(item) + "; allowed: " + ListNames(names) +
                      ", or - for none";
        } else if (set.Has(*found)) {
            failure = std::string(what) + " " + Quoted(item) + " is given twice in " + Quoted(list);
        } else {
            set.Set(*found);
        }
        return failure.empty();
    });
    if (!failure.empty()) return Parsed<Set>::Failure(std::move(failure));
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

namespace {

// A profile of seven digits its lists offer, read at a glance: the form
// nearly every profile has. Anything else is read the slow way, which names
// what is wrong.
std::optional<ProfileValues> ReadWellFormedProfile(std::string_view text) {
    if (text.size() != kProfileFieldCount) return std::nullopt;
    ProfileValues profile;
    for (std::size_t field = 0; field < kProfileFieldCount; ++field) {
        const int value = DigitValue(text[field]);
        if (value < 0 || value > kProfileFields[field].highest) return std::nullopt;
        FieldValue(profile, field) = value;
    }
    return profile;
}

}  // namespace

Parsed<ProfileValues> ParseProfile(std::string_view text) {
    if (auto profile = ReadWellFormedProfile(text)) return *profile;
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
