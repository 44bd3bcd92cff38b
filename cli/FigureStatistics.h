#pragma once

#include <cstdint>
#include <map>

namespace kolvane {

// Minimum, mean, exact median and maximum of one figure over many runs,
// without keeping every value: a figure takes far fewer distinct values than
// there are runs (a die has at most twelve faces, the tables a few dozen
// entries), so a count per distinct value is enough and stays small.
class FigureStatistics {
public:
    void Add(double value);

    std::uint64_t Count() const { return count_; }
    std::size_t DistinctValues() const { return counts_.size(); }
    // Each of these needs at least one value.
    double Minimum() const { return counts_.begin()->first; }
    double Maximum() const { return counts_.rbegin()->first; }
    double Mean() const { return (sum_ + compensation_) / static_cast<double>(count_); }
    // The middle value; for an even count, the mean of the two middle values.
    double Median() const;

    // The distinct values in ascending order, each with how often it came up.
    const std::map<double, std::uint64_t>& Counts() const { return counts_; }

private:
    // The value at a 0-based position in sorted order.
    double ValueAt(std::uint64_t position) const;

    std::map<double, std::uint64_t> counts_;
    std::uint64_t count_ = 0;
    // Neumaier's compensated sum keeps the mean exact to the last digits over
    // millions of runs.
    double sum_ = 0;
    double compensation_ = 0;
};

}  // namespace kolvane
