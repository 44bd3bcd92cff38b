#include "generator/TradeCodes.h"

#include <algorithm>

namespace kolvane {
namespace {
template <typename Enum, std::size_t Count>
std::optional<Enum> FindName(const std::array<std::string_view, Count>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<Enum>(it - names.begin());
}
}  // namespace

std::optional<TradeCode> TradeCodeFromName(std::string_view name) {
    return FindName<TradeCode>(kTradeCodeNames, name);
}

std::optional<StarportType> StarportTypeFromName(std::string_view name) {
    return FindName<StarportType>(kStarportTypeNames, name);
}

}  // namespace kolvane
