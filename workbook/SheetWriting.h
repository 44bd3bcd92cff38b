#pragma once

#include "workbook/SheetWriter.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// What both writers check of a sheet and track of its columns.
class ColumnWidths {
public:
    void Add(std::size_t column, std::string_view shown);
    // Each column's width in characters, within bounds a reader can use.
    std::vector<double> Widths() const;

private:
    std::vector<std::size_t> longest_;
};

// Refuses text that is not UTF-8, or that holds a control character that
// XML cannot hold; `where` names the cell ("row 4, column 2").
void CheckCellText(std::string_view text, const std::string& where);
std::string CellPlace(std::size_t row, std::size_t column);

// An anonymous temporary file: gone when closed, whatever ends the program.
std::FILE* AnonymousFile();
// A whole stream's bytes, from its start.
std::string ReadAll(std::FILE* file);

}  // namespace kolvane
