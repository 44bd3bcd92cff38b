/*
 * Turns the kolvane program's arguments into a ProgramRequest, or into an exit status once help,
 * the version or a mistake has been printed. Split first takes out the toolkit's own options with
 * their values, and CLI11 parses the rest into TypedOptions, which keeps every value as typed text
 * or a flag. RequestOf then picks the mode, checks which options go together and converts text
 * into seeds, paper sizes and column lists, throwing a Mistake at the first problem.
 * ReadProgramArguments turns that Mistake into one line on err and status 2.
 */
#include "app/ProgramOptions.h"

#include "cli/OptionWords.h"
#include "generator/MessageText.h"
#include "generator/World.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#ifndef KOLVANE_VERSION
#error "KOLVANE_VERSION must be defined by the build"
#endif

namespace kolvane {
namespace {

constexpr std::string_view kProgram = "kolvane";
constexpr int kBadArguments = 2;
// The width of the help's column of option names; each option's description is wrapped to the help
// width less this, so name and description share a line.
constexpr std::size_t kNameColumn = 22;

// Printed in place of CLI11's generated usage line, so the help shows each way of calling the
// program.
constexpr std::string_view kUsage =
    "Usage: kolvane [--help | --version]\n"
    "       kolvane [FILE...] [--seed N]\n"
    "       kolvane --sector [--seed N]\n"
    "       kolvane --sheet TABLE [--seed N] [--handout] [--explain] [--histograms]\n"
    "               [--chart] [--map | --no-map] [--hex-column NAME]\n"
    "               [--columns NAME,...] [--paper a4|letter] [--worksheet NAME]\n"
    "               [--encoding NAME] --output FILE.pdf\n";

constexpr std::string_view kDescription =
    "Opens the Kolvane window, which rolls the economy of a science-fiction world: choose the world's seven profile "
    "values, tick its trade codes and starport class, and view the report, which can be edited, saved as a text "
    "file or printed. Everything is done in the window, with the keyboard or the mouse.\n\n"
    "With FILE (a .csv or .tsv table, an .ods or .xlsx workbook's first sheet, or a list of one world per line), "
    "each file opens in a sector window: the "
    "whole table with every world's economy rolled from a seed, as kolvane-cli --input FILE --seed N rolls it; a "
    "table opened again gets the seed it last had in a sector window. Change a world to see what follows with the "
    "same dice, print its economy sheet (Ctrl+P) or export it as PDF (Ctrl+Shift+E).\n\n"
    "With --sheet, the economy sheet of TABLE is written as a PDF file without a display and without a window: a "
    "heading, the map of the worlds at their hexes when the table has a place column, a table of every world and "
    "each world's report, with the economies of kolvane-cli --input TABLE --seed N.";

constexpr std::string_view kFooter =
    "The window needs a display; --sheet and kolvane-cli do not.\n"
    "Exit status: 0 done; 1 no display, or the sheet could not be written; 2 a bad argument or a table that cannot "
    "be read.\n"
    "See kolvane(1) and kolvane-cli(1).";

// The toolkit's own options, which its application takes from the
// arguments (with one dash or two), and whether each takes a value.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
// Matched by whole name after one or two dashes are taken off; an option marked takesValue also
// carries the next argument with it to the toolkit.
constexpr std::array<ToolkitOption, 17> kToolkitOptions = {{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
}};

const ToolkitOption* ToolkitOptionOf(std::string_view argument) {
    // A lone "-" becomes an empty name and matches nothing, and "--style=fusion" does not equal
    // "style", so both stay with the program.
    if (!argument.starts_with('-')) return nullptr;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : kToolkitOptions) {
        if (option.name == argument) return &option;
    }
    return nullptr;
}

// The arguments the program reads, and the toolkit's, which it passes on.
struct SplitArguments {
    std::vector<std::string> program;
    std::vector<std::string> toolkit;
};

// Example: kolvane -style fusion a.csv gives the toolkit [kolvane, -style, fusion] and the program
// [a.csv]. The toolkit's list starts with argv[0], or with "kolvane" when argc is 0.
SplitArguments Split(int argc, const char* const* argv) {
    SplitArguments split;
    split.toolkit.emplace_back(argc > 0 ? argv[0] : "kolvane");
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const ToolkitOption* option = optionsEnded ? nullptr : ToolkitOptionOf(argument);
        if (option == nullptr) {
            // After "--" nothing is taken for the toolkit; the "--" itself stays in the program's
            // list, so CLI11 also reads what follows as files.
            optionsEnded = optionsEnded || argument == "--";
            split.program.emplace_back(argument);
            continue;
        }
        split.toolkit.emplace_back(argument);
        // The value goes along whatever it looks like, even with a leading dash; a value-taking
        // option that comes last goes alone.
        if (option->takesValue && index + 1 < argc) split.toolkit.emplace_back(argv[++index]);
    }
    return split;
}

