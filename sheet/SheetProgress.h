#pragma once

#include <cstdint>
#include <functional>

namespace kolvane {

// Told how far making a sheet has got (done out of total); answers false to
// stop it, which ends the work with SheetCancelled.
using SheetProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct SheetCancelled {};

}  // namespace kolvane
