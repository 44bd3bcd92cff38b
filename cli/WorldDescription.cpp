/*
 * Builds a world's description together with the texts for its profile, ticked trade codes and
 * starports, so the outputs have them ready to print.
 */
#include "WorldDescription.h"

namespace kolvane {
namespace {

template <typename Set, typename Names>
std::string JoinNames(const Set& set, const Names& names) {
    std::string text;
    // Walks every index in order and appends the names of those set, with commas only between
    // them, so an empty set gives an empty string.
    for (std::size_t i = 0; i < Set::size(); ++i) {
        if (!set.HasIndex(i)) continue;
        if (!text.empty()) text += ',';
        text += names[i];
    }
    return text;
}

}  // namespace

std::string JoinTradeCodes(const TradeCodeSet& codes) {
    return JoinNames(codes, kTradeCodeNames);
}

std::string JoinStarports(const StarportSet& starports) {
    return JoinNames(starports, kStarportTypeNames);
}

WorldDescription MakeWorldDescription(const WorldProfile& profile, const TradeCodeSet& codes,
                                      const StarportSet& starports) {
    return {profile, codes, starports, ProfileText(profile), JoinTradeCodes(codes), JoinStarports(starports)};
}

}  // namespace kolvane
