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
    for (const std::uint64_t count : counts_) cumulative_.push_back(total += count);
}

double FigureDistribution::Mean() const {
    CompensatedSum sum;
    for (std::size_t i = 0; i < values_.size(); ++i) sum.Add(values_[i] * static_cast<double>(counts_[i]));
    return sum.Value() / static_cast<double>(Outcomes());
}

double FigureDistribution::ValueAt(std::uint64_t position) const {
    // The first value whose outcomes reach past the position.
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), position);
    if (at == cumulative_.end()) throw std::out_of_range("no outcome at that position");
    return values_[static_cast<std::size_t>(at - cumulative_.begin())];
}

double FigureDistribution::Quantile(std::uint64_t numerator, std::uint64_t denominator) const {
    if (denominator == 0 || numerator > denominator) throw std::invalid_argument("a quantile's share is 0 to 1");
    // The position p (N - 1) as a whole part and a remainder over the
    // denominator, so that it is exact however many outcomes there are.
    const std::uint64_t scaled = numerator * (Outcomes() - 1);
    const std::uint64_t position = scaled / denominator;
    const std::uint64_t remainder = scaled % denominator;
    const double lower = ValueAt(position);
    if (remainder == 0) return lower;
    const double upper = ValueAt(position + 1);
    if (2 * remainder == denominator) return MiddleOf(lower, upper);
    return lower + (upper - lower) * (static_cast<double>(remainder) / static_cast<double>(denominator));
}

std::uint64_t FigureDistribution::CountBelow(double x) const {
    const auto at = std::lower_bound(values_.begin(), values_.end(), x);
    return at == values_.begin() ? 0 : cumulative_[static_cast<std::size_t>(at - values_.begin()) - 1];
}

std::uint64_t FigureDistribution::CountAtMost(double x) const {
    const auto at = std::upper_bound(values_.begin(), values_.end(), x);
    return at == values_.begin() ? 0 : cumulative_[static_cast<std::size_t>(at - values_.begin()) - 1];
}

}  // namespace kolvane
