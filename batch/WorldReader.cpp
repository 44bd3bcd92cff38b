/*
 * Reads a file of worlds in two ways. A table goes whole to a WorldTableReader, set up for
 * workbook rows or for delimited text. A line file is cut into lines here, and each line is parsed
 * with ParseWorldLine. Bytes come through Feed in blocks of any size, rows are taken out with
 * TakeRows or TakeRowsInto, and Finish ends the last line.
 */
#include "batch/WorldReader.h"

#include "batch/WorldLine.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace kolvane {

InputFormat InputFormatOfPath(std::string_view path) {
    const auto dot = path.rfind('.');
    // A dot followed by a '/' belongs to a directory's name: "data.v2/worlds" has no extension.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return InputFormat::Lines;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "csv") return InputFormat::Csv;
    if (extension == "tsv" || extension == "tab") return InputFormat::Tsv;
    if (extension == "ods" || extension == "fods") return InputFormat::Ods;
    if (extension == "xlsx" || extension == "xlsm") return InputFormat::Xlsx;
    return InputFormat::Lines;
}

WorldReader::WorldReader(InputFormat format, ColumnNames columns, std::string inputName, std::optional<char> delimiter)
    : inputName_(std::move(inputName)) {
    // TSV splits at tabs whatever delimiter was given; for CSV a delimiter left unset is passed on
    // unset.
    if (format == InputFormat::Tsv) delimiter = '\t';
    if (format == InputFormat::Ods || format == InputFormat::Xlsx) {
        table_ = std::make_unique<WorldTableReader>(WorldTableReader::WorkbookRows{}, std::move(columns), inputName_);
    } else if (format != InputFormat::Lines) {
        table_ = std::make_unique<WorldTableReader>(delimiter, std::move(columns), inputName_);
    }
}

void WorldReader::AddRow(std::uint64_t number, std::vector<std::string> cells) {
    if (!table_) throw std::logic_error("only a table takes rows of cells");
    table_->AddRow(number, std::move(cells));
}

std::vector<InputProblem> WorldReader::TakeNotes() {
    if (table_) return table_->TakeNotes();
    std::vector<InputProblem> notes;
    if (starportsReadAsNone_ > 0) {
        // With three lines read as none, the note names the first line and "2 more lines".
        const std::uint64_t others = starportsReadAsNone_ - 1;
        notes.push_back(InputProblem{
            .column = "starports",
            .reason = "starports E and X are read as no starport among A-D, as a world with no starport box ticked "
                      "(line " +
                      std::to_string(firstStarportNone_) +
                      (others == 0 ? std::string()
                                   : ", and " + std::to_string(others) + (others == 1 ? " more line" : " more lines")) +
                      ")"});
        // Reset, so a later call gives no repeat note.
        starportsReadAsNone_ = 0;
    }
    return notes;
}

const std::vector<std::string>& WorldReader::Header() const {
    // A static empty vector, so the returned reference outlives the call for a line file too.
    static const std::vector<std::string> none;
    return table_ ? table_->Header() : none;
}

void WorldReader::Feed(std::string_view bytes) {
    if (table_) return table_->Feed(bytes);
    // Each newline in the block ends a line; a line begun in an earlier block is finished from
    // partialLine_, and the bytes after the last newline wait for the next block.
    for (auto end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
        // The end of a line already refused as too long gives no row.
        if (skippingLongLine_) {
            skippingLongLine_ = false;
        } else if (partialLine_.empty()) {
            EndLine(bytes.substr(0, end));
        } else {
            partialLine_.append(bytes.substr(0, end));
            EndLine(partialLine_);
        }
        partialLine_.clear();
        bytes.remove_prefix(end + 1);
    }
    if (skippingLongLine_) return;
    partialLine_.append(bytes);
    // Checked on what is held so far, so a line is refused once it grows past kLongestLine, and
    // its later bytes up to the newline are never stored.
    if (partialLine_.size() > kLongestLine) {
        // Refused as soon as it is too long; the rest of it is passed over.
        EndLine(partialLine_);
        partialLine_.clear();
        skippingLongLine_ = true;
    }
}

void WorldReader::Finish() {
    finished_ = true;
    if (table_) return table_->Finish();
    if (!partialLine_.empty()) EndLine(partialLine_);
    partialLine_.clear();
}

void WorldReader::EndLine(std::string_view line) {
    // Every line, blank and '#' lines too, takes a number, so numbers match the file's lines.
    const std::uint64_t number = ++linesRead_;
    if (line.size() > kLongestLine) {
        rows_.push_back({number, InputProblem{.place = InputProblem::Place::Line,
                                              .number = number,
                                              .reason = "the line is longer than " + std::to_string(kLongestLine) +
                                                        " bytes, which no world needs"}});
        return;
    }
    try {
        bool starportNone = false;
        if (auto world = ParseWorldLine(line, &starportNone)) rows_.push_back({number, std::move(*world)});
        // starportNone is only set on a line that was read; the count grows each time, but only
        // the first such line's number is kept.
        if (starportNone && starportsReadAsNone_++ == 0) firstStarportNone_ = number;
    } catch (const InputError& error) {
        InputProblem problem = error.Problem();
        problem.place = InputProblem::Place::Line;
        problem.number = number;
        problem.cells = {std::string(line)};
        rows_.push_back({number, std::move(problem)});
    }
}

std::vector<InputRow> WorldReader::TakeRows() {
    std::vector<InputRow> rows;
    TakeRowsInto(rows);
    return rows;
}

void WorldReader::TakeRowsInto(std::vector<InputRow>& rows) {
    if (!table_) {
        std::move(rows_.begin(), rows_.end(), std::back_inserter(rows));
        rows_.clear();
        return;
    }
    table_->TakeRowsInto(rows);
    // Only after Finish, since before it the header row may still be on its way.
    if (finished_ && !table_->HasHeader()) {
        throw InputError(inputName_ + " holds no table: its first row should name the columns");
    }
}

std::optional<std::size_t> WorldReader::ColumnOf(ColumnRole role) const {
    return table_ ? table_->ColumnOf(role) : std::nullopt;
}

std::optional<InputRow> WorldReader::ReadCells(std::uint64_t number, std::vector<std::string> cells) const {
    if (!table_) throw std::logic_error("only a table's rows are read from cells");
    return table_->ReadCells(number, std::move(cells));
}

}  // namespace kolvane
