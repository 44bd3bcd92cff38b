#pragma once

#include "cli/CliError.h"
#include "generator/Parsed.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kolvane {

// --count: a whole number of 1 or more.
std::uint64_t ParseCount(std::string_view text);
// --seed: any whole number that fits in 64 bits.
std::uint64_t ParseSeed(std::string_view text);

}  // namespace kolvane
