#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kolvane {

// How a column's numbers are shown: General, or a fixed form with at least
// `minDecimals` and at most `maxDecimals` decimals and, with grouping,
// thousands separated ("#,##0.0###").
struct NumberLook {
    bool general = true;
    unsigned minDecimals = 0;
    unsigned maxDecimals = 0;
    bool grouping = false;

    // The look as an .xlsx number format code ("General", "0", "#,##0.0###").
    std::string FormatCode() const;
};

// One cell to write. Text stays text (also when it looks like a number);
// a number is written as a number with its look, `text` saying how it is
// shown (files that keep what a cell shows store it).
struct SheetCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text;
    double number = 0;
    std::size_t look = 0;  // into the writer's looks

    static SheetCell Text(std::string text) { return {Kind::Text, std::move(text), 0, 0}; }
    static SheetCell Number(double number, std::string shown, std::size_t look) {
        return {Kind::Number, std::move(shown), number, look};
    }
};

// Writes one sheet of a workbook, a row at a time, into the bytes of a
// workbook file: the header row bold and frozen, each column as wide as its
// longest cell (within bounds). The rows wait in anonymous temporary files,
// so a long table is written in little memory. Throws WorkbookError
// (NotText) for text that is not UTF-8 or that a workbook cannot hold,
// (TooLarge) past a sheet's rows or columns or a cell's length.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    virtual void Begin(const std::vector<std::string>& header, const std::vector<NumberLook>& looks) = 0;
    virtual void AddRow(const std::vector<SheetCell>& cells) = 0;
    // The whole file.
    virtual std::string Finish() = 0;
};

// .xlsx through libxlsxwriter.
std::unique_ptr<SheetWriter> MakeXlsxWriter(std::string sheetName);
// .ods: the parts written by libxml2's writer, packed by libzip.
std::unique_ptr<SheetWriter> MakeOdsWriter(std::string sheetName);

}  // namespace kolvane
