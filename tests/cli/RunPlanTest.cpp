/*
 * Tests the command-line front end in two stages: ParseArguments turns the arguments into a line
 * or an exit status, writing to the out and err streams, and MakeRunPlan turns an accepted line
 * into a RunPlan or throws InputError. The Parse helper adds the program name and captures both
 * streams. PlanMessage folds both stages into one string, so tables of refused combinations can be
 * checked by a fragment of their message. Help text, its wrapping to a width, HelpWidth's limits
 * and the wording of option errors are checked from the captured streams.
 */
#include "cli/CliError.h"
#include "cli/CommandLineParser.h"
#include "cli/RunPlan.h"
#include "generator/RecordFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// One parse together with what it wrote; arguments.line is empty when parsing stopped for help,
// version or an error.
struct Parsed {
    ParsedArguments arguments;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<const char*> arguments, std::size_t helpWidth = 80) {
    // The first argument stands for the program name, so callers give only the arguments after it.
    arguments.insert(arguments.begin(), "kolvane-cli");
    std::ostringstream out;
    std::ostringstream err;
    // Both strings start empty and are filled only after ParseArguments has returned, once
    // everything it wrote is in the streams.
    Parsed parsed{ParseArguments(static_cast<int>(arguments.size()), arguments.data(), out, err, helpWidth), {}, {}};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

// The plan of a command line, or the message that rejects it.
std::string PlanMessage(std::vector<const char*> arguments) {
    const Parsed parsed = Parse(std::move(arguments));
    // A parse failure is reported with its stderr text, so one case table can expect either a
    // parser message or a plan message through the same helper.
    if (!parsed.arguments.line) return "not parsed: " + parsed.err;
    // MakeRunPlan refuses only by throwing InputError; the plan itself is dropped because only
    // acceptance matters here.
    try {
        MakeRunPlan(*parsed.arguments.line);
        return "accepted";
    } catch (const InputError& error) {
        return error.what();
    }
}

TEST(RunPlan, ReadsEveryOption) {
    const Parsed parsed = Parse({"766A500", "--codes", "Ag,Ri", "--starport", "-", "--seed", "7", "--count", "3",
                                 "--format", "csv", "--output", "out.csv"});
    ASSERT_TRUE(parsed.arguments.line);
    const RunPlan plan = MakeRunPlan(*parsed.arguments.line);
    ASSERT_TRUE(plan.world);
    EXPECT_EQ(ProfileText(plan.world->world.profile), "766A500");
    EXPECT_EQ(TradeCodesText(plan.world->world.codes), "Ag,Ri");
    // A starport of "-" yields an empty set rather than an error.
    EXPECT_TRUE(plan.world->world.starports.Empty());
    EXPECT_EQ(plan.seed, 7u);
    EXPECT_EQ(plan.count, 3u);
    EXPECT_EQ(plan.format, OutputFormat::Csv);
    EXPECT_EQ(plan.outputPath, "out.csv");
    EXPECT_FALSE(plan.dice);
    EXPECT_FALSE(plan.stats);

    const Parsed fromInput = Parse({"--input", "-", "--stats", "--count", "10"});
    ASSERT_TRUE(fromInput.arguments.line);
    const RunPlan inputPlan = MakeRunPlan(*fromInput.arguments.line);
    EXPECT_EQ(inputPlan.inputPath, "-");
    // With --input the worlds come from the file, so the plan carries no single world.
    EXPECT_FALSE(inputPlan.world);
    EXPECT_TRUE(inputPlan.stats);
}

struct Combination {
    std::vector<const char*> arguments;
    const char* message;
};

TEST(RunPlan, RejectsOptionsThatDoNotGoTogether) {
    // Each case pairs arguments with a fragment of the expected message; a fragment is kept short
    // where the full sentence goes on to name other options.
    const std::vector<Combination> cases = {
        {{}, "give a world PROFILE such as 766A500, or --input FILE"},
        {{"766A500", "--input", "w.txt"}, "give either a PROFILE or --input FILE, not both"},
        {{"--input", "w.txt", "--codes", "Ag"}, "with --input each line or row gives its own"},
        {{"--input", "w.txt", "--starport", "A"}, "with --input each line or row gives its own"},
        {{"--input", "w.txt", "--name", "Regina"}, "with --input each line or row gives its own"},
        {{"766A500", "--input-format", "csv"}, "--input-format tells how to read --input FILE"},
        {{"--input", "w.txt", "--input-format", "xls"},
         "--input-format 'xls' is not one of lines, csv, tsv, ods, xlsx"},
        {{"--input", "w.txt", "--profile-column", "UPP"}, "the --*-column options name the columns of a CSV or TSV"},
        {{"766A500", "--name", ""}, "--name needs a name; leave it out for a world without one"},
        {{"766A500", "--name", "two\nlines"}, "name 'two?lines' holds a control character"},
        {{"766A500", "--dice", "10,10,4,8,7,1,7", "--seed", "1"}, "--dice and --seed cannot be used together"},
        {{"766A500", "--dice", "10,10,4,8,7,1,7", "--count", "2"},
         "--dice replays one run, so --count must be 1, not 2"},
        {{"--input", "w.txt", "--dice", "10,10,4,8,7,1,7"}, "--dice replays one world's run"},
        {{"766A500", "--stats", "--format", "explain"},
         "--stats gives figures over many runs; --format explain follows a single run"},
        {{"766A500", "--format", "xml"}, "--format 'xml' is not one of report, json, csv, tsv, xlsx, ods, explain"},
        {{"766A500", "--format", "xlsx"}, "--format xlsx writes a workbook, which is a file: give --output FILE.xlsx"},
        {{"766A500", "--format", "ods", "--output", "-"}, "give --output FILE.ods"},
        {{"766A500", "--format", "ods", "--output", "x.ods", "--stats"}, "not as --format ods"},
        {{"766A500", "--worksheet", "Spinward"}, "--worksheet names the sheet of the workbook --input FILE reads"},
        {{"--input", "w.xlsx", "--worksheet", ""}, "--worksheet needs the name of a sheet"},
        {{"766A500", "--encoding", "utf-16"}, "--encoding tells how to read the text of --input FILE"},
        {{"--input", "w.csv", "--encoding", "latin9"}, "--encoding 'latin9' is not one of utf-8, utf-16, windows-1252"},
        {{"--input", "w.csv", "--decimal-point"}, "--decimal-point is for --format csv"},
        {{"766A500", "--output", ""}, "--output needs a file name"},
        {{"766A500", "--stats", "--count", "4294967296"}, "--stats counts at most 4294967295 runs"},
        // The dice are checked against the ranges the given codes make.
        {{"766A500", "--codes", "As", "--dice", "6,10,4,8,7,1,7"}, "the Resources die '6' is not in its range 0-5"},
    };
    for (const auto& [arguments, message] : cases) {
        const std::string got = PlanMessage(arguments);
        // A substring match passes wherever the fragment sits in the message; the whole message is
        // printed when the fragment is absent.
        EXPECT_NE(got.find(message), std::string::npos) << got;
    }
    // The --stats count limit includes its end: 4294967295 is accepted here, while 4294967296 is
    // refused in the table above.
    EXPECT_EQ(PlanMessage({"766A500", "--stats", "--format", "report", "--count", "4294967295"}), "accepted");
    EXPECT_EQ(PlanMessage({"766A500", "--dice", "10,10,4,8,7,1,7", "--count", "1"}), "accepted");
    EXPECT_EQ(PlanMessage({"--input", "w.txt", "--input-format", "tsv", "--name-column", "World"}), "accepted");
    // The test expects an upper-case .CSV name to count as CSV or TSV input, since the column
    // options are refused for other inputs.
    EXPECT_EQ(PlanMessage({"--input", "W.CSV", "--starport-column", "Port"}), "accepted");
    EXPECT_EQ(PlanMessage({"--input", "w.xlsx", "--worksheet", "Trailing", "--format", "ods", "--output", "e.ods"}),
              "accepted");
    // Encoding names are matched without regard to case: Windows-1252 is accepted, while the
    // refusal message lists windows-1252.
    EXPECT_EQ(PlanMessage({"--input", "w.csv", "--encoding", "Windows-1252", "--format", "csv", "--decimal-point"}),
              "accepted");
}

TEST(RunPlan, CountingEveryOutcomeTakesNoDiceAndOneFigureByItsKey) {
    const std::vector<Combination> refused = {
        {{"766A500", "--exact", "--count", "5"}, "--exact counts every outcome of the dice; --count sets"},
        {{"766A500", "--exact", "--seed", "1"}, "--exact counts every outcome of the dice; --seed chooses them"},
        {{"766A500", "--exact", "--dice", "10,10,4,8,7,1,7"}, "--dice chooses them for a run"},
        {{"766A500", "--exact", "--format", "explain"}, "--format explain follows a single run"},
        {{"766A500", "--distribution", "culture", "--count", "2"}, "--distribution counts every outcome"},
        {{"766A500", "--distribution", "culture", "--exact"}, "--distribution writes one figure's whole"},
        {{"766A500", "--distribution", "culture", "--stats"}, "--distribution writes one figure's whole"},
        {{"766A500", "--distribution", "culture", "--format", "report"}, "--distribution writes CSV or JSON"},
        {{"766A500", "--distribution", "Culture"}, "--distribution 'Culture' is not a figure; give one of resources,"},
        {{"766A500", "--distribution", "cultureDigit"}, "is not a figure"},
    };
    for (const auto& [arguments, message] : refused) {
        const std::string got = PlanMessage(arguments);
        EXPECT_NE(got.find(message), std::string::npos) << got;
    }

    const Parsed exact = Parse({"--input", "w.csv", "--exact", "--stats", "--format", "json"});
    ASSERT_TRUE(exact.arguments.line);
    const RunPlan exactPlan = MakeRunPlan(*exact.arguments.line);
    EXPECT_TRUE(exactPlan.exact);
    // Counts() holds for an --exact plan, which here also combines with --stats and JSON and reads
    // its worlds from a file.
    EXPECT_TRUE(exactPlan.Counts());
    EXPECT_FALSE(exactPlan.distribution);

    // A distribution is CSV unless JSON is asked for; the balance is one too.
    for (const auto& [key, format] :
         {std::pair{"finalGrossWorldProduct", OutputFormat::Csv}, std::pair{"tradeBalanceLabel", OutputFormat::Csv}}) {
        // Neither case gives --format, so the expected Csv is the default; tradeBalanceLabel shows
        // that a label field is also accepted as a distribution key.
        const Parsed parsed = Parse({"766A500", "--distribution", key});
        ASSERT_TRUE(parsed.arguments.line);
        const RunPlan plan = MakeRunPlan(*parsed.arguments.line);
        ASSERT_TRUE(plan.distribution);
        // distribution holds an index into kRecordFields, so the key at that index must be the one
        // given.
        EXPECT_EQ(kRecordFields[*plan.distribution].key, key);
        EXPECT_EQ(plan.format, format);
        EXPECT_FALSE(plan.exact);
    }
    // An explicit --format json replaces the CSV default.
    const Parsed json = Parse({"766A500", "--distribution", "labor", "--format", "json"});
    EXPECT_EQ(MakeRunPlan(*json.arguments.line).format, OutputFormat::Json);
}

TEST(ParseArguments, AnswersHelpAndVersion) {
    const Parsed version = Parse({"--version"});
    // --version ends parsing with exit status 0 and writes the name and version to standard output
    // only.
    EXPECT_FALSE(version.arguments.line);
    EXPECT_EQ(version.arguments.exitStatus, 0);
    EXPECT_EQ(version.out, "kolvane-cli 1.0.0\n");

    const Parsed help = Parse({"--help"});
    EXPECT_FALSE(help.arguments.line);
    EXPECT_EQ(help.arguments.exitStatus, 0);
    EXPECT_EQ(help.err, "");
    // Help must mention each of these 25 entries somewhere on standard output.
    for (const char* option :
         {"PROFILE",      "--name",        "--codes",          "--starport",     "--dice",
          "--seed",       "--count",       "--input",          "--input-format", "--delimiter",
          "--keep-going", "--name-column", "--profile-column", "--codes-column", "--starport-column",
          "--output",     "--format",      "--stats",          "--exact",        "--distribution",
          "--version",    "--help",        "--worksheet",      "--encoding",     "--decimal-point"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Every option but --help and --version shows an example.
    std::size_t examples = 0;
    // Searching again from one past each match counts every occurrence exactly once.
    for (auto at = help.out.find("Example: "); at != std::string::npos; at = help.out.find("Example: ", at + 1)) {
        ++examples;
    }
    // 23 is the 25 entries listed above, less --help and --version, with one example each.
    EXPECT_EQ(examples, 23u);
    for (const char* section : {"\nOutput:\n", "\nNumbers in JSON and CSV:\n", "\nStatistics (--stats):\n",
                                "\nExact (--exact, --distribution):\n", "\nTables:\n", "\nProblems:\n", "\nDice:\n",
                                "\nExamples:\n", "\nExit status: "}) {
        EXPECT_NE(help.out.find(section), std::string::npos) << section;
    }
}

TEST(ParseArguments, FitsTheHelpToTheWidthGiven) {
    // The widths are HelpWidth's lower limit, its default and its upper limit.
    for (const std::size_t width : {60u, 80u, 100u}) {
        const std::string help = Parse({"--help"}, width).out;
        std::istringstream lines(help);
        std::size_t widest = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), width) << line;
            widest = std::max(widest, line.size());
        }
        // Filled, not merely short.
        EXPECT_GE(widest, width - 5) << width;
        // Words are moved, never cut or lost.
        std::istringstream words(help);
        // Splitting on whitespace and finding tradecodes as a whole word shows that wrapping did
        // not break it across lines.
        const std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
        EXPECT_NE(std::find(all.begin(), all.end(), "tradecodes"), all.end());
    }
    // A command that does not fit goes on after a shell's " \", an option with its value.
    const std::string narrow = Parse({"--help"}, 60).out;
    // At width 60 the example command breaks after --starport A,B, and the continuation is
    // indented six spaces so --seed stays with 42.
    EXPECT_NE(
        narrow.find("  kolvane-cli 8A7C934 --codes In,Ri --starport A,B \\\n      --seed 42 --count 3 --format json\n"),
        std::string::npos)
        << narrow;
}