// The usage lines first, in place of CLI11's one, then what the program does.
class UsageFormatter final : public CLI::Formatter {
public:
    explicit UsageFormatter(std::string description) : description_(std::move(description)) {}
    // CLI11 prints the description slot before the usage slot, so the two are filled crosswise:
    // the usage lines go in the description and the wrapped description goes in the usage.
    std::string make_description(const CLI::App*) const override { return std::string(kUsage) + "\n"; }
    std::string make_usage(const CLI::App*, std::string) const override { return description_ + "\n"; }

private:
    std::string description_;
};

// The options as typed, every value still text.
struct TypedOptions {
    std::vector<std::string> files;
    // Optional text tells an option left out from one given empty; SheetOf and ReadMapOptions
    // refuse the empty ones with their own message.
    std::optional<std::string> seed, sheet, output, paper, worksheet, encoding, hexColumn, columns;
    bool sector = false, handout = false, explain = false, histograms = false, chart = false, map = false,
         noMap = false;
};

void Declare(CLI::App& app, TypedOptions& typed, std::size_t helpWidth) {
    // FILE is positional and may repeat; the empty type name keeps a type tag out of its help
    // line.
    app.add_option("FILE", typed.files, "A table of worlds to open in a sector window of its own")->type_name("");
    // disable_flag_override makes CLI11 refuse a value written onto the flag, such as
    // --sector=false.
    app.add_flag("--sector", typed.sector, "Open an empty sector window")->disable_flag_override();
    app.add_option("--seed", typed.seed,
                   "The seed of the dice: of the tables opened, or of the sheet (without it, a table opened again "
                   "gets the seed it last had; a sheet gets a new one, told on standard error). Example: --seed 1105")
        ->type_name("N");
    app.add_option("--sheet", typed.sheet, "Write the economy sheet of TABLE (needs --output)")->type_name("TABLE");
    app.add_option("--output", typed.output, "The PDF file to write, all or nothing; - for standard output")
        ->type_name("FILE.pdf");
    app.add_flag("--handout", typed.handout, "The players' handout: no seed, no dice")->disable_flag_override();
    app.add_flag("--explain", typed.explain, "How each figure was made, on the referee's sheet")
        ->disable_flag_override();
    app.add_flag("--histograms", typed.histograms, "Each world's exact histogram beside its report")
        ->disable_flag_override();
    app.add_flag("--chart", typed.chart, "A bar chart of every world's final gross world product")
        ->disable_flag_override();
    app.add_flag("--map", typed.map,
                 "The map of the worlds at their hexes on the first page; on by default when the table has a place "
                 "column (headed Hex, Location, Loc or Position, four digits CCRR: column, then row)")
        ->disable_flag_override();
    app.add_flag("--no-map", typed.noMap, "Leave the map out")->disable_flag_override();
    app.add_option("--hex-column", typed.hexColumn,
                   "The column of the worlds' hexes, by its heading, for the map. Example: --hex-column Location")
        ->type_name("NAME");
    app.add_option("--columns", typed.columns,
                   "The sheet's table of worlds shows these columns, in this order: the table's own headings, "
                   "dice, or figures by name or key (by default the table's columns, then the four extensions, "
                   "final gross world product and government budget). Example: --columns "
                   "Hex,Name,Starport,finalGrossWorldProduct,Notes")
        ->type_name("NAME,...");
    app.add_option("--paper", typed.paper, "The sheet's paper: a4 or letter (by default the locale's)")
        ->type_name("a4|letter");
    app.add_option("--worksheet", typed.worksheet,
                   "The sheet of an .ods or .xlsx TABLE to read (by default its first). Example: --worksheet Spinward")
        ->type_name("NAME");
    app.add_option("--encoding", typed.encoding,
                   "How a text TABLE is written: utf-8, utf-16 or windows-1252 (by default UTF-8, or UTF-16 by its "
                   "byte-order mark). Example: --encoding windows-1252")
        ->type_name("NAME");
    // Both flags make parse throw an error whose exit code is Success; ReadProgramArguments prints
    // it through app.exit.
    app.set_version_flag("--version", std::string("kolvane ") + KOLVANE_VERSION, "Show the version and exit");
    app.set_help_flag("--help", "Show this help and exit");
    for (auto* option : app.get_options()) {
        // Wrapped after every option is declared, --help and --version included, to the width left
        // beside the names column.
        option->description(WrappedDescription(option->get_description(), helpWidth - kNameColumn, kProgram));
    }
}

