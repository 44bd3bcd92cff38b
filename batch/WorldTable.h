#pragma once

#include "batch/InputProblem.h"
#include "batch/InputWorld.h"

#include "batch/TableSplitter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kolvane {

// Which header names mark the columns a table's worlds are read from. An
// empty name means the usual ones, matched without regard to case: "name" or
// "world"; "profile"; "trade codes", "tradecodes" or "codes"; "starports" or
// "starport". Only the profile column must be there.
struct ColumnNames {
    std::string name;
    std::string profile;
    std::string codes;
    std::string starports;
};

// The separators a CSV table's cells may be split at, in the order they
// win when the header would split at several.
inline constexpr std::array<char, 3> kTableSeparators = {',', ';', '\t'};
// How a user calls a separator: "comma", "semicolon", "tab".
std::string_view SeparatorName(char separator);

// One line or row of the input that holds something: its world, or the
// problem that keeps it from being one.
struct InputRow {
    std::uint64_t number = 0;  // the line or row, counting from 1
    std::variant<InputWorld, InputProblem> content;
    // What was read otherwise than it was written, worth telling the user
    // (a profile a spreadsheet had made a number of, read back).
    std::vector<InputProblem> notes{};

    const InputWorld* World() const { return std::get_if<InputWorld>(&content); }
    const InputProblem* Problem() const { return std::get_if<InputProblem>(&content); }
};

// Reads worlds from a CSV (RFC 4180) or TSV table whose first row names the
// columns, a block of bytes at a time, so a table of any length is read in
// little memory. Rows are numbered as a spreadsheet shows them: the header's
// row counts, and so does every blank row. A CSV table's cells are separated
// by commas or semicolons (as spreadsheets write CSV where the decimal
// separator is a comma): unless told, the separator is the one that finds
// the profile column in the header. A TSV table has no quoting: each line is
// a row, each tab ends a cell, and a quote is a character like any other.
//
// Every cell is kept as it was read, so the referee's other columns can be
// carried through to the output; the blanks around a value are ignored when
// it is read. A row whose cells are all empty holds no world.
class WorldTableReader {
public:
    // delimiter: '\t' for TSV, ',' or ';' for CSV, nothing to find it out.
    // inputName is how messages about the whole input call it ("worlds.csv").
    WorldTableReader(std::optional<char> delimiter, ColumnNames columns, std::string inputName);
    // For a workbook's sheet, whose rows come as cells.
    struct WorkbookRows {};
    WorldTableReader(WorkbookRows, ColumnNames columns, std::string inputName);
    ~WorldTableReader();
    WorldTableReader(const WorldTableReader&) = delete;
    WorldTableReader& operator=(const WorldTableReader&) = delete;

    // Reads the next bytes of the table, and the end of the table once the
    // input has no more. Throws InputError, naming the row, for a table that
    // is not well formed (a stray quote, a quoted cell never closed); the
    // rows before it can still be taken.
    void Feed(std::string_view bytes);
    void Finish();
    // A workbook's row: its number as the spreadsheet shows it, its cells.
    void AddRow(std::uint64_t number, std::vector<std::string> cells);

    // The header, once its row has been read.
    const std::vector<std::string>& Header() const { return header_; }
    bool HasHeader() const { return headerRead_; }
    // The separator between cells: as given or found; a comma until found.
    char Delimiter() const { return delimiter_.value_or(','); }
    // The rows read so far and not yet taken, in table order: each row's
    // world, or its problem (row, column, value, reason, the world's name).
    // Throws InputError for a header no world can be read under.
    std::vector<InputRow> TakeRows();
    // The same, moved to the end of `taken`.
    void TakeRowsInto(std::vector<InputRow>& taken);
    // What was read otherwise than written, about the table as a whole
    // (economy columns left out, starports E and X), once its rows are taken.
    std::vector<InputProblem> TakeNotes();

    // The column a role's values are read from, once the header has been
    // read; none when the table has no such column.
    std::optional<std::size_t> ColumnOf(ColumnRole role) const;
    // A row read from its cells as TakeRows reads the table's rows, for a
    // front end that lets the referee change a cell: its world, or its
    // problem; nothing for a row whose cells are all empty. Needs the header.
    std::optional<InputRow> ReadCells(std::uint64_t number, std::vector<std::string> cells) const;

private:
    void FindDelimiter(bool atEnd);
    void ReadHeader(std::vector<std::string> cells);
    // Reads a row's world into `input`; false for a row that holds nothing.
    // starportNone tells whether its starports held E or X.
    bool ReadRow(std::vector<std::string>& cells, std::vector<InputProblem>& notes, InputWorld& input,
                 bool& starportNone) const;
    // Reads a row into `row`, as its world or its problem; false for a row
    // that holds nothing.
    bool ReadCellsInto(std::uint64_t number, std::vector<std::string> cells, InputRow& row, bool& starportNone) const;
    ProfileValues ReadProfile(std::string_view cell, std::vector<InputProblem>& notes) const;
    // The row's name, where it has a good one, to tell which world a problem is about.
    std::string UsableName(const std::vector<std::string>& cells) const;

    std::optional<char> delimiter_;
    std::string undecided_;                  // of a CSV table, until its separator is found
    std::optional<TableSplitter> splitter_;  // once the separator is known
    ColumnNames names_;
    std::string inputName_;
    std::vector<std::string> header_;
    bool headerRead_ = false;
    std::optional<std::size_t> nameColumn_, profileColumn_, codesColumn_, starportsColumn_;
    bool workbook_ = false;
    std::vector<TableSplitter::Row> given_;  // a workbook's rows, not yet read
    bool economyCells_ = false;              // the rows end in an economy written earlier
    std::vector<InputProblem> notes_;
    std::uint64_t starportsReadAsNone_ = 0;
    std::uint64_t firstStarportNone_ = 0;
    std::string firstStarportValue_;
};

}  // namespace kolvane
