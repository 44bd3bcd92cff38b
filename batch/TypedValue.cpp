#include "batch/TypedValue.h"

#include "generator/TradeCodes.h"
#include "generator/World.h"
#include "generator/WorldProfile.h"

#include <span>

namespace kolvane {
namespace {

std::string Capitals(std::string_view text) {
    std::string capitals(text);
    for (char& c : capitals) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return capitals;
}

// Whether text is the start of one of the names, in capitals or not, as
// the lists are read.
bool StartsAName(std::string_view text, std::span<const std::string_view> names) {
    const std::string typed = Capitals(text);
    for (const auto name : names) {
        if (Capitals(name.substr(0, text.size())) == typed) return true;
    }
    return false;
}

TypedState CheckProfile(const std::string& text) {
    if (text.size() > kProfileFieldCount) return TypedState::Invalid;
    for (std::size_t field = 0; field < text.size(); ++field) {
        if (!IsOffered(field, std::string_view(text).substr(field, 1))) return TypedState::Invalid;
    }
    return ParseProfile(text) ? TypedState::Acceptable : TypedState::Intermediate;
}

template <typename Set>
TypedState CheckList(std::string_view text, Parsed<Set> (*parse)(std::string_view),
                     std::span<const std::string_view> names) {
    if (parse(text)) return TypedState::Acceptable;
    // Every name but the last must be whole; the last may be half typed.
    const auto items = SplitAt(text, ',');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        if (last ? !StartsAName(items[i], names) : !parse(items[i])) return TypedState::Invalid;
    }
    return TypedState::Intermediate;
}

}  // namespace

TypedValue CheckTypedValue(ColumnRole role, std::string_view typed) {
    switch (role) {
        case ColumnRole::Profile: {
            std::string text = Capitals(typed);
            const TypedState state = CheckProfile(text);
            return {state, std::move(text)};
        }
        case ColumnRole::Codes:
            return {CheckList(typed, ParseTradeCodes, kTradeCodeNames), std::string(typed)};
        case ColumnRole::Starports: {
            std::string text = Capitals(typed);
            const TypedState state = CheckList(text, ParseStarports, kStarportTypeNames);
            return {state, std::move(text)};
        }
        case ColumnRole::Name:
            return {TypedState::Acceptable, std::string(typed)};
    }
    return {TypedState::Invalid, std::string(typed)};
}

}  // namespace kolvane
