/*
 * Writes the exact statistics as JSON Lines, reusing one line buffer. Each WriteWorld or
 * WriteBatch opens an object with StartLine, adds its members and closes it with EndLine, which
 * appends a newline and moves the text to out. Begin stores the column keys that shape every
 * world's members, so it must run before the first world. Every statistic passes through Real,
 * which writes a non-finite value as null.
 */
#include "report/ExactJson.h"

#include "report/NumberText.h"

#include <cmath>

namespace kolvane {

void ExactJsonWriter::Begin(std::string&, TableHeader header) {
    columnKeys_ = JsonColumnKeys(header);
}

// rapidjson takes a pointer and a length here, so the view needs no terminating null.
void ExactJsonWriter::Key(std::string_view key) {
    writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

// The text from AppendRealNumber is written raw as a number, so the JSON keeps that function's
// form rather than rapidjson's own formatting of a double.
void ExactJsonWriter::Real(double value) {
    if (!std::isfinite(value)) {
        writer_.Null();  // JSON has no infinity and no NaN
        return;
    }
    std::string text;
    AppendRealNumber(text, value);
    writer_.Raw(text, rapidjson::kNumberType);
}

void ExactJsonWriter::StartLine(std::string_view scope) {
    // Resetting lets the writer accept a new root object; a rapidjson writer that has finished one
    // root refuses further values until it is reset.
    writer_.Reset(line_);
    writer_.StartObject();
    Key("scope");
    writer_.String(scope.data(), static_cast<rapidjson::SizeType>(scope.size()));
}

void ExactJsonWriter::WriteSummary(const ExactSummary& summary) {
    for (std::size_t i = 0; i < kExactStatistics.size(); ++i) {
        Key(kExactStatistics[i].key);
        Real(summary[i]);
    }
}

void ExactJsonWriter::EndLine(std::string& out) {
    writer_.EndObject();
    // The newline ends this JSON Lines record before the finished text is moved to out.
    line_.Put('\n');
    line_.MoveTo(out);
}

void ExactJsonWriter::WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) {
    StartLine("world");
    WriteWorldMembers(writer_, MakeWorldJson(input, columnKeys_));
    Key("outcomes");
    writer_.Uint64(economy.Outcomes());
    Key("deficitOutcomes");
    writer_.Uint64(economy.DeficitOutcomes());
    Key("deficitProbability");
    Real(economy.DeficitProbability());
    Key("figures");
    writer_.StartObject();
    // One object per numeric field, keyed by the field's key, each holding the statistics in
    // kExactStatistics order.
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        Key(ExactEconomy::Field(i).key);
        writer_.StartObject();
        WriteSummary(SummaryOf(economy.Figure(i)));
        writer_.EndObject();
    }
    writer_.EndObject();
    EndLine(out);
}

void ExactJsonWriter::WriteBatch(std::string& out, const ExactBatchTotal& total) {
    StartLine("batch");
    Key("worlds");
    writer_.Uint64(total.Worlds());
    Key("figures");
    writer_.StartObject();
    for (std::size_t i = 0; i < ExactBatchTotal::kMembers.size(); ++i) {
        const ExactTotalSummary& summary = total.Summary(i);
        Key(FieldOf(ExactBatchTotal::kMembers[i]).key);
        writer_.StartObject();
        WriteSummary(summary.values);
        Key("quantiles");
        writer_.String(summary.quantilesExact ? "exact" : "estimated");
        // Only an estimated total carries draws, confidence and bounds. The bounds give every
        // quantile statistic a two-element [low, high] array.
        if (!summary.quantilesExact) {
            Key("draws");
            writer_.Uint64(ExactBatchTotal::kDraws);
            Key("confidence");
            Real(ExactBatchTotal::kConfidence);
            Key("bounds");
            writer_.StartObject();
            for (std::size_t s = 0; s < kExactStatistics.size(); ++s) {
                if (!kExactStatistics[s].IsQuantile()) continue;
                Key(kExactStatistics[s].key);
                writer_.StartArray();
                Real(summary.bounds[s].low);
                Real(summary.bounds[s].high);
                writer_.EndArray();
            }
            writer_.EndObject();
        }
        writer_.EndObject();
    }
    writer_.EndObject();
    EndLine(out);
}

}  // namespace kolvane
