#include "report/CsvWriter.h"

#include "batch/InputProblem.h"
#include "generator/MessageText.h"
#include "report/NumberText.h"
#include "report/RowBuilder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace kolvane {

namespace {

constexpr char kTab = '\t';

// What each byte asks of a CSV cell, for each separator a cell can be
// written with: a separator or a line break asks for quotes around the cell,
// a quote for that and for itself doubled. Found by one look per byte, as
// carried cells are many.
enum CellNeeds : unsigned char { kNothing = 0, kQuotes = 1, kDoubledQuotes = 3 };
using CellNeedsTable = std::array<unsigned char, 256>;

constexpr CellNeedsTable CellNeedsWith(char separator) {
    CellNeedsTable needs{};
    needs[static_cast<unsigned char>(separator)] = kQuotes;
    needs['\r'] = kQuotes;
    needs['\n'] = kQuotes;
    needs['"'] = kDoubledQuotes;
    return needs;
}

constexpr CellNeedsTable kNeedsWithComma = CellNeedsWith(',');
constexpr CellNeedsTable kNeedsWithSemicolon = CellNeedsWith(';');

const CellNeedsTable& CellNeedsFor(char separator) {
    if (separator == ',') return kNeedsWithComma;
    if (separator == ';') return kNeedsWithSemicolon;
    thread_local CellNeedsTable other{};
    other = CellNeedsWith(separator);
    return other;
}

// The most a cell can take once written: every byte a doubled quote, and
// the quotes around it.
constexpr std::size_t RoomFor(std::string_view text) {
    return 2 * text.size() + 2;
}

// Writes a CSV cell at `at`, which has RoomFor(text) bytes of room, quoted
// whole when it needs quotes, each quote inside doubled; returns the end.
char* WriteCsvCell(char* at, std::string_view text, const CellNeedsTable& needsOf) {
    unsigned needs = kNothing;
    for (const char c : text) needs |= needsOf[static_cast<unsigned char>(c)];
    if (needs == kDoubledQuotes) {
        *at++ = '"';
        for (const char c : text) {
            *at++ = c;
            if (c == '"') *at++ = '"';
        }
        *at++ = '"';
        return at;
    }
    if (needs == kQuotes) *at++ = '"';
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    if (needs == kQuotes) *at++ = '"';
    return at;
}

// A TSV cell as spreadsheets read one: quoted when it holds a tab or a
// line break, or starts with a quote, which would otherwise open a quoted
// cell; its quotes then doubled.
void AppendTabSeparatedCell(std::string& out, std::string_view text) {
    const bool quoted = text.starts_with('"') || text.find_first_of("\t\r\n") != std::string_view::npos;
    if (!quoted) {
        out.append(text);
        return;
    }
    // A quote and then a tab or a line break is read back as a quote alone
    // (a ditto mark): such a cell cannot be written so that it comes back.
    if (text.front() == '\t' || text.front() == '\r' || text.front() == '\n') {
        throw InputError(InputProblem{
            .value = std::string(text),
            .reason = "the cell " + Quoted(text) +
                      " starts with a tab or a line break, which TSV cannot hold so that it reads back; save the "
                      "table as CSV or as a workbook"});
    }
    out += '"';
    for (const char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text, char separator) {
    if (separator == kTab) return AppendTabSeparatedCell(out, text);
    const std::size_t start = out.size();
    out.resize(start + RoomFor(text));
    char* const end = WriteCsvCell(out.data() + start, text, CellNeedsFor(separator));
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendCsvNumber(std::string& out, double value, char decimal) {
    const std::size_t start = out.size();
    AppendExactNumber(out, value);
    if (decimal != '.') std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', decimal);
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

CsvWriter::CsvWriter(char separator, bool keepProblems, std::optional<char> decimal)
    : separator_(separator), keepProblems_(keepProblems) {
    const char point = decimal.value_or(CsvDecimalFor(separator));
    if (point == '.') return;
    for (auto& numbers : numbers_) numbers = CachedNumberText(NumberForm::Exact, false, point);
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
    if (separator_ == kTab) {
        for (std::size_t i = 0; i < input.cells.size(); ++i) {
            if (i > 0) worldColumns_ += separator_;
            AppendTabSeparatedCell(worldColumns_, input.cells[i]);
        }
        return;
    }
    // A table's row carries every cell: written straight into room made once.
    std::size_t room = input.cells.size();
    for (const auto& cell : input.cells) room += RoomFor(cell);
    worldColumns_.resize(room);
    const CellNeedsTable& needs = CellNeedsFor(separator_);
    char* const start = worldColumns_.data();
    char* at = start;
    for (std::size_t i = 0; i < input.cells.size(); ++i) {
        if (i > 0) *at++ = separator_;
        at = WriteCsvCell(at, input.cells[i], needs);
    }
    worldColumns_.resize(static_cast<std::size_t>(at - start));
}

// One field of the record after its separator. The field is known when the
// program is built, so each row is a straight run of writes with no test of
// a field's kind. Digits and the balance's words never hold a separator, a
// quote or a line break.
template <std::size_t Field>
char* CsvWriter::WriteRecordCell(char* at, const EconomyRecord& record, char separator) {
    constexpr const RecordField& field = kRecordFields[Field];
    *at++ = separator;
    if constexpr (field.kind == FieldKind::Whole) {
        return WriteWholeFigure(at, record.*field.number, numbers_[Field]);
    } else if constexpr (field.IsNumber()) {
        return numbers_[Field].Write(at, record.*field.number);
    } else {
        const std::string_view text = FieldText(field, record);
        if constexpr (field.kind == FieldKind::Digit) {
            // One character or none, written without a copy of unknown length.
            *at = text.empty() ? '\0' : text.front();
        } else {
            std::copy_n(text.data(), text.size(), at);
        }
        return at + text.size();
    }
}

template <std::size_t... Fields>
char* CsvWriter::WriteRecordCells(char* at, const EconomyRecord& record, std::index_sequence<Fields...>) {
    const char separator = separator_;
    ((at = WriteRecordCell<Fields>(at, record, separator)), ...);
    return at;
}

void CsvWriter::Write(std::string& out, const WorldResult& result) {
    RowBuilder row(out);
    row.Put(worldColumns_);
    // Everything after the table's own cells fits a room known in advance:
    // the seven dice, and each field its separator and at most kRoom
    // characters; so it is written with plain pointer steps.
    constexpr std::size_t kEconomyRoom = 4 + kDrawCount * 3 + kRecordFieldCount * (1 + CachedNumberText::kRoom) + 3;
    char* at = row.Room(kEconomyRoom);
    *at++ = separator_;
    // The dice are joined by commas: quoted where the comma separates cells.
    const bool quoted = separator_ == ',';
    if (quoted) *at++ = '"';
    at = WriteDiceList(at, result.outcome.dice);
    if (quoted) *at++ = '"';
    at = WriteRecordCells(at, result.outcome.record, std::make_index_sequence<kRecordFieldCount>());
    if (keepProblems_) *at++ = separator_;  // no problem
    at = std::copy(kCsvLineBreak.begin(), kCsvLineBreak.end(), at);
    row.Advance(at);
}

}  // namespace kolvane
