/*
 * Writes one table as a single-sheet .xlsx through libxlsxwriter and returns the file's bytes.
 * Calls must come in order: Begin writes a bold header row, freezes it and makes one number format
 * for each NumberLook; AddRow writes each further row, numbers with their look's format and text
 * with the text format; Finish sets the column widths gathered along the way, closes the workbook
 * and reads the file back. The workbook is written to an unnamed temporary file, because the
 * library opens its output by name. If Finish is never reached, the destructor still closes the
 * workbook.
 */
#include "workbook/SheetWriter.h"
#include "workbook/SheetWriting.h"
#include "workbook/WorkbookError.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kolvane {
namespace {

// The most an .xlsx sheet holds.
constexpr std::size_t kMostRows = 1048576;
// Row and column limits of the format. Rows are counted with the header included.
constexpr std::size_t kMostColumns = 16384;

// Where libxlsxwriter writes the file, which it opens by name: a file with
// no name in the folder of temporary files, reached through its descriptor,
// so nothing is left behind whatever ends the program.
class UnnamedFile {
public:
    // An empty TMPDIR counts as unset, and /tmp is used.
    UnnamedFile() {
        const char* folder = std::getenv("TMPDIR");
        // O_TMPFILE opens the folder and makes a file there that has no name. It is gone once its
        // descriptor is closed.
        fd_ = ::open(folder && *folder ? folder : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            // A file system without unnamed files: a named one, gone once read.
            named_ = std::string(folder && *folder ? folder : "/tmp") + "/kolvane-XXXXXX";
            // mkstemp fills in the X's of named_ in place, so named_ then holds the real path that
            // the destructor unlinks.
            fd_ = ::mkstemp(named_.data());
            if (fd_ < 0) {
                throw WorkbookError(
                    WorkbookFault::TooLarge,
                    std::string("no temporary file could be made for the workbook: ") + std::strerror(errno));
            }
        }
    }
    // Only the named file needs unlinking; the unnamed one disappears when its descriptor is
    // closed.
    ~UnnamedFile() {
        ::close(fd_);
        if (!named_.empty()) ::unlink(named_.c_str());
    }
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    // An unnamed file is reached by name through the process's /proc entry for its descriptor.
    std::string Path() const { return named_.empty() ? "/proc/self/fd/" + std::to_string(fd_) : named_; }
    // Rewinds first, because the library's writing leaves the file offset anywhere, then reads in
    // 64 KiB blocks until read returns 0 or fails.
    std::string Bytes() const {
        std::string bytes;
        char block[1 << 16];
        ::lseek(fd_, 0, SEEK_SET);
        for (ssize_t got = ::read(fd_, block, sizeof block); got > 0; got = ::read(fd_, block, sizeof block)) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        return bytes;
    }

private:
    int fd_ = -1;
    std::string named_;
};

// Every library error is reported as a TooLarge fault, and `where` names the cell or stage. An
// over-long string gets its own message.
void Check(lxw_error error, const std::string& where) {
    if (error == LXW_NO_ERROR) return;
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        throw WorkbookError(WorkbookFault::TooLarge,
                            "the cell at " + where + " holds more than the 32,767 characters an .xlsx cell holds");
    }
    throw WorkbookError(WorkbookFault::TooLarge,
                        "the workbook could not be written at " + where + " (" + lxw_strerror(error) + ")");
}

class XlsxWriter final : public SheetWriter {
public:
    // The order matters: file_ is declared, and so built, before path_ and book_, so the path
    // exists when the library is given it.
    explicit XlsxWriter(std::string sheetName) : sheetName_(std::move(sheetName)) {
        lxw_workbook_options options{};
        // Each row goes to a temporary file as it is written.
        options.constant_memory = LXW_TRUE;
        // path_ is kept for as long as book_ exists, since the library is handed its c_str.
        path_ = file_.Path();
        book_ = workbook_new_opt(path_.c_str(), &options);
        if (!book_) throw WorkbookError(WorkbookFault::TooLarge, "the workbook could not be started");
        sheet_ = workbook_add_worksheet(book_, sheetName_.c_str());
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        text_ = workbook_add_format(book_);
        // Cells of text keep to text when edited, so a profile typed anew is no number.
        format_set_num_format(text_, "@");
    }
    // This closes a workbook whose Finish did not run, for example after a throw.
    ~XlsxWriter() override {
        if (book_) workbook_close(book_);
    }

