#pragma once

#include "batch/WorldFile.h"
#include "sheet/SheetOptions.h"

#include <QPageSize>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace kolvane {

// What "kolvane --sheet" is asked for.
struct SheetRequest {
    std::string table;
    std::optional<std::uint64_t> seed;  // a new one when none is given
    SheetOptions options;
    // The summary table's columns by name (--columns), in their order; they
    // are found in the table's header once it is read.
    std::optional<std::vector<std::string>> columns;
    QPageSize::PageSizeId paper = QPageSize::A4;
    std::string output;  // "-" for standard output
    ReadOptions read;    // a workbook's sheet, a text's encoding
};

// What the kolvane program is asked to do: the guided window, a sector
// window for each table (or an empty one), or a sheet without a window.
struct ProgramRequest {
    enum class Mode { Guided, Sector, Sheet };
    Mode mode = Mode::Guided;
    std::vector<std::string> files;
    std::optional<std::uint64_t> seed;  // the tables' seed
    SheetRequest sheet;                 // with --sheet
    // What the toolkit takes for itself ("-platform xcb", "-style fusion"),
    // the program's name first: the arguments its application is made with.
    std::vector<std::string> toolkit;
};

// Reads the kolvane program's arguments, every option declared once: the
// request, or the exit status once --help or --version was answered on
// `out`, or a mistake was told on `err` in one line in the program's own
// words (status 2). The sheet's paper is the locale's when not given.
std::variant<ProgramRequest, int> ReadProgramArguments(int argc, const char* const* argv, std::ostream& out,
                                                       std::ostream& err, QPageSize::PageSizeId localePaper);
// The same, the help as wide as the terminal standard output is.
std::variant<ProgramRequest, int> ReadProgramArguments(int argc, const char* const* argv, std::ostream& out,
                                                       std::ostream& err, QPageSize::PageSizeId localePaper,
                                                       std::size_t helpWidth);

}  // namespace kolvane
