#pragma once

#include "generator/Dice.h"
#include "generator/World.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kolvane {

enum class OutputFormat { Report, Json, Csv, Explain };

// The command line as typed: every value still text, with a flag for each
// option that was given at all.
struct CommandLine {
    std::string profile, codes, starports, dice, seed, count, input, output;
    std::string format = "report";
    bool stats = false;
    bool hasProfile = false, hasCodes = false, hasStarports = false, hasDice = false, hasSeed = false, hasCount = false,
         hasInput = false, hasOutput = false, hasFormat = false;
};

// What to do, every value checked.
struct RunPlan {
    std::optional<World> world;            // the PROFILE with --codes and --starport
    std::optional<std::string> inputPath;  // "-" for standard input
    std::optional<std::string> outputPath;
    OutputFormat format = OutputFormat::Report;
    std::uint64_t count = 1;
    std::optional<std::uint64_t> seed;
    std::optional<DiceResults> dice;
    bool stats = false;
};

// Checks the values and how the options combine. Throws InputError.
RunPlan MakeRunPlan(const CommandLine& line);

}  // namespace kolvane
