#include "cli/CommandLineParser.h"

#include "cli/CliError.h"
#include "cli/OptionWords.h"
#include "exact/ExactBatchTotal.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#ifndef KOLVANE_VERSION
#error "KOLVANE_VERSION must be defined by the build"
#endif

namespace kolvane {
namespace {

constexpr std::string_view kDescription =
    "kolvane-cli rolls world economies by the Orbilon sourcebook's rules, as the Kolvane window does, for scripts "
    "and whole subsectors: one world given on the command line, or many from a file of lines, a CSV or TSV "
    "table, or a spreadsheet workbook (.ods, .xlsx).";

// The help after the options, one paragraph per line: each is wrapped to the
// help's width, its later lines indented to where the text after a term
// ("  json     ...") or the paragraph's own indent starts. Lines of
// commands are broken shell-style, so they can still be copied.
std::string FooterText() {
    std::string wholeFields;
    for (const auto& field : kRecordFields) {
        if (field.kind != FieldKind::Whole) continue;
        wholeFields += (wholeFields.empty() ? "" : ", ") + std::string(field.key);
    }
    return R"(Output:
  report   the window's report text. On standard output each line ends in LF; with --output the file holds exactly what the window's "Save Economy" writes (the report, then one CR LF). Reports are separated by one blank line; in a batch, a named world's report follows a line that names it:
           === Regina ===
  json     JSON Lines, one object per run: name (a string, or null for a world without one), profile, tradeCodes and starports (arrays of names), for a table's row columns (its cells by their headers), dice (seven integers), then every record field in lowerCamelCase (resources, resourcesDigit, ..., civilianExpenses).
  csv      RFC 4180: a header row with the same keys, then one row per run, lines ending in CR LF. For a table input, the table's own columns as they were read, then dice and the record's fields. A table read with semicolons is written with them, and its numbers with decimal commas, as spreadsheets that use semicolons read them (--decimal-point keeps full stops); with --delimiter the output keeps that separator, a tab too. An input that began with a UTF-8 byte-order mark gets one back.
  tsv      the same columns separated by tabs, as spreadsheets read them: a cell that holds a tab or a line break, or starts with a quote, is quoted.
  xlsx     an Excel workbook (--output needed): the table's own cells as text, as they were, then the dice, and the figures as numbers formatted as the report shows them; a bold, frozen header row.
  ods      the same as an OpenDocument spreadsheet, as LibreOffice Calc saves it.
  explain  every figure of the report with the dice and steps behind it.

Numbers in JSON and CSV:
  The shortest form that reads back as exactly the same number, with '.' whatever the locale. In JSON the whole fields ()" +
           wholeFields +
           R"() are integers, every other number field has a fraction or an exponent on every line (10.0, 0.5, 1e-07), and the digits and tradeBalanceLabel (Excess or Deficit) are strings.

Statistics (--stats):
  report   a table per world: minimum, mean, median and maximum of every number field over the world's --count runs, in the report's money form (1,234.5) with the locale's separators, and a histogram of finalGrossWorldProduct. With --input a last table totals the batch: for each run k, the sum over the worlds of their run k's finalGrossWorldProduct and governmentBudget, and those sums' minimum, mean, median and maximum.
  json     one object per world: scope "world", name, profile, tradeCodes, starports, columns for a table's row, runs, and figures, which gives each number field's minimum, mean, median and maximum; with --input then one object of scope "batch" with worlds, runs and the totals' figures. Every statistic has a fraction or an exponent.
  csv      the columns scope, name, profile, tradeCodes, starports, worlds, runs, figure, minimum, mean, median and maximum, one row per world and number field, then with --input one row per total (scope batch).

Exact (--exact, --distribution):
  A run draws seven dice, each a whole number from a small range, so a world has at most 12^6 x 10 = 29,859,840 equally likely outcomes and every figure an exact distribution. --stats samples it: its figures change with the seed and settle as --count grows. --exact counts every outcome (by the states the rules pass through, not one run at a time, in a few milliseconds a world): the same numbers every time, with no sampling noise. With --input the batch's total gets its exact minimum, mean and maximum; its quartiles and median are exact when every sum of the worlds' values can be counted, and otherwise estimated from )" +
           std::to_string(ExactBatchTotal::kDraws) +
           R"( draws of the batch from the worlds' exact distributions, marked so ("~" in the table, "quantiles": "estimated" in JSON, estimated in CSV) with the range each lies in with 99% confidence.
  report   a table per world: minimum, mean, lowerQuartile, median, upperQuartile and maximum of every number field, the share of the outcomes with a Deficit, and a histogram of finalGrossWorldProduct over every outcome.
  json     one object per world: scope "world", the world's members, outcomes, deficitOutcomes, deficitProbability and figures (each number field's minimum, mean, lowerQuartile, median, upperQuartile and maximum); with --input then one of scope "batch" with worlds and the totals' figures, each with "quantiles" exact or estimated (then with draws, confidence and bounds).
  csv      the columns scope, name, profile, tradeCodes, starports, worlds, outcomes, figure, the six statistics, deficitProbability, quantiles (exact or estimated) and a low and high bound for each quartile and the median of an estimated total.
  --distribution FIGURE writes, for each world, every value of one figure with its count of outcomes and its probability: CSV rows name, profile, tradeCodes, starports, figure, outcomes, value, count, probability, or with --format json one object per world with arrays values, counts and probabilities. The products of several dice (finalGrossWorldProduct, governmentBudget, civilianExpenses) take up to a million and more values.

Tables:
  --input reads a CSV table (RFC 4180 quoting) when the file name ends in .csv, a TSV table when it ends in .tsv or .tab, or as --input-format says. A CSV table's cells are separated by commas, or by semicolons as spreadsheets write CSV where the decimal separator is a comma, or by tabs: the separator that finds the profile column in the header row, quoted or not, is taken (--delimiter settles it), and --format csv writes with the same one. In a TSV table a cell that starts with a quote is quoted, as spreadsheets write it.
  A spreadsheet workbook (.ods, .xlsx, .fods) is read by its content, whatever its name: its first sheet, or the one --worksheet names; each cell as the spreadsheet shows it (a number through its cell's number format, a formula as its value). An old binary .xls or a file protected by a password is named as such. A text file is read as UTF-8, or as UTF-16 when it starts with a byte-order mark; --encoding reads Windows-1252 (Excel's CSV on Windows) and the like, and a file that is not UTF-8 is named with the encoding it looks like. A .txt whose first line is a tab-separated header with a profile column is a TSV table (Excel's Unicode Text). The header row names the columns, matched without regard to case: name or world for the world's name; profile (the only one required); trade codes, tradecodes or codes; starports or starport. --name-column, --profile-column, --codes-column and --starport-column name other headers. Blanks around a value are ignored; codes and starport classes may be separated by commas, semicolons or blanks, in any letter case. A profile a spreadsheet turned into a number (833833 for 0833833, 7.66E+202 for 766E200) is read back when exactly one profile gives that number, with a note on standard error. Starports E and X read as no starport among A-D, with a note; two worlds of the same name get a note (their dice are the same). Every other column is carried through: --format csv, tsv, xlsx and ods give back the table with the economy's columns appended, --format json keeps each row's cells in "columns". A table that already ends in the economy's columns (an output of kolvane-cli, rolled again) has them replaced, with a note.

Problems:
  Every line or row is checked before anything is written. Each that cannot be read is named on standard error, up to 20 of them and how many more, by its line, or its row as a spreadsheet shows it (the header row is row 1, blank rows counted), with the world's name, the column, the value and what is wrong; nothing is written and the exit status is 2. With --keep-going the good worlds are rolled and written as usual and the exit status is 3; with --format csv a table's skipped rows keep their place, with empty economy cells and their problem in a last column, problem.

Dice:
  With --seed N, each world's dice come from N, the world (its name, or for a world without one its profile and trade codes) and which of its --count runs it is: adding, removing or reordering other worlds never changes a world's economy, and a world gets the same economy alone, in a batch, from a line or from a table. Without --seed or --dice every run has fresh dice from the clock.

Examples:
  kolvane-cli 766A500 --starport A
  kolvane-cli 766A500 --starport A --dice 10,10,4,8,7,1,7 --format explain
  kolvane-cli 8A7C934 --codes In,Ri --starport A,B --seed 42 --count 3 --format json
  kolvane-cli --input subsector.txt --format csv --output subsector.csv
  kolvane-cli --input subsector.csv --seed 7 --count 1000 --stats --format json
  kolvane-cli --input subsector.csv --delimiter ";" --seed 1105 --keep-going --format csv --output economy.csv
  kolvane-cli --input subsector.xlsx --worksheet Spinward --seed 1105 --format ods --output economy.ods
  kolvane-cli 766A500 --starport A --count 10000 --stats
  kolvane-cli 766A500 --starport A --exact
  kolvane-cli --input subsector.csv --exact --format csv --output exact.csv
  kolvane-cli 766A500 --starport A --distribution finalGrossWorldProduct --output product.csv

Exit status: 0 success; 1 the output could not be written (an existing file is left as it was); 2 bad input or a bad option (standard error names it; nothing is written to --output); 3 with --keep-going, some lines or rows were skipped (each named on standard error). See kolvane-cli(1) for more.)";
}

