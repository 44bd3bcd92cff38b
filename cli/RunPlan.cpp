/*
 * Turns the command line's raw text options into a checked RunPlan. MakeRunPlan first runs
 * CheckCombinations, which with CheckCounting rejects options that make no sense together. It then
 * parses each value, so later steps can rely on exactly one of a PROFILE or --input being present.
 * Every problem is thrown as an InputError whose message names the options involved.
 */
#include "cli/RunPlan.h"

#include "batch/FigureStatistics.h"
#include "batch/WorldLine.h"
#include "cli/CliError.h"
#include "cli/ValueParsing.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"

namespace kolvane {
namespace {

// Names must match exactly, including case; anything else throws with the full list of choices.
OutputFormat ParseFormat(std::string_view name) {
    if (name == "report") return OutputFormat::Report;
    if (name == "json") return OutputFormat::Json;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "tsv") return OutputFormat::Tsv;
    if (name == "xlsx") return OutputFormat::Xlsx;
    if (name == "ods") return OutputFormat::Ods;
    if (name == "explain") return OutputFormat::Explain;
    throw InputError("--format " + Quoted(name) + " is not one of report, json, csv, tsv, xlsx, ods, explain");
}

InputFormat ParseInputFormat(std::string_view name) {
    if (name == "lines") return InputFormat::Lines;
    if (name == "csv") return InputFormat::Csv;
    if (name == "tsv") return InputFormat::Tsv;
    if (name == "ods") return InputFormat::Ods;
    if (name == "xlsx") return InputFormat::Xlsx;
    throw InputError("--input-format " + Quoted(name) + " is not one of lines, csv, tsv, ods, xlsx");
}

// ",", ";" or a tab ("tab", or the character itself).
char ParseDelimiter(std::string_view text) {
    // Both accepted separators are one character, so the text's first character is the separator.
    if (text == "," || text == ";") return text.front();
    if (text == "tab" || text == "\t") return '\t';
    throw InputError("--delimiter " + Quoted(text) + " is not one of , ; tab");
}

// True when any --*-column option named a column; ColumnNames leaves the unnamed ones empty.
bool GivesColumns(const ColumnNames& columns) {
    return !columns.name.empty() || !columns.profile.empty() || !columns.codes.empty() || !columns.starports.empty();
}

// --exact and --distribution count every outcome of the dice: the options
// that say how dice are rolled have nothing to do there.
void CheckCounting(const CommandLine& line) {
    if (!line.exact && !line.distribution) return;
    const std::string counting = line.distribution ? "--distribution" : "--exact";
    // This is checked first so that --distribution with --exact or --stats gets this message
    // rather than a later one.
    if (line.distribution && (line.exact || line.stats)) {
        throw InputError(
            "--distribution writes one figure's whole distribution; --exact and --stats sum up every "
            "figure. Give one of them");
    }
    if (line.count) {
        throw InputError(counting + " counts every outcome of the dice; --count sets how many runs are rolled");
    }
    // --seed or --dice only picks particular dice, which counting every outcome makes pointless;
    // the message names whichever was given.
    if (line.seed || line.dice) {
        throw InputError(counting + " counts every outcome of the dice; " + (line.seed ? "--seed" : "--dice") +
                         " chooses them for a run");
    }
    if (line.format == "explain") {
        throw InputError(counting + " counts every outcome of the dice; --format explain follows a single run");
    }
    // Only an explicit --format report is caught; with no --format, a distribution defaults to
    // CSV.
    if (line.distribution && line.format == "report") {
        throw InputError("--distribution writes CSV or JSON: give --format csv (the default for it) or json");
    }
    if (line.format == "xlsx" || line.format == "ods") {
        throw InputError(counting + " writes its figures as a report, json, csv or tsv, not as --format " +
                         *line.format);
    }
}

// The field a --distribution names: a numeric field's key or the balance's.
std::size_t ParseDistributionField(std::string_view key) {
    std::string known;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        const RecordField& field = kRecordFields[i];
        // Only numeric and label fields qualify; the loop builds the error's list of these keys,
        // in record order, as it goes.
        if (!field.IsNumber() && field.kind != FieldKind::Label) continue;
        if (field.key == key) return i;
        known += (known.empty() ? "" : ", ") + std::string(field.key);
    }
    throw InputError("--distribution " + Quoted(key) + " is not a figure; give one of " + known);
}

void CheckCombinations(const CommandLine& line) {
    // After these two checks exactly one of PROFILE and --input is present, which MakeRunPlan
    // relies on.
    if (line.profile && line.input) {
        throw InputError("give either a PROFILE or --input FILE, not both");
    }
    if (!line.profile && !line.input) {
        throw InputError("give a world PROFILE such as 766A500, or --input FILE (see --help)");
    }
    if (line.input && (line.codes || line.starports || line.name)) {
        throw InputError(
            "--name, --codes and --starport describe the PROFILE on the command line; "
            "with --input each line or row gives its own");
    }
    // Each of these options only shapes how --input is read, so giving it alone is an error.
    if (line.inputFormat && !line.input) throw InputError("--input-format tells how to read --input FILE");
    if (line.delimiter && !line.input) throw InputError("--delimiter tells how to read the table of --input FILE");
    if (line.keepGoing && !line.input) {
        throw InputError("--keep-going rolls the good worlds of --input FILE when some lines or rows cannot be read");
    }
    if (line.dice && line.seed) {
        throw InputError("--dice and --seed cannot be used together: --dice gives the dice, --seed draws them");
    }
    if (line.dice && line.input) {
        throw InputError("--dice replays one world's run; it cannot be used with --input");
    }
    if (line.stats && line.format == "explain") {
        throw InputError("--stats gives figures over many runs; --format explain follows a single run");
    }
    if (line.worksheet && !line.input)
        throw InputError("--worksheet names the sheet of the workbook --input FILE reads");
    if (line.encoding && !line.input) throw InputError("--encoding tells how to read the text of --input FILE");
    const bool workbook = line.format == "xlsx" || line.format == "ods";
    // A workbook cannot go to standard output, whether --output is missing or is "-".
    if (workbook && (!line.output || *line.output == "-")) {
        throw InputError("--format " + *line.format + " writes a workbook, which is a file: give --output FILE." +
                         *line.format);
    }
    if (workbook && line.stats) {
        throw InputError("--stats writes its figures as a report, json, csv or tsv, not as --format " + *line.format);
    }
    // The format compared here is the one that will be used, default included: report normally,
    // csv with --distribution.
    if (line.decimalPoint && line.format.value_or(line.distribution ? "csv" : "report") != "csv") {
        throw InputError("--decimal-point is for --format csv with semicolons, whose numbers otherwise have commas");
    }
    CheckCounting(line);
    // Present but empty --output or --input values are caught here, after the combination checks.
    if (line.output && line.output->empty()) throw InputError("--output needs a file name");
    if (line.input && line.input->empty()) throw InputError("--input needs a file name, or - for standard input");
}

}  // namespace

