/*
 * Keeps one figure as a count per distinct value plus a compensated running sum, from which the
 * mean and the exact median are read.
 */
#include "FigureStatistics.h"

#include <cmath>

namespace kolvane {

void FigureStatistics::Add(double value) {
    ++counts_[value];
    ++count_;
    const double sum = sum_ + value;
    // The rounding error of the addition is recovered from whichever operand is larger in
    // magnitude and kept in compensation_.
    compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - sum) + value : (value - sum) + sum_;
    sum_ = sum;
}

double FigureStatistics::ValueAt(std::uint64_t position) const {
    std::uint64_t seen = 0;
    for (const auto& [value, count] : counts_) {
        seen += count;
        if (position < seen) return value;
    }
    return counts_.rbegin()->first;
}

double FigureStatistics::Median() const {
    // For a count of 4 this reads positions 1 and 2. Each value is halved before adding, so two
    // huge values cannot overflow.
    const double lower = ValueAt((count_ - 1) / 2);
    if (count_ % 2 == 1) return lower;
    const double upper = ValueAt(count_ / 2);
    return lower / 2 + upper / 2;
}

}  // namespace kolvane
