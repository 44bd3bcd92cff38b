/*
 * Turns the --count and --seed texts into numbers, or into InputErrors that quote the text.
 */
#include "cli/ValueParsing.h"

#include "generator/MessageText.h"
#include "generator/World.h"

#include <optional>

namespace kolvane {
std::uint64_t ParseCount(std::string_view text) {
    const auto value = ParseWholeNumber<std::uint64_t>(text);
    // Text of digits only that still does not parse, as with 18446744073709551616, gets its own
    // message about the upper limit; empty text and other characters fall to the next check.
    if (!value && !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
        throw InputError("--count " + Quoted(text) + " is more than 18446744073709551615 runs");
    }
    if (!value || *value == 0) throw InputError("--count " + Quoted(text) + " is not a whole number of 1 or more");
    return *value;
}

std::uint64_t ParseSeed(std::string_view text) {
    const auto value = ParseWholeNumber<std::uint64_t>(text);
    if (!value) {
        throw InputError("--seed " + Quoted(text) + " is not a whole number from 0 to 18446744073709551615");
    }
    return *value;
}

}  // namespace kolvane