constexpr std::size_t kNameColumn = 26;
constexpr std::string_view kProgram = "kolvane-cli";

}  // namespace

ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return ParseArguments(argc, argv, out, err, StandardOutputHelpWidth());
}

ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                               std::size_t helpWidth) {
    CommandLine line;
    CLI::App app(WrappedText(kDescription, helpWidth, kProgram) + "\n", "kolvane-cli");
    app.footer(WrappedText(FooterText(), helpWidth, kProgram));
    app.get_formatter()->column_width(kNameColumn);
    app.set_version_flag("--version", std::string("kolvane-cli ") + KOLVANE_VERSION,
                         "Print the version (kolvane-cli " KOLVANE_VERSION ") and exit");

    auto* profile = app.add_option(
        "PROFILE", line.profile,
        "The world's seven digits, in input order: population 0-A, government 0-D, law level 0-A, tech level "
        "0-F, population multiplier 0-9, planetoid belts 0-3, gas giants 0-5; upper case. Example: 766A500");
    auto* name = app.add_option("--name", line.name,
                                "A name for the PROFILE's world, shown with its results; with --seed its dice "
                                "follow the name. Example: --name \"Regina 1910\"");
    auto* codes = app.add_option("--codes", line.codes,
                                 "Trade codes from Ag As Ba De Fl Hi Ic In Lo Na Ni Po Ri Va Wa, in any letter case, "
                                 "separated by commas, semicolons or blanks; - for none (the default). "
                                 "Example: --codes Ag,Ri");
    auto* starports = app.add_option("--starport", line.starports,
                                     "Starport classes from A B C D, separated as the codes are; of several, the last "
                                     "in A-D order decides. None by default. Example: --starport A");
    auto* dice = app.add_option("--dice", line.dice,
                                "Replay one run with these seven dice results in draw order: Resources, "
                                "Infrastructure, Culture, demand, trade factor, starport development, interstellar "
                                "demand, each as drawn before any modifier. Example: --dice 10,10,4,8,7,1,7");
    auto* seed = app.add_option("--seed", line.seed,
                                "Draw the dice from this seed: each world's dice follow from the seed, the world "
                                "and which of its --count runs it is, whatever other worlds a batch holds (see "
                                "Dice below). Example: --seed 42");
    auto* count = app.add_option("--count", line.count,
                                 "Runs of each world, each with its own dice (default 1). Example: --count 1000");
    auto* input = app.add_option("--input", line.input,
                                 "Read the worlds from FILE: one per line, [NAME:] PROFILE [CODES] [STARPORTS], "
                                 "CODES like Ag,Ri or -, STARPORTS like A,C or -, blank lines and lines starting "
                                 "with # skipped; or a .csv, .tsv or .tab table whose header row names its columns "
                                 "(see Tables below); - reads standard input. Example: --input subsector.txt");
    auto* inputFormat = app.add_option("--input-format", line.inputFormat,
                                       "How to read --input: lines, csv or tsv (a workbook is known by its "
                                       "content). By default .csv files are CSV tables, .tsv and .tab files TSV "
                                       "tables, and everything else lines. Example: --input-format csv");
    auto* worksheet = app.add_option("--worksheet", line.worksheet,
                                     "The sheet of an .ods or .xlsx workbook to read (by default its first). "
                                     "Example: --worksheet Spinward");
    auto* encoding = app.add_option("--encoding", line.encoding,
                                    "The encoding of a text --input: utf-8, utf-16 or windows-1252 (by default "
                                    "UTF-8, or UTF-16 by its byte-order mark). Example: --encoding windows-1252");
    auto* delimiter = app.add_option("--delimiter", line.delimiter,
                                     "The separator between a table's cells: , or ; or tab. By default a CSV "
                                     "table's is the comma, or the semicolon when that is what finds the profile "
                                     "column in the header; a TSV table's is the tab. Example: --delimiter \";\"");
    app.add_flag("--keep-going", line.keepGoing,
                 "Roll the worlds of the good lines and rows even when others cannot be read: each one skipped is "
                 "listed on standard error, and the exit status is 3. Example: --keep-going")
        ->disable_flag_override();
    auto* nameColumn = app.add_option("--name-column", line.columns.name,
                                      "The table's column of world names (by default one headed name or world). "
                                      "Example: --name-column \"World Name\"");
    auto* profileColumn = app.add_option("--profile-column", line.columns.profile,
                                         "The table's column of profiles (by default the one headed profile). "
                                         "Example: --profile-column UPP");
    auto* codesColumn = app.add_option("--codes-column", line.columns.codes,
                                       "The table's column of trade codes (by default one headed trade codes, "
                                       "tradecodes or codes). Example: --codes-column Remarks");
    auto* starportColumn = app.add_option("--starport-column", line.columns.starports,
                                          "The table's column of starport classes (by default one headed "
                                          "starports or starport). Example: --starport-column Port");
    auto* output = app.add_option("--output", line.output,
                                  "Write to FILE instead of standard output (- is standard output); the file is "
                                  "replaced only once everything is written, and never when it is the --input file. "
                                  "Example: --output world.txt");
    auto* format = app.add_option("--format", line.format,
                                  "report (default), json, csv, tsv, xlsx, ods or explain; see Output below. "
                                  "Example: --format csv");
    app.add_flag("--decimal-point", line.decimalPoint,
                 "Write the numbers of semicolon CSV with full stops, not the decimal commas that spreadsheets "
                 "using semicolons read. Example: --decimal-point")
        ->disable_flag_override();
    app.add_flag("--stats", line.stats,
                 "Instead of the runs, the figures over the --count runs of each world: minimum, mean, median and "
                 "maximum, and with --input the batch's total; a table, or data with --format json or csv (see "
                 "Statistics below). Example: --count 10000 --stats")
        ->disable_flag_override();
    app.add_flag("--exact", line.exact,
                 "Instead of sampling runs, count every outcome of each world's seven dice: every figure's exact "
                 "minimum, mean, quartiles, median and maximum and the chance of a Deficit, and with --input the "
                 "batch's total; alone or with --stats, as a table or with --format json or csv (see Exact below). "
                 "Example: --exact")
        ->disable_flag_override();
    auto* distribution = app.add_option(
        "--distribution", line.distribution,
        "Write one figure's whole exact distribution for each world: every value it can take, with how many "
        "outcomes of the dice give it and their probability; CSV, or JSON with --format json. FIGURE is a field's "
        "key as in JSON (finalGrossWorldProduct), or tradeBalanceLabel. Example: --distribution governmentBudget");
    for (auto* option : app.get_options()) {
        option->description(WrappedDescription(option->get_description(), helpWidth - kNameColumn, kProgram));
    }
    profile->type_name("");
    for (auto* option : {codes, starports, dice}) option->type_name("LIST");
    for (auto* option : {seed, count}) option->type_name("N");
    for (auto* option : {input, output}) option->type_name("FILE");
    for (auto* option : {name, nameColumn, profileColumn, codesColumn, starportColumn}) option->type_name("NAME");
    for (auto* option : {format, inputFormat, worksheet, encoding}) option->type_name("NAME");
    distribution->type_name("FIGURE");
    delimiter->type_name("CHAR");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return {std::nullopt, app.exit(error, out, err)};  // --help or --version
        }
        err << kMessagePrefix << OptionErrorMessage(error, app) << '\n';
        return {std::nullopt, kExitBadInput};
    }
    if (auto message = OptionTakenAsValue(app)) {
        err << kMessagePrefix << *message << '\n';
        return {std::nullopt, kExitBadInput};
    }
    return {line, 0};
}

}  // namespace kolvane
