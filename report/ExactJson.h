#pragma once

#include "report/ExactWriter.h"
#include "report/JsonWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// The exact statistics as JSON Lines. One object per world:
//   {"scope":"world","name":…,"profile":…,"tradeCodes":[…],"starports":[…],
//    ("columns":{…},) "outcomes":N,"deficitOutcomes":D,"deficitProbability":P,
//    "figures":{KEY:{"minimum":…,"mean":…,"lowerQuartile":…,"median":…,"upperQuartile":…,"maximum":…},…}}
// with a figure for every numeric record field, then for an --input batch
//   {"scope":"batch","worlds":W,"figures":{"finalGrossWorldProduct":{…,"quantiles":"exact"},…}}
// where a total whose quantiles were estimated says "quantiles":"estimated"
// with "draws", "confidence" and "bounds" ({"median":[LOW,HIGH],…}). Every
// statistic is a real number (6.0), in the shortest form that reads back
// exactly.
class ExactJsonWriter final : public ExactWriter {
public:
    void Begin(std::string& out, TableHeader header) override;
    void WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) override;
    void WriteBatch(std::string& out, const ExactBatchTotal& total) override;

private:
    void StartLine(std::string_view scope);
    void Key(std::string_view key);
    void Real(double value);
    void WriteSummary(const ExactSummary& summary);
    void EndLine(std::string& out);

    JsonLine line_;
    JsonLineWriter writer_{line_};
    std::vector<std::string> columnKeys_;
};

}  // namespace kolvane
