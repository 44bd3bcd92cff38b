#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// The exact distribution of one figure of a world: every value it can take,
// in ascending order, each with the number of the world's equally likely
// dice outcomes that give it. Counts are whole numbers, so every probability
// is an exact fraction of Outcomes(); only the mean and an interpolated
// quantile are rounded, as doubles are.
class FigureDistribution {
public:
    FigureDistribution() = default;
    // Values strictly ascending, each count above zero.
    FigureDistribution(std::vector<double> values, std::vector<std::uint64_t> counts);

    const std::vector<double>& Values() const { return values_; }
    const std::vector<std::uint64_t>& Counts() const { return counts_; }
    std::uint64_t Outcomes() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    bool Empty() const { return values_.empty(); }

    // Each of these needs at least one value.
    double Minimum() const { return values_.front(); }
    double Maximum() const { return values_.back(); }
    // The sum of every outcome's value over the number of outcomes.
    double Mean() const;
    // The quantile at the share numerator / denominator of the way from the
    // lowest outcome to the highest, all outcomes in ascending order: the
    // outcome at position p (N - 1), counted from 0, or the point as far
    // between its two neighbours. The median (1/2) is thus the middle
    // outcome, or for an even number of outcomes the mean of the two middle
    // ones, as the sampled statistics take it.
    double Quantile(std::uint64_t numerator, std::uint64_t denominator) const;
    double Median() const { return Quantile(1, 2); }
    // The value of the outcome at a position (0 to Outcomes() - 1) in ascending order.
    double ValueAt(std::uint64_t position) const;

    // How many outcomes give a value below, at most, exactly, at least or
    // above x.
    std::uint64_t CountBelow(double x) const;
    std::uint64_t CountAtMost(double x) const;
    std::uint64_t CountExactly(double x) const { return CountAtMost(x) - CountBelow(x); }
    std::uint64_t CountAtLeast(double x) const { return Outcomes() - CountBelow(x); }
    std::uint64_t CountAbove(double x) const { return Outcomes() - CountAtMost(x); }

private:
    std::vector<double> values_;
    std::vector<std::uint64_t> counts_;
    // Outcomes with a value up to and including each value.
    std::vector<std::uint64_t> cumulative_;
};

// Where the quantile at share numerator / denominator of the way from the
// lowest of a number of outcomes to the highest lies: the position p (N - 1),
// counted from 0, as its whole part and the remainder over the denominator,
// exact however many outcomes there are.
struct QuantilePosition {
    std::uint64_t position = 0;
    std::uint64_t remainder = 0;
    std::uint64_t denominator = 1;

    // Whether the quantile lies between the outcome at the position and the next.
    bool Between() const { return remainder != 0; }
};
QuantilePosition QuantilePositionOf(std::uint64_t numerator, std::uint64_t denominator, std::uint64_t outcomes);
// The quantile from the values of the outcome at its position and the next:
// halfway gives the mean of the two as the sampled median takes it.
double QuantileValue(const QuantilePosition& at, double lower, double upper);

// The share of a world's outcomes a count is, as a probability.
inline double Probability(std::uint64_t count, std::uint64_t outcomes) {
    return outcomes == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(outcomes);
}

}  // namespace kolvane
