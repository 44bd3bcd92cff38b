#include "generator/TradeCodes.h"

#include <array>
#include <cstdint>

namespace kolvane {
namespace {

// Every name of a list keyed by its letters, so that a name is found with
// one look rather than a comparison with each name in turn.
template <typename Enum, std::size_t Count>
class NameIndex {
public:
    explicit constexpr NameIndex(const std::array<std::string_view, Count>& names) {
        for (std::size_t i = 0; i < Count; ++i) {
            slots_[Slot(names[i])] = static_cast<std::int8_t>(i);
        }
    }

    std::optional<Enum> Find(std::string_view name) const {
        if (name.empty() || name.size() > 2) return std::nullopt;
        const std::int8_t found = slots_[Slot(name)];
        if (found < 0) return std::nullopt;
        return static_cast<Enum>(found);
    }

private:
    // One or two letters, each 'A'-'Z' or 'a'-'z'; anything else has no slot of a name.
    static constexpr std::size_t Slot(std::string_view name) {
        const auto letter = [](char c) -> std::size_t {
            if (c >= 'A' && c <= 'Z') return static_cast<std::size_t>(c - 'A') + 1;
            if (c >= 'a' && c <= 'z') return static_cast<std::size_t>(c - 'a') + 27;
            return 0;
        };
        const std::size_t first = letter(name[0]);
        const std::size_t second = name.size() > 1 ? letter(name[1]) : 0;
        if (first == 0 || (name.size() > 1 && second == 0)) return 0;
        return first * kLetters + second;
    }

    static constexpr std::size_t kLetters = 53;  // none, A-Z, a-z
    std::array<std::int8_t, kLetters* kLetters> slots_ = MakeEmpty();

    static constexpr std::array<std::int8_t, kLetters * kLetters> MakeEmpty() {
        std::array<std::int8_t, kLetters * kLetters> empty{};
        for (auto& slot : empty) slot = -1;
        return empty;
    }
};

constexpr NameIndex<TradeCode, kTradeCodeCount> kTradeCodeIndex(kTradeCodeNames);
constexpr NameIndex<StarportType, kStarportTypeCount> kStarportTypeIndex(kStarportTypeNames);

}  // namespace

std::optional<TradeCode> TradeCodeFromName(std::string_view name) {
    return kTradeCodeIndex.Find(name);
}

std::optional<StarportType> StarportTypeFromName(std::string_view name) {
    return kStarportTypeIndex.Find(name);
}

}  // namespace kolvane
