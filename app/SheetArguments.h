#pragma once

#include "batch/WorldFile.h"
#include "sheet/SheetOptions.h"

#include <QPageSize>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kolvane {

// What "kolvane --sheet" is asked for.
struct SheetRequest {
    std::string table;
    std::optional<std::uint64_t> seed;  // a new one when none is given
    SheetOptions options;
    QPageSize::PageSizeId paper = QPageSize::A4;
    std::string output;  // "-" for standard output
    ReadOptions read;    // a workbook's sheet, a text's encoding
};

// A mistake in the arguments, in the tool's words, for one line on stderr.
struct ArgumentError {
    std::string message;
};

// Whether the arguments ask for a sheet at all: "--sheet" is among them.
bool AsksForSheet(int argc, char** argv);

// Reads "--sheet TABLE [--seed N] [--handout] [--explain] [--histograms]
// [--chart] [--paper a4|letter] [--worksheet NAME] [--encoding NAME]
// --output FILE" (each value also as --option=VALUE); the paper is the
// locale's when not given.
std::variant<SheetRequest, ArgumentError> ReadSheetArguments(int argc, char** argv, QPageSize::PageSizeId localePaper);

}  // namespace kolvane
