#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvane {

// Splits a table's bytes into rows of cells, a block at a time, numbering the
// rows as a spreadsheet shows them: every line break outside a quoted cell
// ends a row (a CR LF one row, not two), and a blank row counts though it
// holds nothing.
//
// A CSV table is read after RFC 4180 and strictly: a cell is quoted whole or
// not at all, a quote inside a quoted cell is doubled, and nothing but the
// separator or a line break follows a closing quote. Nothing is trimmed, so
// the cells come out as they went in.
//
// A TSV table is read as spreadsheet programs read it: a cell that starts
// with a quote is a quoted cell, which may hold tabs and line breaks and
// doubles its quotes, and ends at a closing quote followed by a tab or the
// end of the row; a quote anywhere else is a character like any other. A
// cell that starts with a quote but is not such a cell (no closing quote,
// text after it, or a quote alone, as a ditto mark is) is read as it is
// written, quote and all.
class TableSplitter {
public:
    struct Row {
        std::uint64_t number;  // counting from 1
        std::vector<std::string> cells;
    };

    // quoted: CSV's quoting rules (false for a TSV table).
    TableSplitter(char delimiter, bool quoted);

    // Splits the next bytes, and the end of the table once there are no
    // more. Throws InputError, naming the row, for a CSV table whose quoting
    // is broken; the rows before it can still be taken.
    void Feed(std::string_view bytes);
    void Finish();

    // The rows ended so far and not yet taken (blank ones left out).
    std::vector<Row> TakeRows() { return std::exchange(rows_, {}); }

    // The most text a cell and a row may hold. A table past them (a file
    // with no line break, an endless input, a cell pasted by mistake) stops
    // with a problem naming its row, so reading it never takes memory
    // without bound.
    static constexpr std::size_t kLongestCell = std::size_t{1} << 20;
    static constexpr std::size_t kLongestRow = std::size_t{4} << 20;

private:
    // AfterQuotedCell: a quoted cell made whole from one block has ended at
    // its closing quote; QuoteInQuoted: a quote in a quoted cell read a piece
    // at a time, which a second quote doubles or which closes the cell.
    enum class State { CellStart, Plain, Quoted, QuoteInQuoted, AfterQuotedCell };

    // The longest quoted TSV cell: one longer is taken as written.
    static constexpr std::size_t kLongestQuotedTsvCell = std::size_t{1} << 20;

    std::size_t PlainCell(std::string_view bytes, std::size_t at);
    // A quote that opened a TSV cell did not make it a quoted cell: its bytes are read again as written.
    void TakeQuotedTsvCellAsWritten();
    std::size_t WholeQuotedCell(std::string_view bytes, std::size_t at);
    std::size_t QuotedCell(std::string_view bytes, std::size_t at);
    bool IsLineBreak(char c) const;
    void EndCell();
    // Says when the cell being read or its row has grown past its limit.
    void CheckSize() const;
    void LineBreak(char terminator);
    void EndRow();
    [[noreturn]] void TextAfterClosingQuote() const;
    [[noreturn]] void Broken(std::string reason) const;

    char delimiter_;
    bool quoted_;
    // Which bytes end a plain cell: the separator, a line break, a quote.
    std::array<bool, 256> ends_{};
    State state_ = State::CellStart;
    std::string cell_;
    std::vector<std::string> cells_;  // of the row being read
    std::size_t rowBytes_ = 0;        // in the row's ended cells
    bool rowStarted_ = false;         // the row being read has a cell, if an empty one
    bool lastEndWasReturn_ = false;   // so the LF of a CR LF ends no second row
    std::uint64_t rowsEnded_ = 0;
    std::string raw_;            // of a quoted TSV cell, its bytes as written
    bool quoteIsPlain_ = false;  // the next TSV cell starts with a quote that is a character
    std::vector<Row> rows_;
};

}  // namespace kolvane
