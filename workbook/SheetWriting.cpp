/*
 * Holds the helpers both sheet writers share. They work out each column's width from its longest
 * shown line, check that cell text is well-formed UTF-8 without control characters, and name a
 * cell's place for messages. They also make anonymous temporary files and read them back, and turn
 * a number look into its .xlsx format code. ColumnWidths grows as cells are added and gives
 * clamped widths at the end.
 */
#include "workbook/SheetWriting.h"

#include "workbook/WorkbookError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kolvane {
namespace {

constexpr double kNarrowest = 6;
constexpr double kWidest = 60;

// Characters of UTF-8 text (continuation bytes not counted); a cell's
// longest line decides its width.
std::size_t LongestLine(std::string_view text) {
    std::size_t longest = 0;
    std::size_t line = 0;
    for (const char c : text) {
        if (c == '\n') {
            longest = std::max(longest, line);
            line = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++line;
        }
    }
    return std::max(longest, line);
}

// The length of the UTF-8 sequence starting at `at`, or 0 when it is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    // A lead byte that starts no sequence, or a sequence cut short by the end of the text, is
    // refused.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    // For a one-byte sequence at the last position, at + 1 is past the end, so text[at] is read
    // instead; second matters only for longer sequences.
    const unsigned second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (length == 2 && byte < 0xC2) return 0;
    if (length == 3 && ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0))) return 0;
    if (length == 4 && ((byte == 0xF0 && second < 0x90) || byte > 0xF4 || (byte == 0xF4 && second >= 0x90))) return 0;
    return length;
}

}  // namespace

void ColumnWidths::Add(std::size_t column, std::string_view shown) {
    if (column >= longest_.size()) longest_.resize(column + 1, 0);
    longest_[column] = std::max(longest_[column], LongestLine(shown));
}

std::vector<double> ColumnWidths::Widths() const {
    std::vector<double> widths;
    for (const std::size_t longest : longest_) {
        // Two characters of padding and then the bounds: a longest line of 2 gives 6, of 10 gives
        // 12, of 100 gives 60.
        widths.push_back(std::clamp(static_cast<double>(longest) + 2, kNarrowest, kWidest));
    }
    return widths;
}

std::string CellPlace(std::size_t row, std::size_t column) {
    // Rows and columns count from 0 here and are shown from 1: (3, 1) reads "row 4, column 2".
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

void CheckCellText(std::string_view text, const std::string& where) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            throw WorkbookError(WorkbookFault::NotText, "the cell at " + where + " is not valid UTF-8 text");
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        // Tab, newline and carriage return are the only bytes below 0x20 let through.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            throw WorkbookError(WorkbookFault::NotText,
                                "the cell at " + where + " holds a control character, which a workbook cannot hold");
        }
        // Stepping by whole sequences means a continuation byte is never taken as a lead byte.
        at += length;
    }
}

std::FILE* AnonymousFile() {
    std::FILE* file = std::tmpfile();
    if (!file) {
        throw WorkbookError(WorkbookFault::TooLarge,
                            std::string("no temporary file could be made for the sheet: ") + std::strerror(errno));
    }
    return file;
}

std::string ReadAll(std::FILE* file) {
    std::string bytes;
    // Reading starts from the beginning whatever was last written, and stops once fread returns 0.
    std::rewind(file);
    char block[1 << 16];
    for (std::size_t got = std::fread(block, 1, sizeof block, file); got > 0;
         got = std::fread(block, 1, sizeof block, file)) {
        bytes.append(block, got);
    }
    return bytes;
}

std::string NumberLook::FormatCode() const {
    if (general) return "General";
    std::string code = grouping ? "#,##0" : "0";
    // With minDecimals 1, maxDecimals 4 and grouping, the code is "#,##0.0###"; maxDecimals 0
    // leaves out the decimal point.
    if (maxDecimals > 0) code += "." + std::string(minDecimals, '0') + std::string(maxDecimals - minDecimals, '#');
    return code;
}

}  // namespace kolvane
