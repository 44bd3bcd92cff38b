/*
 * Writes worlds as CSV text. Begin writes the header row of world keys and record field keys.
 * StartWorld caches the world's three columns, already quoted, in worldColumns_. Write appends one
 * row per result: the cached columns, then the dice, then every record field in kRecordFields
 * order. StartWorld must run before the Write calls for a world, since Write reuses worldColumns_
 * as it stands.
 */
#include "CsvWriter.h"

#include "NumberText.h"
#include "RecordFields.h"

#include <charconv>

namespace kolvane {

void AppendCsvField(std::string& out, std::string_view text) {
    // A field with no comma, quote, CR or LF goes out bare; any other is wrapped in quotes with
    // each quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void CsvWriter::Begin(std::string& out) {
    bool first = true;
    const auto column = [&](std::string_view key) {
        if (!first) out += ',';
        first = false;
        AppendCsvField(out, key);
    };
    for (const auto key : kWorldKeys) column(key);
    for (const auto& field : kRecordFields) column(field.key);
    out += kCsvLineBreak;
}

void CsvWriter::StartWorld(const WorldSpec& world) {
    worldColumns_.clear();
    AppendCsvField(worldColumns_, world.profileText);
    worldColumns_ += ',';
    AppendCsvField(worldColumns_, world.codesText);
    worldColumns_ += ',';
    AppendCsvField(worldColumns_, world.starportsText);
}

void CsvWriter::Write(std::string& out, const WorldResult& result) {
    out += worldColumns_;
    // The dice share one field and are joined by commas, so that field is always quoted; digits
    // need no escaping.
    out += ",\"";
    for (std::size_t i = 0; i < result.trace.dice.size(); ++i) {
        if (i > 0) out += ',';
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, result.trace.dice[i]).ptr;
        out.append(digits, end);
    }
    out += '"';
    for (const auto& field : kRecordFields) {
        out += ',';
        if (field.number) {
            // Numbers are written through AppendExactNumber and never quoted; text fields go
            // through the CSV quoting rule.
            AppendExactNumber(out, result.record.*field.number);
        } else {
            AppendCsvField(out, result.record.*field.text);
        }
    }
    out += kCsvLineBreak;
}

}  // namespace kolvane
