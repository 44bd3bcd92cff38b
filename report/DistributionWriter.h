#pragma once

#include "batch/InputWorld.h"
#include "exact/FigureDistribution.h"
#include "generator/RecordFields.h"
#include "report/CsvWriter.h"
#include "report/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvane {

// One figure's whole distribution for one world: every value it takes with
// the number of outcomes of the dice that give it, out of all of them. A
// numeric field's values are numbers; the trade balance's are its words.
struct WorldDistribution {
    const RecordField* field = nullptr;
    std::uint64_t outcomes = 0;
    const FigureDistribution* numbers = nullptr;                    // a numeric field
    std::vector<std::pair<std::string_view, std::uint64_t>> words;  // the trade balance, in the order of its words
};

// --distribution in one form. The driver calls Begin once (with the table's
// header when the input is a table, else an empty one) and WriteWorld once
// per world, each appending text to out.
class DistributionWriter {
public:
    virtual ~DistributionWriter() = default;
    virtual void Begin(std::string& /*out*/, TableHeader /*header*/) {}
    virtual void WriteWorld(std::string& out, const InputWorld& input, const WorldDistribution& distribution) = 0;
};

// CSV after RFC 4180, lines ending in CR LF: a header row
//   name,profile,tradeCodes,starports,figure,outcomes,value,count,probability
// then one row per value of each world, in ascending order (the balance's
// Excess before Deficit). Numbers are in the shortest form that reads back
// exactly; the separator is a comma, or the semicolon of a table that has them.
class DistributionCsvWriter final : public DistributionWriter {
public:
    // decimal: the numbers' decimal separator; CSV's own for the separator by default.
    explicit DistributionCsvWriter(char separator = ',', std::optional<char> decimal = std::nullopt)
        : separator_(separator), decimal_(decimal.value_or(CsvDecimalFor(separator))) {}
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const WorldDistribution& distribution) override;

private:
    char separator_;
    char decimal_;
};

// JSON Lines, one object per world: the world's members as the runs' JSON
// has them, then "figure", "outcomes", and "values", "counts" and
// "probabilities", three arrays of the same length in ascending order of
// the values. A whole field's values are integers, a real field's always
// have a fraction or an exponent, the balance's are its words.
class DistributionJsonWriter final : public DistributionWriter {
public:
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const WorldDistribution& distribution) override;

private:
    JsonLine line_;
    JsonLineWriter writer_{line_};
    std::vector<std::string> columnKeys_;
};

}  // namespace kolvane
