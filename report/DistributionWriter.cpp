/*
 * Writes each world's distribution of one record figure, either as CSV rows or as one JSON line. A
 * distribution holds either numbers, with values and counts at the same index, or words paired
 * with their counts; the helpers below read both the same way. CSV gives one row per value, each
 * repeating the world's cells, the figure and the outcome count. JSON gives one object per world
 * with parallel values, counts and probabilities arrays, keyed by the column keys that Begin
 * stored.
 */
#include "report/DistributionWriter.h"

#include "report/CsvWriter.h"
#include "report/NumberText.h"

namespace kolvane {
namespace {

// When numbers is set, the words list is not read at all.
std::size_t ValueCount(const WorldDistribution& distribution) {
    return distribution.numbers ? distribution.numbers->Values().size() : distribution.words.size();
}

std::uint64_t CountAt(const WorldDistribution& distribution, std::size_t i) {
    return distribution.numbers ? distribution.numbers->Counts()[i] : distribution.words[i].second;
}

}  // namespace

// The header is ignored: rows always start with the world's member keys. The five fixed keys are
// appended unquoted, since none holds a separator, quote or line break.
void DistributionCsvWriter::Begin(std::string& out, TableHeader) {
    AppendWorldKeys(out, separator_);
    for (const std::string_view key : {"figure", "outcomes", "value", "count", "probability"}) {
        out += separator_;
        out += key;
    }
    out += kCsvLineBreak;
}

void DistributionCsvWriter::WriteWorld(std::string& out, const InputWorld& input,
                                       const WorldDistribution& distribution) {
    // The world's cells, the figure's key and the outcome count are built once and copied onto the
    // front of each value's row. For example, a figure with 3 values gives 3 rows sharing this
    // start.
    std::string start;
    AppendWorldCells(start, input, separator_);
    start += separator_;
    AppendCsvField(start, distribution.field->key, separator_);
    start += separator_ + std::to_string(distribution.outcomes) + separator_;
    for (std::size_t i = 0; i < ValueCount(distribution); ++i) {
        out += start;
        if (distribution.numbers) {
            AppendCsvNumber(out, distribution.numbers->Values()[i], decimal_);
        } else {
            AppendCsvField(out, distribution.words[i].first, separator_);
        }
        const std::uint64_t count = CountAt(distribution, i);
        out += separator_ + std::to_string(count) + separator_;
        AppendCsvNumber(out, Probability(count, distribution.outcomes), decimal_);
        out += kCsvLineBreak;
    }
}

void DistributionJsonWriter::Begin(std::string&, TableHeader header) {
    columnKeys_ = JsonColumnKeys(header);
}

void DistributionJsonWriter::WriteWorld(std::string& out, const InputWorld& input,
                                        const WorldDistribution& distribution) {
    writer_.Reset(line_);
    writer_.StartObject();
    WriteWorldMembers(writer_, MakeWorldJson(input, columnKeys_));
    writer_.Key("figure");
    writer_.String(distribution.field->key.data(), static_cast<rapidjson::SizeType>(distribution.field->key.size()));
    writer_.Key("outcomes");
    writer_.Uint64(distribution.outcomes);
    // Real figures keep the Real form; every other numeric kind is written in Exact form.
    const NumberForm form = distribution.field->kind == FieldKind::Real ? NumberForm::Real : NumberForm::Exact;
    std::string text;
    writer_.Key("values");
    writer_.StartArray();
    for (std::size_t i = 0; i < ValueCount(distribution); ++i) {
        if (distribution.numbers) {
            text.clear();
            AppendNumber(text, distribution.numbers->Values()[i], form);
            writer_.Raw(text, rapidjson::kNumberType);
        } else {
            const std::string_view word = distribution.words[i].first;
            writer_.String(word.data(), static_cast<rapidjson::SizeType>(word.size()));
        }
    }
    writer_.EndArray();
    writer_.Key("counts");
    writer_.StartArray();
    for (std::size_t i = 0; i < ValueCount(distribution); ++i) writer_.Uint64(CountAt(distribution, i));
    writer_.EndArray();
    writer_.Key("probabilities");
    writer_.StartArray();
    for (std::size_t i = 0; i < ValueCount(distribution); ++i) {
        text.clear();
        AppendRealNumber(text, Probability(CountAt(distribution, i), distribution.outcomes));
        writer_.Raw(text, rapidjson::kNumberType);
    }
    writer_.EndArray();
    writer_.EndObject();
    // The newline ends the object so that each world stands on its own line; only then is the
    // finished line moved to out.
    line_.Put('\n');
    line_.MoveTo(out);
}

}  // namespace kolvane
