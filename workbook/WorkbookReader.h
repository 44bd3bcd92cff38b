#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// What a file's first bytes show it to be, as far as spreadsheets go.
enum class SpreadsheetBytes {
    None,      // text, or anything else that is no spreadsheet's file
    Zip,       // a zip archive: .ods, .xlsx, or some other kind of archive
    FlatXml,   // an XML file whose root is an OpenDocument document (.fods)
    Compound,  // an OLE compound file: an old .xls, or a password-protected workbook
};

// The first bytes of a file (a few hundred are enough) as SpreadsheetBytes.
SpreadsheetBytes SniffSpreadsheet(std::string_view start);

enum class WorkbookKind { Ods, Xlsx, FlatOds };

// Bounds on what one read may take, so a damaged or hostile file (a zip
// bomb, a huge shared-string table, a cell repeated a billion times) ends
// in a message instead of taking all memory or time.
struct WorkbookLimits {
    std::uint64_t fileBytes = std::uint64_t{1} << 30;      // the workbook file itself
    std::uint64_t partBytes = std::uint64_t{4} << 30;      // one XML part, unpacked
    std::uint64_t sharedBytes = std::uint64_t{256} << 20;  // an .xlsx's shared strings, held
    std::uint64_t cellBytes = std::uint64_t{256} << 20;    // the cells read, held, with what each costs
    std::uint64_t cellText = std::uint64_t{1} << 20;       // the text of one cell
    std::uint32_t columns = 16384;                         // columns of a row
    std::uint64_t rows = std::uint64_t{1} << 24;           // rows of a sheet
};

// A workbook's sheets, and the one read.
struct WorkbookSheets {
    WorkbookKind kind = WorkbookKind::Xlsx;
    std::vector<std::string> names;  // in the workbook's order
    std::string read;                // the name of the sheet read
};

// A row of a sheet as the spreadsheet shows it: its number (counting from
// 1, as the spreadsheet numbers it) and its cells from the first column to
// the last that holds something. Rows that hold nothing are not given.
using SheetRowSink = std::function<void(std::uint64_t number, std::vector<std::string>& cells)>;
// How far the reading has come, in bytes of the sheet's XML, of about how many.
using SheetProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Reads one sheet of a workbook (.ods, .xlsx or .fods; the whole file in
// memory) row by row: the first sheet when `sheet` is empty, else the one
// of that name. Each cell as the spreadsheet shows it: text as it is, a
// number through the cell's number format (.xlsx) or as the file says it
// is shown (.ods), a formula as its last value; the lines of a cell joined
// by line breaks. Throws WorkbookError: a file that is not a workbook, or
// one that cannot be read (what it is and what to do), a sheet it does not
// have (with the sheets it has), a limit passed.
WorkbookSheets ReadWorkbookSheet(std::string_view file, std::string_view sheet, const SheetRowSink& row,
                                 const SheetProgress& progress = {}, const WorkbookLimits& limits = {});

}  // namespace kolvane
