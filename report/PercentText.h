#pragma once

#include "report/NumberFormat.h"

#include <cstdint>
#include <string>

namespace kolvane {

// A share of a world's outcomes as a percent to one decimal, in the money
// form with the separators given ("91.7%"). A share that is neither none nor
// all never reads as either: it is "<0.1%" or ">99.9%", so that a referee
// told 0.0% can trust that it never happens.
std::string FormatPercent(std::uint64_t count, std::uint64_t outcomes, const NumberSeparators& separators);

}  // namespace kolvane
