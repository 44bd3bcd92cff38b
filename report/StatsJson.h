#pragma once

#include "report/JsonWriter.h"
#include "report/StatsWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// The statistics as JSON Lines. One object per world:
//   {"scope":"world","name":…,"profile":…,"tradeCodes":[…],"starports":[…],
//    ("columns":{…},) "runs":N,"figures":{KEY:{"minimum":…,"mean":…,"median":…,"maximum":…},…}}
// with a figure for every numeric record field, then for an --input batch
//   {"scope":"batch","worlds":W,"runs":N,"figures":{"finalGrossWorldProduct":{…},"governmentBudget":{…}}}.
// The world's members are those of the runs' JSON. Every statistic is a
// real number (6.0), in the shortest form that reads back exactly.
class StatsJsonWriter final : public StatsWriter {
public:
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) override;
    void WriteBatch(std::string& out, const BatchTotal& total) override;

private:
    void StartLine(std::string_view scope);
    void WriteFigure(std::string_view key, const FigureSummary& summary);
    void EndLine(std::string& out);

    JsonLine line_;
    JsonLineWriter writer_{line_};
    std::vector<std::string> columnKeys_;
};

}  // namespace kolvane
