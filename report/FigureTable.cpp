/*
 * Lays out a FigureTable as fixed-width text. Each column's width is that of its widest cell; the
 * first column is padded on the right and every other one on the left, with two spaces between
 * columns.
 */
#include "report/FigureTable.h"

#include <algorithm>

namespace kolvane {

void PadLeft(std::string& out, std::string_view text, std::size_t width) {
    // A text wider than width is written whole, with no padding and nothing cut.
    out.append(width > text.size() ? width - text.size() : 0, ' ');
    out += text;
}

void PadRight(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 0, ' ');
}

void FigureTable::WriteTo(std::string& out) const {
    // The first row sets the column count, so rows_ must not be empty and every row needs at least
    // that many cells.
    const std::size_t columns = rows_.front().size();
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows_) {
        for (std::size_t column = 0; column < columns; ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    for (const auto& row : rows_) {
        PadRight(out, row[0], widths[0]);
        for (std::size_t column = 1; column < columns; ++column) {
            out += "  ";
            PadLeft(out, row[column], widths[column]);
        }
        out += '\n';
    }
}

}  // namespace kolvane
