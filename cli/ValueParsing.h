#pragma once

#include "cli/CliError.h"
#include "generator/Parsed.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kolvane {

// The value a text form was read into; a text the core refused becomes an
// InputError with the core's reason, after an optional prefix naming where
// the text came from ("--dice: ").
template <typename T>
T Required(const Parsed<T>& parsed, std::string_view prefix = {}) {
    if (!parsed) throw InputError(std::string(prefix) + parsed.Reason());
    return *parsed;
}

// --count: a whole number of 1 or more.
std::uint64_t ParseCount(std::string_view text);
// --seed: any whole number that fits in 64 bits.
std::uint64_t ParseSeed(std::string_view text);

}  // namespace kolvane