// Thrown for arguments that parse but do not fit together. It is caught only in
// ReadProgramArguments, which prints its message after "kolvane: ".
struct Mistake {
    std::string message;
};

std::uint64_t SeedOf(const std::string& text) {
    const auto seed = ParseWholeNumber<std::uint64_t>(text);
    // Any text ParseWholeNumber cannot read as a std::uint64_t is a mistake, and the message gives
    // the full range allowed.
    if (!seed) throw Mistake{"the seed " + Quoted(text) + " is not a whole number from 0 to 18446744073709551615"};
    return *seed;
}

QPageSize::PageSizeId PaperOf(const std::string& text) {
    // Only these four spellings are taken; "LETTER" or "A4 " is a mistake.
    if (text == "a4" || text == "A4") return QPageSize::A4;
    if (text == "letter" || text == "Letter") return QPageSize::Letter;
    throw Mistake{"the paper " + Quoted(text) + " is not a4 or letter"};
}

// "Hex, Name,Notes": the names between the commas, blanks around them dropped.
std::vector<std::string> ColumnNamesOf(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The loop runs while start is at most the length, so empty text or a trailing comma ends in
    // an empty name: "Hex," reads Hex, then an empty name, and is refused. After a last name with
    // no comma, comma equals the length and start passes it.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string name = text.substr(start, comma - start);
        const std::size_t first = name.find_first_not_of(" \t");
        const std::size_t last = name.find_last_not_of(" \t");
        // A name of only blanks becomes empty here and is refused like one left out: "Hex, ,Notes"
        // is a mistake.
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        if (name.empty()) throw Mistake{"--columns needs a column's name between each comma: --columns Hex,Name,Notes"};
        names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

void ReadMapOptions(const TypedOptions& typed, SheetOptions& options) {
    // Contradictions are refused before anything is set; with neither flag given, options.map
    // keeps whatever SheetOptions starts with.
    if (typed.map && typed.noMap) throw Mistake{"--map and --no-map ask for opposite things; give one of them"};
    if (typed.noMap && typed.hexColumn) {
        throw Mistake{"--hex-column names the column of the map's hexes, and --no-map leaves the map out"};
    }
    if (typed.map) options.map = true;
    if (typed.noMap) options.map = false;
    if (typed.hexColumn) {
        if (typed.hexColumn->empty()) throw Mistake{"--hex-column needs a column's heading: --hex-column Hex"};
        options.placeColumn = *typed.hexColumn;
    }
}

// The checks run in this order, and the first that fails is the message shown: kolvane --sheet
// a.csv b.csv --sector complains of b.csv, not of --sector.
SheetRequest SheetOf(const TypedOptions& typed, QPageSize::PageSizeId localePaper) {
    SheetRequest sheet;
    sheet.table = *typed.sheet;
    if (sheet.table.empty()) throw Mistake{"--sheet needs a table: --sheet TABLE"};
    if (!typed.files.empty()) {
        throw Mistake{"--sheet makes the sheet of one table; " + Quoted(typed.files.front()) + " is one too many"};
    }
    if (typed.sector) throw Mistake{"--sheet writes a file without a window; --sector opens one"};
    if (!typed.output || typed.output->empty()) throw Mistake{"--sheet needs a file to write: --output FILE.pdf"};
    sheet.output = *typed.output;
    if (typed.seed) sheet.seed = SeedOf(*typed.seed);
    sheet.paper = typed.paper ? PaperOf(*typed.paper) : localePaper;
    if (typed.handout) sheet.options.kind = SheetKind::Handout;
    sheet.options.explanations = typed.explain;
    sheet.options.histograms = typed.histograms;
    sheet.options.productChart = typed.chart;
    if (typed.worksheet) {
        if (typed.worksheet->empty()) throw Mistake{"--worksheet needs the name of a sheet"};
        sheet.read.worksheet = *typed.worksheet;
    }
    if (typed.encoding) {
        sheet.read.encoding = EncodingNamed(*typed.encoding);
        if (!sheet.read.encoding) {
            throw Mistake{"the encoding " + Quoted(*typed.encoding) + " is not one of utf-8, utf-16, windows-1252"};
        }
    }
    // Checked after the reading options, so a bad --encoding is reported before this clash.
    if (typed.explain && typed.handout)
        throw Mistake{"--explain is for the referee's sheet, not the players' --handout"};
    ReadMapOptions(typed, sheet.options);
    if (typed.columns) sheet.columns = ColumnNamesOf(*typed.columns);
    return sheet;
}

// --sheet decides the mode before anything else. Without it, the sheet-only options are refused
// one by one in the order of the list below, so --chart --output x is reported as --output.
ProgramRequest RequestOf(const TypedOptions& typed, QPageSize::PageSizeId localePaper) {
    ProgramRequest request;
    if (typed.sheet) {
        request.mode = ProgramRequest::Mode::Sheet;
        request.sheet = SheetOf(typed, localePaper);
        return request;
    }
    for (const auto& [given, name] :
         {std::pair{typed.output.has_value(), "--output"}, std::pair{typed.paper.has_value(), "--paper"},
          std::pair{typed.handout, "--handout"}, std::pair{typed.explain, "--explain"},
          std::pair{typed.histograms, "--histograms"}, std::pair{typed.chart, "--chart"},
          std::pair{typed.worksheet.has_value(), "--worksheet"}, std::pair{typed.encoding.has_value(), "--encoding"},
          std::pair{typed.map, "--map"}, std::pair{typed.noMap, "--no-map"},
          std::pair{typed.hexColumn.has_value(), "--hex-column"}, std::pair{typed.columns.has_value(), "--columns"}}) {
        if (given) throw Mistake{std::string(name) + " is for a sheet: kolvane --sheet TABLE " + name + " ..."};
    }
    request.files = typed.files;
    // The mode stays Guided unless a file or --sector is given; kolvane --seed 7 alone is refused
    // below, while kolvane a.csv --seed 7 opens a.csv in Sector mode with seed 7.
    if (!typed.files.empty() || typed.sector) request.mode = ProgramRequest::Mode::Sector;
    if (typed.seed) {
        if (request.mode != ProgramRequest::Mode::Sector) {
            throw Mistake{"--seed is the seed of a table's dice: kolvane FILE --seed N"};
        }
        request.seed = SeedOf(*typed.seed);
    }
    return request;
}

// A file whose name begins with a dash reads as an option; say how to open it.
std::string WithDashHint(std::string message, const std::vector<std::string>& arguments) {
    // Only CLI11's unknown-option messages without a suggestion get the hint. Only a single-dash
    // argument is taken for a file name, since a two-dash one reads as a mistyped option: -x.csv
    // gets "; to open a file of that name: kolvane -- -x.csv".
    if (!message.starts_with("unknown option '-") || message.find("did you mean") != std::string::npos) return message;
    for (const std::string& argument : arguments) {
        const bool dashName = argument.starts_with('-') && !argument.starts_with("--");
        if (dashName && message.find(Quoted(argument)) != std::string::npos) {
            message += "; to open a file of that name: kolvane -- ";
            message += argument;
            return message;
        }
    }
    return message;
}

}  // namespace

