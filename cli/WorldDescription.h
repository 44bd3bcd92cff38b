#pragma once

#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

#include <string>

namespace kolvane {

// One world as the user described it: the seven profile digits, the ticked
// trade codes and starport classes, plus the texts the outputs print for
// them, made once per world rather than once per run.
struct WorldDescription {
    WorldProfile profile;
    TradeCodeSet codes;
    StarportSet starports;

    std::string profileText;    // "766A500"
    std::string codesText;      // "Ag,Ri", empty for none
    std::string starportsText;  // "A,C", empty for none
};

WorldDescription MakeWorldDescription(const WorldProfile& profile, const TradeCodeSet& codes,
                                      const StarportSet& starports);

// The names of the ticked items joined by commas, in check-box order.
std::string JoinTradeCodes(const TradeCodeSet& codes);
std::string JoinStarports(const StarportSet& starports);

}  // namespace kolvane
