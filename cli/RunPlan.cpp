#include "cli/RunPlan.h"

#include "cli/CliError.h"
#include "cli/FigureStatistics.h"
#include "cli/ValueParsing.h"
#include "generator/MessageText.h"

namespace kolvane {
namespace {

OutputFormat ParseFormat(std::string_view name) {
    if (name == "report") return OutputFormat::Report;
    if (name == "json") return OutputFormat::Json;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "explain") return OutputFormat::Explain;
    throw InputError("--format " + Quoted(name) + " is not one of report, json, csv, explain");
}

void CheckCombinations(const CommandLine& line) {
    if (line.hasProfile && line.hasInput) {
        throw InputError("give either a PROFILE or --input FILE, not both");
    }
    if (!line.hasProfile && !line.hasInput) {
        throw InputError("give a world PROFILE such as 766A500, or --input FILE (see --help)");
    }
    if (line.hasInput && (line.hasCodes || line.hasStarports)) {
        throw InputError(
            "--codes and --starport describe the PROFILE on the command line; "
            "with --input each line gives its own");
    }
    if (line.hasDice && line.hasSeed) {
        throw InputError("--dice and --seed cannot be used together: --dice gives the dice, --seed draws them");
    }
    if (line.hasDice && line.hasInput) {
        throw InputError("--dice replays one world's run; it cannot be used with --input");
    }
    if (line.stats && line.hasFormat && line.format != "report") {
        throw InputError("--stats prints its own table; it cannot be combined with --format " + line.format);
    }
    if (line.hasOutput && line.output.empty()) throw InputError("--output needs a file name");
    if (line.hasInput && line.input.empty()) throw InputError("--input needs a file name, or - for standard input");
}

}  // namespace

RunPlan MakeRunPlan(const CommandLine& line) {
    CheckCombinations(line);

    RunPlan plan;
    plan.format = ParseFormat(line.format);
    plan.stats = line.stats;
    if (line.hasCount) plan.count = ParseCount(line.count);
    if (plan.stats && plan.count > FigureStatistics::kMostRuns) {
        throw InputError("--stats counts at most " + std::to_string(FigureStatistics::kMostRuns) +
                         " runs of a world; --count " + line.count + " is more");
    }
    if (line.hasSeed) plan.seed = ParseSeed(line.seed);
    if (line.hasInput) plan.inputPath = line.input;
    if (line.hasOutput) plan.outputPath = line.output;
    if (line.hasProfile) {
        plan.world = World{Required(ParseProfile(line.profile)), Required(ParseTradeCodes(line.codes)),
                           Required(ParseStarports(line.starports))};
    }
    if (line.hasDice) {
        if (plan.count != 1) {
            throw InputError("--dice replays one run, so --count must be 1, not " + std::to_string(plan.count));
        }
        plan.dice = Required(ParseDiceResults(line.dice, plan.world->codes), "--dice: ");
    }
    return plan;
}

}  // namespace kolvane
