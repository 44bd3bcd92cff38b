#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolvane {

// Neumaier's compensated sum: exact to the last digits over millions of
// values, where a plain sum drifts.
class CompensatedSum {
public:
    void Add(double value) {
        const double sum = sum_ + value;
        compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - sum) + value : (value - sum) + sum_;
        sum_ = sum;
    }
    double Value() const { return sum_ + compensation_; }

private:
    double sum_ = 0;
    double compensation_ = 0;
};

// The median of an even count of values from its two middle values; halved
// first, so two large values cannot overflow.
inline double MiddleOf(double lower, double upper) {
    return lower / 2 + upper / 2;
}

// Minimum, mean, exact median and maximum of one figure over many runs,
// without keeping a value per run: each distinct value is kept once, with how
// often it came up, in a hash table that Add reaches in a few steps however
// many values it holds; Finish sorts the distinct values once. Most figures
// take a few dozen distinct values (a die has at most twelve faces, the
// tables a few dozen cells); the products of several dice (final product,
// budget, expenses) take more, but never more than the dice can make, so the
// memory grows with the distinct values and never with the number of runs.
class FigureStatistics {
public:
    void Add(double value) {
        if (count_ == 0 || value < minimum_) minimum_ = value;
        if (count_ == 0 || value > maximum_) maximum_ = value;
        ++count_;
        sum_.Add(value);
        Count(value);
    }
    // Sorts the distinct values; call after the last Add and before asking
    // for the median or the distinct values.
    void Finish();

    std::uint64_t Count() const { return count_; }
    // Each of these needs at least one value.
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Mean() const { return sum_.Value() / static_cast<double>(count_); }
    // The middle value; for an even count, the mean of the two middle values.
    double Median() const;

    // The distinct values in ascending order, and how often each came up.
    const std::vector<double>& Values() const { return values_; }
    const std::vector<std::uint32_t>& Occurrences() const { return occurrences_; }

    // One value can come up at most this often (about 4.3 billion runs).
    static constexpr std::uint64_t kMostRuns = UINT32_MAX;

private:
    // A slot no value takes: the bits of one particular NaN, which a figure
    // that comes up with it counts aside.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    void Count(double value);
    void Start();
    void Grow();
    // The value at a 0-based position in sorted order.
    double ValueAt(std::uint64_t position) const;

    // The hash table: each slot a value's bits and its count so far.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> counts_;
    int shift_ = 64;  // 64 less the bits of a slot's number
    std::size_t distinct_ = 0;
    std::uint32_t emptyBitsCount_ = 0;

    std::vector<double> values_;
    std::vector<std::uint32_t> occurrences_;
    std::uint64_t count_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    CompensatedSum sum_;
};

// The numbers that sum up a figure over many runs, in the order every
// output gives them: the key that names each (in a table's header, a JSON
// object, a CSV column) and how it is taken from the figure.
struct SummaryStatistic {
    std::string_view key;
    double (*of)(const FigureStatistics& figure);
};
inline constexpr std::array<SummaryStatistic, 4> kSummaryStatistics = {{
    {"minimum", [](const FigureStatistics& figure) { return figure.Minimum(); }},
    {"mean", [](const FigureStatistics& figure) { return figure.Mean(); }},
    {"median", [](const FigureStatistics& figure) { return figure.Median(); }},
    {"maximum", [](const FigureStatistics& figure) { return figure.Maximum(); }},
}};

// What the statistics say of one figure, in the order of kSummaryStatistics.
using FigureSummary = std::array<double, kSummaryStatistics.size()>;

// The summary of a figure with at least one value.
FigureSummary SummaryOf(const FigureStatistics& figure);

// A histogram's ranges: equal parts of the span from a figure's minimum to
// its maximum.
inline constexpr std::size_t kHistogramBins = 10;

// How many values of a figure fall into each of kHistogramBins equal ranges
// between its minimum and its maximum (the last range includes the maximum);
// all of them in the first when every value is the same.
std::array<std::uint64_t, kHistogramBins> HistogramCounts(const FigureStatistics& figure);

// The range of those a value falls in, for a figure from low to high.
inline std::size_t HistogramBin(double value, double low, double high) {
    const double span = high - low;
    if (!(span > 0)) return 0;
    const auto bin = static_cast<std::size_t>((value - low) / span * static_cast<double>(kHistogramBins));
    return bin < kHistogramBins ? bin : kHistogramBins - 1;
}

}  // namespace kolvane
