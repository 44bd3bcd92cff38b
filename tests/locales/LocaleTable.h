#pragma once

#include "report/NumberFormat.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolvane::testing {

// The real locales the suite runs under (scripts/install-deps.sh makes
// them), with the separators the report must use under each and four of
// the report's figures for the world below: a general-form decimal and three
// money figures over a thousand.
struct LocaleCase {
    std::string_view name;
    char decimal;
    std::optional<char> thousands;
    std::string_view resourceTrade;  // 16.5
    std::string_view baseProduct;    // 51975
    std::string_view budget;         // 7796.25
    std::string_view expenses;       // 2487.0037
};

inline constexpr LocaleCase kLocales[] = {
    // No number settings at all: the usual English ones.
    {"C", '.', ',', "16.5", "51,975.0", "7,796.25", "2,487.0037"},
    {"en_US.UTF-8", '.', ',', "16.5", "51,975.0", "7,796.25", "2,487.0037"},
    {"de_DE.UTF-8", ',', '.', "16,5", "51.975,0", "7.796,25", "2.487,0037"},
    // A narrow no-break space groups the thousands; a plain space stands in.
    {"fr_FR.UTF-8", ',', ' ', "16,5", "51 975,0", "7 796,25", "2 487,0037"},
    // A decimal comma and no thousands separator.
    {"pt_PT.UTF-8", ',', std::nullopt, "16,5", "51975,0", "7796,25", "2487,0037"},
};

// The world those figures come from, as the referee enters it, and the dice
// of its run in draw order.
inline constexpr std::string_view kLocaleWorld = "A6AF935";
inline constexpr std::string_view kLocaleWorldCodes = "In,Ri";
inline constexpr std::string_view kLocaleWorldStarport = "A";
inline constexpr int kLocaleWorldDice[] = {10, 10, 4, 8, 7, 1, 7};

// The row for the locale the test runs under (LC_ALL).
inline const LocaleCase& CaseForEnvironment() {
    const char* name = std::getenv("LC_ALL");
    const std::string_view wanted = name == nullptr ? "C" : name;
    for (const LocaleCase& row : kLocales) {
        if (row.name == wanted) return row;
    }
    throw std::invalid_argument("no expectations for the locale " + std::string(wanted));
}

}  // namespace kolvane::testing
