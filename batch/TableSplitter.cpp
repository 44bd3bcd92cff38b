#include "batch/TableSplitter.h"

#include "batch/InputProblem.h"

#include <string>
#include <utility>

namespace kolvane {

TableSplitter::TableSplitter(char delimiter, bool quoted) : delimiter_(delimiter), quoted_(quoted) {
    ends_[static_cast<unsigned char>(delimiter)] = true;
    ends_['\n'] = true;
    // A TSV row is a line: a CR before its LF is no part of its last cell,
    // and one anywhere else is a character like any other.
    if (quoted_) {
        ends_['\r'] = true;
        ends_['"'] = true;
    }
}

bool TableSplitter::IsLineBreak(char c) const {
    return c == '\n' || (quoted_ && c == '\r');
}

void TableSplitter::Feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const char c = bytes[at];
        switch (state_) {
            case State::CellStart:
                if (quoted_ && c == '"') {
                    rowStarted_ = true;
                    at = WholeQuotedCell(bytes, at);
                } else if (c == '"' && !quoteIsPlain_) {
                    rowStarted_ = true;
                    raw_.assign(1, c);
                    state_ = State::Quoted;
                    ++at;
                } else if (c == delimiter_) {
                    rowStarted_ = true;
                    EndCell();
                    ++at;
                } else if (IsLineBreak(c)) {
                    if (rowStarted_) EndCell();  // after a last separator, an empty cell
                    LineBreak(c);
                    ++at;
                } else {
                    state_ = State::Plain;
                    rowStarted_ = true;
                    at = PlainCell(bytes, at);
                }
                break;
            case State::Plain:
                at = PlainCell(bytes, at);
                break;
            case State::Quoted:
                // A quote alone in a TSV cell (a ditto mark, say) opens nothing.
                if (!quoted_ && raw_.size() == 1 && (c == delimiter_ || c == '\r' || c == '\n')) {
                    TakeQuotedTsvCellAsWritten();
                    continue;
                }
                at = QuotedCell(bytes, at);
                break;
            case State::AfterQuotedCell:
                // In TSV only the CR of a CR LF comes here: a tab after it is a lone CR.
                if (c == delimiter_ && quoted_) {
                    state_ = State::CellStart;
                } else if (IsLineBreak(c)) {
                    state_ = State::CellStart;
                    LineBreak(c);
                } else {
                    TextAfterClosingQuote();
                }
                ++at;
                break;
            case State::QuoteInQuoted:
                if (c == '"') {  // a doubled quote stands for one
                    cell_ += '"';
                    if (!quoted_) raw_ += c;
                    state_ = State::Quoted;
                } else if (!quoted_ && c == '\r') {
                    // The CR of a CR LF after a quoted TSV cell.
                    EndCell();
                    state_ = State::AfterQuotedCell;
                } else if (!quoted_ && c != delimiter_ && c != '\n') {
                    TakeQuotedTsvCellAsWritten();
                    continue;  // the byte is read again, as written
                } else if (c == delimiter_) {
                    EndCell();
                } else if (IsLineBreak(c)) {
                    EndCell();
                    LineBreak(c);
                } else {
                    TextAfterClosingQuote();
                }
                ++at;
                break;
        }
    }
}

// The bytes of a plain cell up to the next one that ends it, in one step.
std::size_t TableSplitter::PlainCell(std::string_view bytes, std::size_t at) {
    const std::size_t start = at;
    while (at < bytes.size() && !ends_[static_cast<unsigned char>(bytes[at])]) ++at;
    if (at == bytes.size()) {  // the cell goes on in the next block
        cell_.append(bytes.data() + start, at - start);
        CheckSize();
        return at;
    }
    const char c = bytes[at];
    if (c == '"') {
        Broken(
            "a stray quote inside a cell; a cell that holds a quote must be quoted whole, with its quotes doubled "
            "(\"say \"\"hi\"\"\")");
    }
    // A cell whole in this block is made straight from its bytes.
    if (cell_.empty()) {
        cells_.emplace_back(bytes.data() + start, at - start);
        rowBytes_ += at - start;
        CheckSize();
        state_ = State::CellStart;
    } else {
        cell_.append(bytes.data() + start, at - start);
        EndCell();
    }
    if (c != delimiter_) LineBreak(c);
    return at + 1;
}

