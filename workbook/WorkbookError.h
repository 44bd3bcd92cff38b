#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kolvane {

// Why a workbook cannot be read or written, so a front end can offer what
// mends it: another sheet, another file, another format.
enum class WorkbookFault {
    Broken,       // not a well-formed workbook: a damaged archive, malformed XML
    Unsupported,  // a kind of spreadsheet file that is not read (old .xls, a password)
    TooLarge,     // past a limit that keeps the memory and time of a read bounded
    NoSuchSheet,  // the sheet asked for is not in the workbook
    NotText,      // text a workbook cannot hold (not UTF-8)
};

// A workbook that cannot be read or written. The message is one sentence
// that says what the file is and what is wrong; it does not name the file,
// which the caller does.
class WorkbookError : public std::runtime_error {
public:
    WorkbookError(WorkbookFault fault, const std::string& message, std::vector<std::string> sheets = {})
        : std::runtime_error(message), fault_(fault), sheets_(std::move(sheets)) {}

    WorkbookFault Fault() const { return fault_; }
    // For NoSuchSheet: the sheets the workbook has, in its order.
    const std::vector<std::string>& Sheets() const { return sheets_; }

private:
    WorkbookFault fault_;
    std::vector<std::string> sheets_;
};

}  // namespace kolvane
