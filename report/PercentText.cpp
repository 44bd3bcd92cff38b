/*
 * Turns a count of outcomes into a one-decimal percent in the money form, marking any share that
 * rounds to none or all without being so.
 */
#include "report/PercentText.h"

#include <cmath>

namespace kolvane {

std::string FormatPercent(std::uint64_t count, std::uint64_t outcomes, const NumberSeparators& separators) {
    constexpr double kStep = 0.1;
    const double share = outcomes == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(outcomes);
    const double percent = std::round(1000.0 * share) / 10.0;
    // For example, 1 of 3000 rounds to 0.0, so it reads "<0.1%".
    if (count > 0 && percent < kStep) return "<" + FormatMoney(kStep, separators) + "%";
    if (count < outcomes && percent > 100 - kStep) return ">" + FormatMoney(100 - kStep, separators) + "%";
    return FormatMoney(percent, separators) + "%";
}

}  // namespace kolvane
