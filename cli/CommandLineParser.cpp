#include "cli/CommandLineParser.h"

#include "cli/CliError.h"

#include <CLI/CLI.hpp>

#ifndef KOLVANE_VERSION
#error "KOLVANE_VERSION must be defined by the build"
#endif

namespace kolvane {
namespace {

constexpr const char* kDescription =
    "kolvane-cli rolls world economies by the Orbilon sourcebook's rules, as the Kolvane window does, for\n"
    "scripts and whole subsectors: one world given on the command line, or one per line of a file.\n";

constexpr const char* kFooter = R"(Output:
  report   the window's report text. On standard output each line ends in LF; with --output the
           file holds exactly what the window's "Save Economy" writes (the report, then one CR LF).
           Several reports are separated by one blank line.
  json     one JSON object per run and line: profile, tradeCodes, starports, dice, then every
           record field in lowerCamelCase (resources, resourcesDigit, ..., civilianExpenses).
  csv      RFC 4180: a header row with the same keys, then one row per run, lines ending in CR LF.
  explain  every figure of the report with the dice and steps behind it.

Examples:
  kolvane-cli 766A500 --starport A
  kolvane-cli 766A500 --starport A --dice 10,10,4,8,7,1,7 --format explain
  kolvane-cli 8A7C934 --codes In,Ri --starport A,B --seed 42 --count 3 --format json
  kolvane-cli --input subsector.txt --format csv --output subsector.csv
  kolvane-cli 766A500 --starport A --count 10000 --stats

Exit status: 0 success; 1 the output could not be written (an existing file is left as it
was); 2 bad input (a message names the bad value; nothing is written to --output).
See kolvane-cli(1) for more.)";

constexpr std::size_t kNameColumn = 26;
constexpr std::size_t kHelpWidth = 100;

// CLI11 prints a description on one line; this breaks it at blanks so the
// help fits the terminal (CLI11 indents each new line to the column).
std::string Wrap(std::string_view text) {
    constexpr std::size_t width = kHelpWidth - kNameColumn;
    std::string wrapped;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // Each example starts a line of its own.
        if (lineLength > 0 && (lineLength + 1 + word.size() > width || word == "Example:")) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    return wrapped;
}

}  // namespace

ParsedArguments ParseArguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLine line;
    CLI::App app(kDescription, "kolvane-cli");
    app.footer(kFooter);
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
                                 "Trade codes, comma-separated, exact case, from Ag As Ba De Fl Hi Ic In Lo Na Ni "
                                 "Po Ri Va Wa; - for none (the default). Example: --codes Ag,Ri");
    auto* starports = app.add_option("--starport", line.starports,
                                     "Starport classes from A B C D, comma-separated; of several, the last in A-D "
                                     "order decides. None by default. Example: --starport A");
    auto* dice = app.add_option("--dice", line.dice,
                                "Replay one run with these seven dice results in draw order: Resources, "
                                "Infrastructure, Culture, demand, trade factor, starport development, interstellar "
                                "demand, each as drawn before any modifier. Example: --dice 10,10,4,8,7,1,7");
    auto* seed = app.add_option("--seed", line.seed,
                                "Draw the dice from this seed. Each world's dice follow from the seed, the world "
                                "(its name, or its profile and trade codes) and which of its --count runs it is, "
                                "so a world keeps its economy whatever other worlds a batch holds or in what "
                                "order. Without --seed or --dice every run has fresh dice from the clock. "
                                "Example: --seed 42");
    auto* count = app.add_option("--count", line.count,
                                 "Runs of each world, each with its own dice (default 1). Example: --count 1000");
    auto* input = app.add_option("--input", line.input,
                                 "Read the worlds from FILE: one per line, [NAME:] PROFILE [CODES] [STARPORTS], "
                                 "CODES like Ag,Ri or -, STARPORTS like A,C or -, blank lines and lines starting "
                                 "with # skipped; or a .csv or .tsv table whose header row names its columns (see "
                                 "Tables below); - reads standard input. Example: --input subsector.txt");
    auto* inputFormat = app.add_option("--input-format", line.inputFormat,
                                       "How to read --input: lines, csv or tsv. By default .csv and .tsv files are "
                                       "tables and everything else lines. Example: --input-format csv");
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
                                  "Write to FILE instead of standard output; the file is replaced only once "
                                  "everything is written, and never when it is the --input file. "
                                  "Example: --output world.txt");
    auto* format = app.add_option("--format", line.format,
                                  "report (default), json, csv or explain; see Output below. Example: --format csv");
    app.add_flag("--stats", line.stats,
                 "Instead of the runs, the figures over the --count runs of each world: minimum, mean, median and "
                 "maximum, and a histogram of the final gross world product; with --format json or csv as data. "
                 "Example: --count 10000 --stats");
    for (auto* option : app.get_options()) option->description(Wrap(option->get_description()));
    profile->type_name("");
    for (auto* option : {codes, starports, dice}) option->type_name("LIST");
    for (auto* option : {seed, count}) option->type_name("N");
    for (auto* option : {input, output}) option->type_name("FILE");
    for (auto* option : {name, nameColumn, profileColumn, codesColumn, starportColumn}) option->type_name("NAME");
    for (auto* option : {format, inputFormat}) option->type_name("NAME");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return {std::nullopt, app.exit(error, out, err)};  // --help or --version
        }
        err << "kolvane-cli: " << error.what() << " (see --help)\n";
        return {std::nullopt, kExitBadInput};
    }

    return {line, 0};
}

}  // namespace kolvane
