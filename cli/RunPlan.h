#pragma once

#include "batch/BatchRun.h"
#include "batch/InputWorld.h"
#include "batch/TextEncoding.h"
#include "batch/WorldReader.h"
#include "generator/Dice.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kolvane {

enum class OutputFormat { Report, Json, Csv, Tsv, Xlsx, Ods, Explain };

// The command line as typed: every value still text, each option's absent
// when it was not given at all.
struct CommandLine {
    std::optional<std::string> profile, name, codes, starports, dice, seed, count, input, inputFormat, delimiter,
        output, format, worksheet, encoding, distribution;
    ColumnNames columns;  // empty names for options not given
    bool stats = false;
    bool exact = false;
    bool keepGoing = false;
    bool decimalPoint = false;
};

// What to do, every value checked.
struct RunPlan {
    std::optional<InputWorld> world;       // the PROFILE with --name, --codes and --starport
    std::optional<std::string> inputPath;  // "-" for standard input
    InputFormat inputFormat = InputFormat::Lines;
    // Whether --input-format or --delimiter said how to read the input, not
    // only its name (which a file's content may overrule).
    bool inputFormatGiven = false;
    std::optional<char> delimiter;  // a CSV table's separator, when given
    // The separator --delimiter gave, which CSV output keeps (a tab too).
    std::optional<char> outputDelimiter;
    ColumnNames columns;
    std::string worksheet;                  // a workbook's sheet; the first when empty
    std::optional<TextEncoding> encoding;   // of a text input, when given
    bool decimalPoint = false;              // semicolon CSV with full stops
    std::optional<std::string> outputPath;  // none for standard output
    OutputFormat format = OutputFormat::Report;
    std::uint64_t count = 1;
    std::optional<std::uint64_t> seed;
    std::optional<DiceResults> dice;
    bool stats = false;
    // Count every outcome of each world's dice instead of sampling runs.
    bool exact = false;
    // The field whose whole distribution to write, by its place in kRecordFields.
    std::optional<std::size_t> distribution;
    // Roll the good lines and rows even when others cannot be read.
    bool keepGoing = false;

    // Whether the plan counts outcomes rather than rolling dice.
    bool Counts() const { return exact || distribution.has_value(); }
    // More than one world or run: reports name their worlds, a terminal shows progress.
    bool IsBatch() const { return inputPath.has_value() || count > 1; }
    DiceChoice Dice() const { return {seed, dice}; }
};

// Checks the values and how the options combine. Throws InputError.
RunPlan MakeRunPlan(const CommandLine& line);

}  // namespace kolvane
