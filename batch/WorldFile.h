#pragma once

#include "batch/InputFile.h"
#include "batch/Progress.h"
#include "batch/WorldReader.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// How a file of worlds is to be read; what is not given follows from the
// file (its name's extension, its header).
struct ReadOptions {
    std::optional<InputFormat> format;
    ColumnNames columns;
    std::optional<char> delimiter;  // a CSV table's separator
    // How messages about the whole file call it; the file's own name when empty.
    std::string name;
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
// file's size. A problem that stops the reading is kept in `stop`; Progress
// answering false throws Cancelled.
WorldFile ReadWorldFile(InputFile& input, const ReadOptions& options, const Progress& progress = NoProgress);

// Opens a file and reads it whole, for a front end that shows nothing of a
// file that cannot be read to its end: a file that cannot be opened, or
// whose reading stopped, throws InputError.
WorldFile ReadWholeWorldFile(const std::string& path, const ReadOptions& options,
                             const Progress& progress = NoProgress);

}  // namespace kolvane
