#pragma once

#include "report/StatsWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// The statistics as CSV after RFC 4180, lines ending in CR LF, one table
// shape for every input: a header row
//   scope,name,profile,tradeCodes,starports,worlds,runs,figure,minimum,mean,median,maximum
// then for each world one row per numeric record field (scope "world",
// worlds 1), and for an --input batch one row per total (scope "batch", no
// name, profile, codes or starports, worlds the number of worlds). Numbers
// are in the shortest form that reads back exactly, as in the runs' CSV. The
// separator is a comma, or the semicolon of a table that has them, whose
// numbers have a decimal comma unless told otherwise (see CsvDecimalFor).
class StatsCsvWriter final : public StatsWriter {
public:
    explicit StatsCsvWriter(char separator = ',', std::optional<char> decimal = std::nullopt);
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) override;
    void WriteBatch(std::string& out, const BatchTotal& total) override;

private:
    // scope through runs, the same for each row of a block.
    void WriteRow(std::string& out, std::string_view start, std::string_view figure,
                  const FigureSummary& summary) const;

    char separator_;
    char decimal_;
};

}  // namespace kolvane