RunPlan MakeRunPlan(const CommandLine& line) {
    // Every cross-option rule is checked before any value is parsed, so a bad combination is
    // reported even when a value is also bad.
    CheckCombinations(line);

    RunPlan plan;
    // A distribution is data: CSV unless JSON is asked for.
    plan.format = ParseFormat(line.format.value_or(line.distribution ? "csv" : "report"));
    plan.stats = line.stats;
    plan.exact = line.exact;
    if (line.distribution) plan.distribution = ParseDistributionField(*line.distribution);
    if (line.count) plan.count = ParseCount(*line.count);
    // This is checked after parsing so the limit compares numbers, while the message repeats the
    // count as typed.
    if (plan.stats && plan.count > FigureStatistics::kMostRuns) {
        throw InputError("--stats counts at most " + std::to_string(FigureStatistics::kMostRuns) +
                         " runs of a world; --count " + *line.count + " is more");
    }
    if (line.seed) plan.seed = ParseSeed(*line.seed);
    if (line.input) {
        plan.inputPath = *line.input;
        // Without --input-format the format is guessed from the path; inputFormatGiven records
        // which of the two happened.
        plan.inputFormat = line.inputFormat ? ParseInputFormat(*line.inputFormat) : InputFormatOfPath(*line.input);
        plan.inputFormatGiven = line.inputFormat.has_value();
    }
    if (line.delimiter) {
        const char delimiter = ParseDelimiter(*line.delimiter);
        // Only an explicit --input-format lines conflicts; a format guessed from the path is
        // overruled below.
        if (line.inputFormat && plan.inputFormat == InputFormat::Lines) {
            throw InputError("--delimiter separates a table's cells; --input-format lines reads one world per line");
        }
        // A separator makes the input a table, whatever its name; a tab one read as TSV.
        plan.inputFormat = delimiter == '\t' ? InputFormat::Tsv : InputFormat::Csv;
        plan.inputFormatGiven = true;
        // A tab is implied by TSV, so only a comma or semicolon is stored as the input separator,
        // while the output keeps either. For example, --delimiter ; gives Csv, delimiter ';' and
        // outputDelimiter ';'.
        if (delimiter != '\t') plan.delimiter = delimiter;
        plan.outputDelimiter = delimiter;
    }
    if (line.worksheet) {
        if (line.worksheet->empty()) throw InputError("--worksheet needs the name of a sheet");
        plan.worksheet = *line.worksheet;
    }
    if (line.encoding) {
        plan.encoding = EncodingNamed(*line.encoding);
        if (!plan.encoding) {
            throw InputError("--encoding " + Quoted(*line.encoding) + " is not one of utf-8, utf-16, windows-1252");
        }
    }
    plan.decimalPoint = line.decimalPoint;
    plan.keepGoing = line.keepGoing;
    plan.columns = line.columns;
    // This is checked after the --delimiter step, which may already have turned a Lines input into
    // a table.
    if (GivesColumns(plan.columns) && plan.inputFormat == InputFormat::Lines) {
        throw InputError(
            "the --*-column options name the columns of a CSV or TSV table; give --input a .csv, .tsv or .tab file, "
            "or --input-format csv or tsv");
    }
    // "-" is standard output, as "--input -" is standard input.
    if (line.output && *line.output != "-") plan.outputPath = *line.output;
    if (line.profile) {
        InputWorld world;
        // A missing --codes or --starport is parsed from empty text.
        world.world = World{Required(ParseProfile(*line.profile)), Required(ParseTradeCodes(line.codes.value_or(""))),
                            Required(ParseStarports(line.starports.value_or("")))};
        // An empty name, or one of only spaces and tabs, finds no other character and is rejected.
        if (line.name && line.name->find_first_not_of(" \t") == std::string::npos) {
            throw InputError("--name needs a name; leave it out for a world without one");
        }
        if (line.name) world.name = CheckedWorldName(*line.name);
        plan.world = std::move(world);
    }
    if (line.dice) {
        // plan.count is 1 unless --count was given, so --dice on its own passes.
        if (plan.count != 1) {
            throw InputError("--dice replays one run, so --count must be 1, not " + std::to_string(plan.count));
        }
        // The dice are parsed against the world's trade codes; plan.world is set here because
        // --dice rules out --input and so implies a PROFILE.
        plan.dice = Required(ParseDiceResults(*line.dice, plan.world->world.codes), "--dice: ");
    }
    return plan;
}

}  // namespace kolvane
