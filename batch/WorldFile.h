#pragma once

#include "batch/InputFile.h"
#include "batch/Progress.h"
#include "batch/TextEncoding.h"
#include "batch/WorldReader.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// How a file of worlds is to be read; what is not given follows from the
// file (its content, its name's extension, its header).
struct ReadOptions {
    std::optional<InputFormat> format;
    ColumnNames columns;
    // A table's separator: ',' or ';' (CSV), '\t' (TSV); found from the
    // header when not given.
    std::optional<char> delimiter;
    // How messages about the whole file call it; the file's own name when empty.
    std::string name;
    // The sheet of a workbook to read, by its name; the first when empty.
    std::string worksheet;
    // The encoding of a text file; when not given, its byte-order mark says,
    // and UTF-8 without one.
    std::optional<TextEncoding> encoding;
};

// A file of worlds as read, the same for every front end: every line or row
// that holds something, each its world or its problem, in the file's order;
// the columns they are shown under; and the reader, kept to read a changed
// row again as the file's rows were read.
struct WorldFile {
    std::string path;  // as given ("-" for standard input)
    InputFormat format = InputFormat::Lines;
    // A table's header; empty for a line file.
    std::vector<std::string> header;
    // The columns a row is shown under: a table's header, or for a line
    // file its world's members (name, profile, trade codes, starports).
    std::vector<std::string> columns;
    // A CSV table's separator between cells, kept when it is written again.
    char delimiter = ',';
    // A workbook's sheets in its order, and the one read; empty for a text file.
    std::vector<std::string> worksheets;
    std::string worksheet;
    // A text file's encoding, and whether it started with a UTF-8
    // byte-order mark, which a table written back keeps.
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    // A file read as UTF-8 that is not: the encoding it most likely is in.
    std::optional<TextEncoding> likelyEncoding;
    // What was read otherwise than written, about the file as a whole
    // (notes about a row are the row's).
    std::vector<InputProblem> notes;
    std::vector<InputRow> rows;
    std::shared_ptr<const WorldReader> reader;
    // What kept the rest of the file from being read (a table that is not
    // well formed, a header no world can be read under), with the rows read
    // before it kept.
    std::optional<InputProblem> stop;

    bool IsTable() const { return format != InputFormat::Lines; }
    std::size_t WorldCount() const;
    std::size_t ProblemCount() const { return rows.size() - WorldCount(); }
    bool HasProblems() const { return WorldCount() < rows.size(); }
    // "rows" of a table, "lines" of a line file, for messages.
    const char* RowWord() const { return IsTable() ? "rows" : "lines"; }
};

// Reads an open input whole, reporting progress by the bytes read of the
// file's size. What the file is comes from its content first: a workbook
// (.ods, .xlsx, .fods, whatever its name), a text in UTF-16 by its
// byte-order mark, a .txt whose first line is a tab-separated header that
// names a profile column (Excel's "Unicode Text") a TSV table; then from
// the options and the name. Two worlds of the same name get a note on the
// second row naming the first (their dice are the same). A problem that
// stops the reading is kept in `stop`; Progress answering false throws
// Cancelled.
WorldFile ReadWorldFile(InputFile& input, const ReadOptions& options, const Progress& progress = NoProgress);

// Opens a file and reads it whole, for a front end that shows nothing of a
// file that cannot be read to its end: a file that cannot be opened, or
// whose reading stopped, throws InputError.
WorldFile ReadWholeWorldFile(const std::string& path, const ReadOptions& options,
                             const Progress& progress = NoProgress);

}  // namespace kolvane
