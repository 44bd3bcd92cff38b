#pragma once

#include "report/CsvWriter.h"
#include "report/ExactWriter.h"

#include <optional>

#include <string>
#include <string_view>

namespace kolvane {

// The exact statistics as CSV after RFC 4180, lines ending in CR LF, one
// table shape for every input: a header row
//   scope,name,profile,tradeCodes,starports,worlds,outcomes,figure,minimum,mean,lowerQuartile,median,
//   upperQuartile,maximum,deficitProbability,quantiles,lowerQuartileLow,lowerQuartileHigh,medianLow,
//   medianHigh,upperQuartileLow,upperQuartileHigh
// then for each world one row per numeric record field (scope "world",
// worlds 1, quantiles "exact"), and for an --input batch one row per total
// (scope "batch", no world, no outcomes, no deficit), whose quantiles are
// "exact" or "estimated" with the range each lies in. Numbers are in the
// shortest form that reads back exactly; the separator is a comma, or the
// semicolon of a table that has them.
class ExactCsvWriter final : public ExactWriter {
public:
    // decimal: the numbers' decimal separator; CSV's own for the separator by default.
    explicit ExactCsvWriter(char separator = ',', std::optional<char> decimal = std::nullopt)
        : separator_(separator), decimal_(decimal.value_or(CsvDecimalFor(separator))) {}
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) override;
    void WriteBatch(std::string& out, const ExactBatchTotal& total) override;

private:
    void WriteSummary(std::string& out, const ExactSummary& summary) const;

    char separator_;
    char decimal_;
};

}  // namespace kolvane
