#pragma once

#include "report/NumberFormat.h"
#include "report/StatsWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvane {

// The statistics as text for a reader: for each world a heading, one row per
// numeric figure (minimum, mean, median, maximum) and a histogram of the
// final gross world product; for a batch the same rows for its totals. Every
// figure is in the report's money form ("1,234.5"), with the separators
// given; blocks are separated by one blank line.
class StatsTableWriter final : public StatsWriter {
public:
    explicit StatsTableWriter(const NumberSeparators& separators) : separators_(separators) {}
    void WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) override;
    void WriteBatch(std::string& out, const BatchTotal& total) override;

private:
    void StartBlock(std::string& out);

    NumberSeparators separators_;
    bool first_ = true;
};

inline constexpr std::size_t kHistogramBarWidth = 40;

// The histogram of the final product as text, after a blank line: a bar,
// the count and the percent of the total for each range between low and
// high, or the one value when they are equal ("the same in every run").
// `each` names what is counted, in the singular: "run" or "outcome".
void AppendHistogram(std::string& out, double low, double high, const std::array<std::uint64_t, kHistogramBins>& counts,
                     std::uint64_t total, std::string_view each, const NumberSeparators& separators);

}  // namespace kolvane
