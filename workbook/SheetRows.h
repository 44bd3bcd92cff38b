#pragma once

#include "workbook/WorkbookError.h"
#include "workbook/WorkbookReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kolvane {

// Builds a sheet's rows for both readers, cell by cell, and hands on each
// that holds something, counting what is held against the limits.
class SheetRows {
public:
    SheetRows(const SheetRowSink& sink, const WorkbookLimits& limits) : sink_(sink), limits_(limits) {}

    // Starts row `number` (counting from 1).
    void StartRow(std::uint64_t number);
    // Puts a cell's text in column `column` (counting from 0) of the row.
    void SetCell(std::uint64_t column, std::string text);
    // Hands the row on `times` times over, as rows number, number + 1, ...
    void EndRow(std::uint64_t times = 1);
    std::uint64_t RowNumber() const { return number_; }

private:
    void Count(std::uint64_t bytes);

    const SheetRowSink& sink_;
    const WorkbookLimits& limits_;
    std::uint64_t number_ = 0;
    std::vector<std::string> cells_;
    std::uint64_t held_ = 0;  // bytes of the cells handed on
};

// The message for a limit passed.
[[noreturn]] void TooLarge(const std::string& what);

}  // namespace kolvane
