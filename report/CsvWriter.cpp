#include "report/CsvWriter.h"

#include "report/NumberText.h"

#include <array>
#include <charconv>
#include <cstring>

namespace kolvane {

namespace {

constexpr char kTab = '\t';

bool NeedsQuotes(std::string_view text, char separator) {
    if (separator == kTab) return false;
    const char special[] = {separator, '"', '\r', '\n'};
    return text.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos;
}

// A TSV cell cannot hold a tab or a line break.
void AppendTabSeparatedCell(std::string& out, std::string_view text) {
    for (const char c : text) out += (c == kTab || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text, char separator) {
    if (separator == kTab) return AppendTabSeparatedCell(out, text);
    if (!NeedsQuotes(text, separator)) {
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

void AppendWorldKeys(std::string& out, char separator) {
    for (std::size_t i = 0; i < kWorldMembers.size(); ++i) {
        if (i > 0) out += separator;
        AppendCsvField(out, kWorldMembers[i].key, separator);
    }
}

void AppendWorldCells(std::string& out, const InputWorld& input, char separator) {
    for (std::size_t i = 0; i < kWorldMembers.size(); ++i) {
        if (i > 0) out += separator;
        AppendCsvField(out, kWorldMembers[i].text(input), separator);
    }
}

void CsvWriter::Begin(std::string& out, TableHeader header) {
    columns_ = header.empty() ? kWorldMembers.size() : header.size();
    if (header.empty()) {
        AppendWorldKeys(out, separator_);
    } else {
        // The referee's own columns, then the economy's.
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (i > 0) out += separator_;
            AppendCsvField(out, header[i], separator_);
        }
    }
    out += separator_;
    AppendCsvField(out, kDiceKey, separator_);
    for (const auto& field : kRecordFields) {
        out += separator_;
        AppendCsvField(out, field.key, separator_);
    }
    if (keepProblems_) {
        out += separator_;
        AppendCsvField(out, kProblemKey, separator_);
    }
    out += kCsvLineBreak;
}

void CsvWriter::WriteSkipped(std::string& out, const InputProblem& problem) {
    if (!keepProblems_) return;
    // The row's own cells in their columns; a row longer than the header
    // keeps only as many (its problem says how many it had).
    for (std::size_t i = 0; i < columns_; ++i) {
        if (i > 0) out += separator_;
        if (i < problem.cells.size()) AppendCsvField(out, problem.cells[i], separator_);
    }
    out.append(1 + kRecordFieldCount, separator_);  // the dice and the record, empty
    out += separator_;
    AppendCsvField(out, problem.reason, separator_);
    out += kCsvLineBreak;
}

void CsvWriter::StartWorld(const InputWorld& input) {
    worldColumns_.clear();
    if (input.cells.empty()) return AppendWorldCells(worldColumns_, input, separator_);
    for (std::size_t i = 0; i < input.cells.size(); ++i) {
        if (i > 0) worldColumns_ += separator_;
        AppendCsvField(worldColumns_, input.cells[i], separator_);
    }
}

namespace {

// Builds a row in a fixed array with plain pointer writes and hands it to the
// output in one piece; this is the inner loop of a million-row batch.
class RowBuilder {
public:
    explicit RowBuilder(std::string& out) : out_(out) {}
    ~RowBuilder() { out_.append(row_.data(), next_); }
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;

    // Makes sure the next `bytes` bytes fit, passing on what is built so far
    // when they would not.
    char* Room(std::size_t bytes) {
        if (static_cast<std::size_t>(row_.data() + row_.size() - next_) < bytes) {
            out_.append(row_.data(), next_);
            next_ = row_.data();
        }
        return next_;
    }
    void Advance(char* to) { next_ = to; }
    void Put(char c) {
        *Room(1) = c;
        ++next_;
    }
    void Put(std::string_view text) {
        if (text.size() > row_.size()) {
            Room(row_.size());
            out_ += text;
            return;
        }
        std::memcpy(Room(text.size()), text.data(), text.size());
        next_ += text.size();
    }

private:
    std::string& out_;
    std::array<char, 4096> row_;
    char* next_ = row_.data();
};

}  // namespace

void CsvWriter::Write(std::string& out, const WorldResult& result) {
    RowBuilder row(out);
    row.Put(worldColumns_);
    row.Put(separator_);
    // The dice are joined by commas: quoted where the comma separates cells.
    const bool quoted = separator_ == ',';
    if (quoted) row.Put('"');
    const auto& dice = result.outcome.dice;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (i > 0) row.Put(',');
        char* at = row.Room(12);
        row.Advance(std::to_chars(at, at + 12, dice[i]).ptr);
    }
    if (quoted) row.Put('"');
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        const RecordField& field = kRecordFields[i];
        row.Put(separator_);
        if (field.IsNumber()) {
            row.Advance(numbers_[i].Write(row.Room(CachedNumberText::kRoom), result.outcome.record.*field.number));
        } else {
            const std::string_view text = FieldText(field, result.outcome.record);
            if (NeedsQuotes(text, separator_)) {
                std::string cell;
                AppendCsvField(cell, text, separator_);
                row.Put(cell);
            } else {
                row.Put(text);
            }
        }
    }
    if (keepProblems_) row.Put(separator_);  // no problem
    row.Put(kCsvLineBreak);
}


}  // namespace kolvane