std::variant<ProgramRequest, int> ReadProgramArguments(int argc, const char* const* argv, std::ostream& out,
                                                       std::ostream& err, QPageSize::PageSizeId localePaper) {
    return ReadProgramArguments(argc, argv, out, err, localePaper, StandardOutputHelpWidth());
}

std::variant<ProgramRequest, int> ReadProgramArguments(int argc, const char* const* argv, std::ostream& out,
                                                       std::ostream& err, QPageSize::PageSizeId localePaper,
                                                       std::size_t helpWidth) {
    // Split runs first so the toolkit's options never reach CLI11, which would refuse them as
    // unknown.
    SplitArguments split = Split(argc, argv);
    CLI::App app("", std::string(kProgram));
    app.formatter(std::make_shared<UsageFormatter>(WrappedText(kDescription, helpWidth, kProgram)));
    app.get_formatter()->column_width(kNameColumn);
    app.footer(WrappedText(kFooter, helpWidth, kProgram));
    TypedOptions typed;
    Declare(app, typed, helpWidth);
    // CLI11's vector form of parse takes the arguments last first, so the list is reversed.
    std::vector<std::string> reversed(split.program.rbegin(), split.program.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // --help and --version arrive as a ParseError with the Success code; app.exit prints them
        // on out and returns their status.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error, out, err);
        // Any other parse error is reworded by OptionErrorMessage, gets the dash hint where it
        // fits, and ends with status 2.
        err << "kolvane: " << WithDashHint(OptionErrorMessage(error, app), split.program) << '\n';
        return kBadArguments;
    }
    try {
        // A message from OptionTakenAsValue is reported like any Mistake, before the request is
        // built, so it is the one shown.
        if (auto message = OptionTakenAsValue(app)) throw Mistake{*message};
        ProgramRequest request = RequestOf(typed, localePaper);
        // The toolkit's arguments are attached only to a request that succeeds.
        request.toolkit = std::move(split.toolkit);
        return request;
    } catch (const Mistake& mistake) {
        err << "kolvane: " << mistake.message << '\n';
        return kBadArguments;
    }
}

}  // namespace kolvane
