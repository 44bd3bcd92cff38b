/*
 * Implements the sorted distribution. The constructor keeps running totals of the counts, so
 * finding a position or counting below or at a value is a binary search. A quantile's position is
 * found exactly in integers before a single interpolation in doubles.
 */
#include "exact/FigureDistribution.h"

#include "batch/FigureStatistics.h"

#include <algorithm>
#include <stdexcept>

namespace kolvane {

FigureDistribution::FigureDistribution(std::vector<double> values, std::vector<std::uint64_t> counts)
    : values_(std::move(values)), counts_(std::move(counts)) {
    if (values_.size() != counts_.size()) throw std::invalid_argument("a count for every value is needed");
    cumulative_.reserve(counts_.size());
    std::uint64_t total = 0;
    // cumulative_[i] is the number of outcomes up to and including value i; for example, counts 2,
    // 3 and 1 give 2, 5 and 6.
    for (const std::uint64_t count : counts_) cumulative_.push_back(total += count);
}

QuantilePosition QuantilePositionOf(std::uint64_t numerator, std::uint64_t denominator, std::uint64_t outcomes) {
    if (denominator == 0 || numerator > denominator) throw std::invalid_argument("a quantile's share is 0 to 1");
    if (outcomes == 0) throw std::invalid_argument("no outcomes to take a quantile of");
    // numerator (N - 1) / denominator in parts that cannot overflow.
    const std::uint64_t whole = (outcomes - 1) / denominator;
    const std::uint64_t part = numerator * ((outcomes - 1) % denominator);
    // Example: at 1/4 with 10 outcomes, whole is 2 and part is 1, giving position 2 with remainder
    // 1 over 4, that is 2.25.
    return {numerator * whole + part / denominator, part % denominator, denominator};
}

double QuantileValue(const QuantilePosition& at, double lower, double upper) {
    if (!at.Between()) return lower;
    // Twice the remainder equals the denominator exactly at halfway for any denominator, 2/4
    // included, so that case goes to MiddleOf.
    if (2 * at.remainder == at.denominator) return MiddleOf(lower, upper);
    return lower + (upper - lower) * (static_cast<double>(at.remainder) / static_cast<double>(at.denominator));
}

double FigureDistribution::Mean() const {
    CompensatedSum sum;
    for (std::size_t i = 0; i < values_.size(); ++i) sum.Add(values_[i] * static_cast<double>(counts_[i]));
    return sum.Value() / static_cast<double>(Outcomes());
}

double FigureDistribution::ValueAt(std::uint64_t position) const {
    // The first value whose outcomes reach past the position.
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), position);
    // Example with totals 2 and 5: position 1 gives value 0, position 2 gives value 1, and
    // position 5 finds no total above it and throws.
    if (at == cumulative_.end()) throw std::out_of_range("no outcome at that position");
    return values_[static_cast<std::size_t>(at - cumulative_.begin())];
}

double FigureDistribution::Quantile(std::uint64_t numerator, std::uint64_t denominator) const {
    const QuantilePosition at = QuantilePositionOf(numerator, denominator, Outcomes());
    const double lower = ValueAt(at.position);
    // The next value is read only when the quantile lies between two outcomes; a nonzero remainder
    // means the position is below N - 1, so position + 1 exists.
    return at.Between() ? QuantileValue(at, lower, ValueAt(at.position + 1)) : lower;
}

std::uint64_t FigureDistribution::CountBelow(double x) const {
    const auto at = std::lower_bound(values_.begin(), values_.end(), x);
    // lower_bound stops at the first value not below x, and the total just before it is the
    // answer. Example: values 1, 2 and 3 with totals 2, 5 and 6 give CountBelow(2) = 2, and
    // CountAtMost(2) = 5 through upper_bound.
    return at == values_.begin() ? 0 : cumulative_[static_cast<std::size_t>(at - values_.begin()) - 1];
}

std::uint64_t FigureDistribution::CountAtMost(double x) const {
    const auto at = std::upper_bound(values_.begin(), values_.end(), x);
    return at == values_.begin() ? 0 : cumulative_[static_cast<std::size_t>(at - values_.begin()) - 1];
}

}  // namespace kolvane