    // The formats in looks_ keep the same indices as `looks`, and each cell's look field indexes
    // them; at() throws on an index out of range.
    void Begin(const std::vector<std::string>& header, const std::vector<NumberLook>& looks) override {
        if (header.size() > kMostColumns) {
            throw WorkbookError(WorkbookFault::TooLarge, "the table has " + std::to_string(header.size()) +
                                                             " columns; an .xlsx sheet holds at most 16,384");
        }
        for (const NumberLook& look : looks) {
            lxw_format* format = workbook_add_format(book_);
            format_set_num_format(format, look.FormatCode().c_str());
            looks_.push_back(format);
        }
        for (std::size_t column = 0; column < header.size(); ++column) {
            CheckCellText(header[column], CellPlace(0, column));
            widths_.Add(column, header[column]);
            Check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(column), header[column].c_str(), bold_),
                  CellPlace(0, column));
        }
        // Freezes row 0, the header, so it stays in view while scrolling.
        worksheet_freeze_panes(sheet_, 1, 0);
        row_ = 1;
    }

    void AddRow(const std::vector<SheetCell>& cells) override {
        // row_ counts the header, so at most 1,048,575 data rows fit: with row_ at 1,048,576, the
        // next row throws.
        if (row_ >= kMostRows) {
            throw WorkbookError(WorkbookFault::TooLarge,
                                "the table has more rows than the 1,048,576 an .xlsx sheet holds");
        }
        if (cells.size() > kMostColumns) {
            throw WorkbookError(WorkbookFault::TooLarge,
                                CellPlace(row_, kMostColumns) + " is past the 16,384 columns an .xlsx sheet holds");
        }
        const auto row = static_cast<lxw_row_t>(row_);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const SheetCell& cell = cells[column];
            const auto col = static_cast<lxw_col_t>(column);
            // Empty cells, and text cells whose text is empty, are not written, so the sheet keeps
            // them blank.
            if (cell.kind == SheetCell::Kind::Empty) continue;
            widths_.Add(column, cell.text);
            // Widths are measured from cell.text for numbers too, so a column fits the number as
            // it is shown.
            if (cell.kind == SheetCell::Kind::Number) {
                Check(worksheet_write_number(sheet_, row, col, cell.number, looks_.at(cell.look)),
                      CellPlace(row_, column));
            } else if (!cell.text.empty()) {
                CheckCellText(cell.text, CellPlace(row_, column));
                Check(worksheet_write_string(sheet_, row, col, cell.text.c_str(), text_), CellPlace(row_, column));
            }
        }
        ++row_;
    }

    // This must be the last call. It returns the finished file's bytes, and book_ is closed, so
    // further calls cannot write.
    std::string Finish() override {
        const std::vector<double> widths = widths_.Widths();
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const auto col = static_cast<lxw_col_t>(column);
            worksheet_set_column(sheet_, col, col, widths[column], nullptr);
        }
        const lxw_error error = workbook_close(book_);
        // book_ is cleared before Check can throw, so the destructor does not close the workbook a
        // second time.
        book_ = nullptr;
        Check(error, "its end");
        return file_.Bytes();
    }

private:
    UnnamedFile file_;
    std::string path_;
    std::string sheetName_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* text_ = nullptr;
    std::vector<lxw_format*> looks_;
    ColumnWidths widths_;
    std::size_t row_ = 0;
};

}  // namespace

// Returns a writer whose one sheet has the given name, ready for Begin.
std::unique_ptr<SheetWriter> MakeXlsxWriter(std::string sheetName) {
    return std::make_unique<XlsxWriter>(std::move(sheetName));
}

}  // namespace kolvane
