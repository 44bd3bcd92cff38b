// The cell editors' check of a typed value: for any role and any bytes, an
// Acceptable value is one the table's reader takes; an Intermediate one is
// not yet; the text handed back is the typed text, in capitals where the
// column is, and checks the same again; and what a user can type key by key
// stays typable: every start of a value that is not Invalid is not Invalid.
#include "batch/TypedValue.h"
#include "generator/World.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Parses(kolvane::ColumnRole role, std::string_view text) {
    switch (role) {
        case kolvane::ColumnRole::Profile:
            return static_cast<bool>(kolvane::ParseProfile(text));
        case kolvane::ColumnRole::Codes:
            return static_cast<bool>(kolvane::ParseTradeCodes(text));
        case kolvane::ColumnRole::Starports:
            return static_cast<bool>(kolvane::ParseStarports(text));
        case kolvane::ColumnRole::Name:
            return true;
    }
    return false;
}

bool InCapitals(kolvane::ColumnRole role) {
    return role == kolvane::ColumnRole::Profile || role == kolvane::ColumnRole::Starports;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    constexpr kolvane::ColumnRole kRoles[] = {kolvane::ColumnRole::Name, kolvane::ColumnRole::Profile,
                                              kolvane::ColumnRole::Codes, kolvane::ColumnRole::Starports};
    const kolvane::ColumnRole role = kRoles[data[0] & 3];
    const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
    const kolvane::TypedValue checked = kolvane::CheckTypedValue(role, typed);

    Check(checked.text.size() == typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        const bool lower = c >= 'a' && c <= 'z';
        Check(checked.text[i] == (InCapitals(role) && lower ? static_cast<char>(c - 'a' + 'A') : c));
    }
    if (checked.state == kolvane::TypedState::Acceptable) Check(Parses(role, checked.text));
    if (checked.state == kolvane::TypedState::Intermediate) Check(!Parses(role, checked.text));
    const kolvane::TypedValue again = kolvane::CheckTypedValue(role, checked.text);
    Check(again.state == checked.state && again.text == checked.text);

    // Typed key by key: no start of a value that may stand is refused.
    if (checked.state != kolvane::TypedState::Invalid) {
        for (std::size_t length = 0; length < typed.size(); ++length) {
            Check(kolvane::CheckTypedValue(role, typed.substr(0, length)).state != kolvane::TypedState::Invalid);
        }
    }
    return 0;
}
