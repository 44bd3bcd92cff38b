#include "cli/ValueParsing.h"

#include "generator/MessageText.h"

#include <charconv>
#include <optional>

namespace kolvane {
namespace {

std::optional<std::uint64_t> ParseWhole(std::string_view text) {
    std::uint64_t value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::uint64_t ParseCount(std::string_view text) {
    const auto value = ParseWhole(text);
    if (!value && !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
        throw InputError("--count " + Quoted(text) + " is more than 18446744073709551615 runs");
    }
    if (!value || *value == 0) throw InputError("--count " + Quoted(text) + " is not a whole number of 1 or more");
    return *value;
}

std::uint64_t ParseSeed(std::string_view text) {
    const auto value = ParseWhole(text);
    if (!value) {
        throw InputError("--seed " + Quoted(text) + " is not a whole number from 0 to 18446744073709551615");
    }
    return *value;
}

}  // namespace kolvane
