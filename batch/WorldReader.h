#pragma once

#include "batch/WorldTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// One world per line, or a table with a header row: a CSV or TSV text, or
// a sheet of a workbook (an OpenDocument spreadsheet, .ods or .fods, or an
// Office Open XML workbook, .xlsx).
enum class InputFormat { Lines, Csv, Tsv, Ods, Xlsx };

// The input format a file name suggests: .csv a CSV table, .tsv or .tab a
// TSV table, .ods and .fods an OpenDocument spreadsheet, .xlsx and .xlsm
// an Excel workbook, anything else (standard input included) one world per
// line. A file's content has the last word (see ReadWorldFile).
InputFormat InputFormatOfPath(std::string_view path);

// Reads the worlds of an input of either kind, a block of bytes at a time:
// a line file (see ParseWorldLine) or a table (see WorldTableReader). Every
// line or row that holds something comes out as its world or its problem, so
// a front end can show the good rows beside the bad ones. Blank lines,
// comment lines and empty rows hold nothing and do not come out.
class WorldReader {
public:
    static constexpr std::size_t kLongestLine = std::size_t{64} * 1024;

    // inputName is how messages about the whole input call it ("worlds.csv").
    // delimiter: a CSV table's separator, ',' or ';'; found from its header
    // when not given.
    WorldReader(InputFormat format, ColumnNames columns, std::string inputName,
                std::optional<char> delimiter = std::nullopt);

    // Reads the next bytes, and the end of the input once there are no more.
    // Throws InputError for a table that is not well formed; the rows before
    // it can still be taken.
    void Feed(std::string_view bytes);
    void Finish();
    // A workbook's row (for a reader of the Ods or Xlsx format).
    void AddRow(std::uint64_t number, std::vector<std::string> cells);

    bool IsTable() const { return table_ != nullptr; }
    // A table's separator between cells (see WorldTableReader::Delimiter).
    char Delimiter() const { return table_ ? table_->Delimiter() : ','; }
    // A table's header, once its row has been read; empty for a line file.
    const std::vector<std::string>& Header() const;
    bool HasHeader() const { return table_ && table_->HasHeader(); }

    // The lines or rows read so far and not yet taken, in input order.
    // Throws InputError for a table's header no world can be read under,
    // and, once the input is finished, for a table without a header.
    std::vector<InputRow> TakeRows();
    // The same, moved to the end of `rows`.
    void TakeRowsInto(std::vector<InputRow>& rows);
    // What was read otherwise than written, about the input as a whole, once
    // its rows are taken (see WorldTableReader::TakeNotes; a line file's
    // starports E and X).
    std::vector<InputProblem> TakeNotes();

    // For a table: the column a role's values are read from (see
    // WorldTableReader::ColumnOf); none for a line file.
    std::optional<std::size_t> ColumnOf(ColumnRole role) const;
    // For a table: a row read again from changed cells, as it would have
    // been read from the input (see WorldTableReader::ReadCells).
    std::optional<InputRow> ReadCells(std::uint64_t number, std::vector<std::string> cells) const;

private:
    void EndLine(std::string_view line);

    std::string inputName_;
    std::unique_ptr<WorldTableReader> table_;  // for a table
    std::string partialLine_;                  // of a line file, until its line break arrives
    bool skippingLongLine_ = false;            // the rest of a line too long to read
    std::uint64_t linesRead_ = 0;
    std::uint64_t starportsReadAsNone_ = 0;  // lines, of a line file
    std::uint64_t firstStarportNone_ = 0;
    std::vector<InputRow> rows_;
    bool finished_ = false;
};

}  // namespace kolvane
