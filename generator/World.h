#pragma once

#include "generator/Parsed.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// Everything a generation run needs to know of a world.
struct World {
    ProfileValues profile;
    TradeCodeSet codes;
    StarportSet starports;

    friend bool operator==(const World&, const World&) = default;
};

// The profile's text form: its seven digits run together in input order,
// each one its list offers, upper case ("766A500").
Parsed<ProfileValues> ParseProfile(std::string_view text);
std::string ProfileText(const ProfileValues& profile);

// The code and class lists' text form: names in check-box order, separated
// by commas ("Ag,Ri", "A,C"). Reading also takes any order, any letter case,
// and commas, semicolons and blanks in any mix between the names, as
// referees and spreadsheets write them ("ni, PO", "Ag;Ri", "A C"), and "-"
// or an empty text for none; writing gives an empty text for none.
Parsed<TradeCodeSet> ParseTradeCodes(std::string_view list);
Parsed<StarportSet> ParseStarports(std::string_view list);
std::string TradeCodesText(const TradeCodeSet& codes);
std::string StarportsText(const StarportSet& starports);

// The pieces of a text between its separators, empty ones included: a
// comma list's items, a text's lines.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// The text without the blanks and tabs around it. Inline: every cell of a
// table is trimmed, and most have nothing to trim.
inline std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole decimal number that is the whole text and fits the type, or nothing.
template <typename Number>
std::optional<Number> ParseWholeNumber(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kolvane
