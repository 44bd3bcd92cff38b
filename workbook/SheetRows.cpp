/*
 * Collects one row's cells at a time and hands each row that holds text to the sink, numbered and
 * possibly repeated. StartRow sets the number and clears the cells, SetCell fills columns, and
 * EndRow hands the row on. Passing a limit on rows, columns, cell length or total bytes throws
 * TooLarge, and held_ adds up over every row handed on.
 */
#include "workbook/SheetRows.h"

namespace kolvane {

void TooLarge(const std::string& what) {
    throw WorkbookError(WorkbookFault::TooLarge, what + ", more than a table of worlds needs");
}

void SheetRows::StartRow(std::uint64_t number) {
    if (number > limits_.rows) TooLarge("its sheet has more than " + std::to_string(limits_.rows) + " rows");
    number_ = number;
    cells_.clear();
}

void SheetRows::SetCell(std::uint64_t column, std::string text) {
    if (text.empty()) return;
    if (text.size() > limits_.cellText) {
        TooLarge("its row " + std::to_string(number_) + " has a cell of more than " + std::to_string(limits_.cellText) +
                 " bytes");
    }
    if (column >= limits_.columns) {
        TooLarge("its row " + std::to_string(number_) + " has a cell beyond column " + std::to_string(limits_.columns));
    }
    // Columns may come out of order or with gaps, and gaps stay empty strings: setting column 3
    // first gives four cells.
    if (column >= cells_.size()) cells_.resize(column + 1);
    cells_[column] = std::move(text);
}

void SheetRows::Count(std::uint64_t bytes) {
    held_ += bytes;
    if (held_ > limits_.cellBytes)
        TooLarge("its cells hold more than " + std::to_string(limits_.cellBytes >> 20) + " MiB");
}

void SheetRows::EndRow(std::uint64_t times) {
    // A row with no text is not handed on, but it still moves the numbering on by times.
    if (cells_.empty()) {
        number_ += times;
        return;
    }
    std::uint64_t bytes = 0;
    // A cell costs its text and its place in the rows that hold it.
    constexpr std::uint64_t kCellCost = 64;
    for (const auto& cell : cells_) bytes += cell.size() + kCellCost;
    for (std::uint64_t copy = 0; copy < times; ++copy) {
        if (number_ > limits_.rows) TooLarge("its sheet has more than " + std::to_string(limits_.rows) + " rows");
        Count(bytes);
        // Only the last copy takes the cells by move; with times 3, two copies are made and then
        // the cells move.
        std::vector<std::string> row = copy + 1 == times ? std::move(cells_) : cells_;
        sink_(number_, row);
        ++number_;
    }
    cells_.clear();
}

}  // namespace kolvane
