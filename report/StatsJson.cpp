/*
 * Writes the --stats table as JSON Lines. Each record is built in the line_ buffer through
 * writer_. StartLine opens the object with its scope, the world's or batch's members follow, then
 * a "figures" object with one WriteFigure per field. EndLine closes the object, adds a newline and
 * moves the line into out. Begin writes nothing: it only keeps the column keys that WriteWorld
 * hands to MakeWorldJson. Every member must come between StartLine and EndLine, or the object is
 * left open.
 */
#include "report/StatsJson.h"

#include "report/NumberText.h"

#include <cmath>

namespace kolvane {
namespace {

// Converts a view's length to rapidjson's size type. The Key and String calls take data and length
// because a string_view need not end in a null.
rapidjson::SizeType Size(std::string_view text) {
    return static_cast<rapidjson::SizeType>(text.size());
}

}  // namespace

void StatsJsonWriter::Begin(std::string&, TableHeader header) {
    columnKeys_ = JsonColumnKeys(header);
}

void StatsJsonWriter::StartLine(std::string_view scope) {
    // Reset starts the writer on a fresh value in line_, after the previous line has been moved
    // out.
    writer_.Reset(line_);
    writer_.StartObject();
    writer_.Key("scope");
    writer_.String(scope.data(), Size(scope));
}

void StatsJsonWriter::WriteFigure(std::string_view key, const FigureSummary& summary) {
    writer_.Key(key.data(), Size(key));
    writer_.StartObject();
    // Statistics are written in kSummaryStatistics order, matching the summary's indices.
    for (std::size_t i = 0; i < kSummaryStatistics.size(); ++i) {
        const std::string_view name = kSummaryStatistics[i].key;
        const double value = summary[i];
        writer_.Key(name.data(), Size(name));
        if (std::isfinite(value)) {
            std::string text;
            AppendRealNumber(text, value);
            // Raw puts the text in as it is, so the writer's own double formatting is bypassed.
            writer_.Raw(text, rapidjson::kNumberType);
        } else {
            writer_.Null();  // JSON has no infinity and no NaN
        }
    }
    writer_.EndObject();
}

void StatsJsonWriter::EndLine(std::string& out) {
    writer_.EndObject();
    line_.Put('\n');
    // After the move, line_ is ready for the next StartLine.
    line_.MoveTo(out);
}

void StatsJsonWriter::WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) {
    StartLine("world");
    WriteWorldMembers(writer_, MakeWorldJson(input, columnKeys_));
    writer_.Key("runs");
    writer_.Uint64(stats.Runs());
    writer_.Key("figures");
    writer_.StartObject();
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) WriteFigure(stats.Field(i).key, SummaryOf(stats.Figure(i)));
    writer_.EndObject();
    EndLine(out);
}

void StatsJsonWriter::WriteBatch(std::string& out, const BatchTotal& total) {
    StartLine("batch");
    writer_.Key("worlds");
    writer_.Uint64(total.Worlds());
    writer_.Key("runs");
    writer_.Uint64(total.Runs());
    writer_.Key("figures");
    writer_.StartObject();
    for (std::size_t i = 0; i < BatchTotal::kMembers.size(); ++i) {
        WriteFigure(FieldOf(BatchTotal::kMembers[i]).key, total.Summary(i));
    }
    writer_.EndObject();
    EndLine(out);
}

}  // namespace kolvane
