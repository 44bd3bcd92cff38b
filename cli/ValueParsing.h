#pragma once

#include "generator/Dice.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

#include <cstdint>
#include <string_view>

namespace kolvane {

// Parsers for the values a user types, on the command line or in an input
// file. Each returns the value or throws InputError with one sentence that
// names the bad value and what is allowed.

// Exactly seven upper-case digits, each one its list offers: "766A500".
WorldProfile ParseProfile(std::string_view text);

// Comma-separated names in exact case ("Ag,Ri"); "-" or an empty text for none.
TradeCodeSet ParseTradeCodes(std::string_view list);
StarportSet ParseStarports(std::string_view list);

// The seven dice results in draw order, each within the range its draw has
// given the ticked codes.
DiceResults ParseDice(std::string_view list, const TradeCodeSet& codes);

// --count: a whole number of 1 or more.
std::uint64_t ParseCount(std::string_view text);
// --seed: any whole number that fits in 64 bits.
std::uint64_t ParseSeed(std::string_view text);

}  // namespace kolvane
