#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// Rows of figures for a reader: each column as wide as its widest cell, the
// first (the figures' keys) to the left, the numbers to the right, two
// blanks between columns.
class FigureTable {
public:
    explicit FigureTable(std::vector<std::string> heading) { rows_.push_back(std::move(heading)); }

    // A row of as many cells as the heading has.
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void WriteTo(std::string& out) const;

private:
    std::vector<std::vector<std::string>> rows_;
};

// Text padded with blanks to a width, on the left or the right.
void PadLeft(std::string& out, std::string_view text, std::size_t width);
void PadRight(std::string& out, std::string_view text, std::size_t width);

}  // namespace kolvane
