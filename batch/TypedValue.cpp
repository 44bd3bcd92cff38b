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

// Whether text starts the name, in capitals or not, as the lists are read.
bool Starts(std::string_view text, std::string_view name) {
    return text.size() <= name.size() && Capitals(name.substr(0, text.size())) == Capitals(text);
}

TypedState CheckProfile(const std::string& text) {
    if (text.size() > kProfileFieldCount) return TypedState::Invalid;
    for (std::size_t field = 0; field < text.size(); ++field) {
        if (!IsOffered(field, std::string_view(text).substr(field, 1))) return TypedState::Invalid;
    }
    return ParseProfile(text) ? TypedState::Acceptable : TypedState::Intermediate;
}

// A list is whole when its reader takes it; on its way when finishing the
// name being typed, its last, makes a list the reader takes; else refused.
template <typename Set>
TypedState CheckList(std::string_view text, Parsed<Set> (*parse)(std::string_view),
                     std::span<const std::string_view> names) {
    if (parse(text)) return TypedState::Acceptable;
    // The names are parted by commas, semicolons or blanks, as the reader parts them.
    const std::size_t parting = text.find_last_of(",; \t");
    const std::size_t lastStart = parting == std::string_view::npos ? 0 : parting + 1;
    const std::string before(text.substr(0, lastStart));
    const std::string_view last = text.substr(lastStart);
    for (const auto name : names) {
        if (Starts(last, name) && parse(before + std::string(name))) return TypedState::Intermediate;
    }
    return TypedState::Invalid;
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