TEST(HelpWidth, FollowsTheTerminalWithinLimits) {
    const std::vector<std::pair<std::optional<std::size_t>, std::size_t>> cases = {
        {std::nullopt, 80}, {0, 80}, {40, 60}, {60, 60}, {79, 79}, {100, 100}, {250, 100},
    };
    // Columns below 60 give 60, columns above 100 give 100, and none or 0 fall back to 80; values
    // in between pass through unchanged.
    for (const auto& [columns, width] : cases) EXPECT_EQ(HelpWidth(columns), width) << columns.value_or(0);
}

TEST(ParseArguments, RewordsOptionErrorsInTheToolsOwnVoice) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        // Unknown options, with the option most likely meant.
        {{"766A500", "--cout", "5"}, "unknown option '--cout'; did you mean '--count'?"},
        {{"766A500", "5", "--cout"}, "unknown option '--cout'; did you mean '--count'?"},
        {{"766A500", "--cout=5"}, "unknown option '--cout'; did you mean '--count'?"},
        {{"766A500", "-count", "5"}, "unknown option '-count'; did you mean '--count'?"},
        {{"766A500", "--Seed", "5"}, "unknown option '--Seed'; did you mean '--seed'?"},
        {{"766A500", "--fromat", "csv"}, "unknown option '--fromat'; did you mean '--format'?"},
        {{"766A500", "--star", "A"}, "unknown option '--star'; did you mean '--starport'?"},
        {{"766A500", "--inputformat", "csv"}, "unknown option '--inputformat'; did you mean '--input-format'?"},
        {{"766A500", "--xyzzy"}, "unknown option '--xyzzy' (see --help for the options)"},
        {{"766A500", "-x"}, "unknown option '-x' (see --help for the options)"},
        // Arguments nothing takes.
        {{"766A500", "5"}, "unexpected argument '5'"},
        {{"766A500", "8A7C934"}, "unexpected argument '8A7C934'"},
        {{"766A500", "-5"}, "unexpected argument '-5'"},
        {{"766A500", "--", "--count"}, "unexpected argument '--count'"},
        // Options given twice, or without their values.
        {{"766A500", "--count", "1", "--count", "2"}, "--count is given twice"},
        {{"766A500", "--seed=1", "--seed", "2", "--seed", "3"}, "--seed is given 3 times"},
        {{"766A500", "--count"}, "--count needs a value"},
        {{"766A500", "--name="}, "--name needs a value"},
        {{"--input"}, "--input needs a value"},
        {{"766A500", "--count", "--seed", "4"}, "--count needs a value, not the option '--seed'"},
        {{"766A500", "--format", "--count", "3"}, "--format needs a value, not the option '--count'"},
        {{"766A500", "--name", "--stats"}, "--name needs a value, not the option '--stats'"},
        {{"766A500", "--stats=yes"}, "--stats takes no value"},
    };
    // Each message must be the whole of stderr, prefixed with the program name and ended by a
    // newline, with nothing on stdout and exit status kExitBadInput.
    for (const auto& [arguments, message] : cases) {
        const Parsed parsed = Parse(arguments);
        EXPECT_FALSE(parsed.arguments.line) << message;
        EXPECT_EQ(parsed.arguments.exitStatus, kExitBadInput) << message;
        EXPECT_EQ(parsed.err, "kolvane-cli: " + message + "\n");
        EXPECT_EQ(parsed.out, "");
    }
    // Values that only look like options are values.
    EXPECT_TRUE(Parse({"--input", "-", "--count", "2"}).arguments.line);
    // Repeating a flag such as --stats is accepted, unlike repeating an option that takes a value,
    // which is refused as given twice.
    EXPECT_TRUE(Parse({"766A500", "--stats", "--stats"}).arguments.line);
}

}  // namespace
}  // namespace kolvane
