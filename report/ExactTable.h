#pragma once

#include "report/ExactWriter.h"
#include "report/NumberFormat.h"

namespace kolvane {

// The exact statistics as text for a reader: for each world a heading that
// says how many outcomes were counted, one row per numeric figure (minimum,
// mean, quartiles, median, maximum), the chance of a Deficit and a histogram
// of the final product over every outcome; for a batch the same rows for its
// totals, an estimated number marked with "~" and explained below the table.
// Every figure is in the report's money form with the separators given;
// blocks are separated by one blank line.
class ExactTableWriter final : public ExactWriter {
public:
    explicit ExactTableWriter(const NumberSeparators& separators) : separators_(separators) {}
    void WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) override;
    void WriteBatch(std::string& out, const ExactBatchTotal& total) override;

private:
    void StartBlock(std::string& out);

    NumberSeparators separators_;
    bool first_ = true;
};

// What marks an estimated number in the table.
inline constexpr std::string_view kEstimateMark = "~";

}  // namespace kolvane