// A quoted cell from its opening quote at `at`: when its closing quote is
// in this block with no quote doubled before it, the cell is made straight
// from the bytes between; otherwise it is read a piece at a time.
std::size_t TableSplitter::WholeQuotedCell(std::string_view bytes, std::size_t at) {
    const std::size_t start = at + 1;
    const std::size_t quote = bytes.find('"', start);
    const bool whole = quote != std::string_view::npos && quote + 1 < bytes.size() && bytes[quote + 1] != '"';
    if (!whole) {
        state_ = State::Quoted;
        return start;
    }
    cells_.emplace_back(bytes.data() + start, quote - start);
    rowBytes_ += quote - start;
    CheckSize();
    // What follows the closing quote is read as after any quoted cell.
    state_ = State::AfterQuotedCell;
    return quote + 1;
}

// The bytes of a quoted cell up to its next quote, in one step.
std::size_t TableSplitter::QuotedCell(std::string_view bytes, std::size_t at) {
    const std::size_t quote = bytes.find('"', at);
    const std::size_t end = quote == std::string_view::npos ? bytes.size() : quote;
    cell_.append(bytes.data() + at, end - at);
    CheckSize();
    if (!quoted_) {
        raw_.append(bytes.data() + at, end - at + (quote == std::string_view::npos ? 0 : 1));
        if (raw_.size() > kLongestQuotedTsvCell) {
            TakeQuotedTsvCellAsWritten();
            return quote == std::string_view::npos ? end : quote + 1;
        }
    }
    if (quote == std::string_view::npos) return end;
    state_ = State::QuoteInQuoted;
    return quote + 1;
}

void TableSplitter::TakeQuotedTsvCellAsWritten() {
    const std::string raw = std::exchange(raw_, {});
    cell_.clear();
    state_ = State::CellStart;
    // Every quote of these bytes is a character: read again, they could
    // otherwise open cells within cells without end.
    quoteIsPlain_ = true;
    Feed(raw);
    quoteIsPlain_ = false;
}

void TableSplitter::EndCell() {
    CheckSize();
    rowBytes_ += cell_.size();
    cells_.push_back(std::move(cell_));
    cell_.clear();
    state_ = State::CellStart;
}

void TableSplitter::CheckSize() const {
    if (cell_.size() > kLongestCell) {
        Broken("a cell holds more than " + std::to_string(kLongestCell >> 20) +
               " MiB of text, more than a table's cell may; a line break may be missing");
    }
    if (rowBytes_ + cell_.size() > kLongestRow) {
        Broken("the row holds more than " + std::to_string(kLongestRow >> 20) +
               " MiB of text, more than a table's row may; a line break may be missing");
    }
}

void TableSplitter::LineBreak(char terminator) {
    const bool completesReturn = terminator == '\n' && lastEndWasReturn_ && !rowStarted_;
    lastEndWasReturn_ = terminator == '\r';
    if (completesReturn) return;
    EndRow();
}

void TableSplitter::EndRow() {
    ++rowsEnded_;
    if (!quoted_ && !cells_.empty() && cells_.back().ends_with('\r')) cells_.back().pop_back();
    if (rowStarted_) {
        const std::size_t width = cells_.size();
        rows_.push_back({rowsEnded_, std::move(cells_)});
        // The next row most likely has as many cells.
        cells_ = {};
        cells_.reserve(width);
    }
    rowStarted_ = false;
    rowBytes_ = 0;
}

void TableSplitter::Finish() {
    if (!quoted_ && state_ == State::Quoted) TakeQuotedTsvCellAsWritten();
    switch (state_) {
        case State::Quoted:
            Broken(
                "a quoted cell is never closed: the quote that opens it has no closing quote before the end of the "
                "table");
        case State::Plain:
        case State::QuoteInQuoted:
            EndCell();
            break;
        case State::AfterQuotedCell:  // the cell is already among the row's
            break;
        case State::CellStart:
            if (rowStarted_) EndCell();  // after a last separator, an empty cell
            break;
    }
    if (rowStarted_) EndRow();
}

void TableSplitter::TextAfterClosingQuote() const {
    Broken(
        std::string("text after the closing quote of a quoted cell; a quoted cell ends with its quote, followed by '") +
        delimiter_ + "' or the end of the row");
}

void TableSplitter::Broken(std::string reason) const {
    throw InputError(
        InputProblem{.place = InputProblem::Place::Row, .number = rowsEnded_ + 1, .reason = std::move(reason)});
}

}  // namespace kolvane
