/*
 * Reads the arguments of kolvane --sheet into a SheetRequest by hand. AsksForSheet says whether
 * --sheet is present; ReadSheetArguments then walks every argument and accepts only the ten names
 * in kOptions. Each value comes from after '=' or from the next argument, and Apply stores it. The
 * first mistake ends the walk; the table, the output and the --explain/--handout clash are checked
 * after it.
 */
#include "app/SheetArguments.h"

#include "generator/World.h"

#include <array>
#include <string_view>

namespace kolvane {
namespace {

// Any argument not named here is a mistake with --sheet, a bare file name included.
constexpr std::array<std::string_view, 10> kOptions = {
    "--sheet", "--seed", "--handout", "--explain", "--histograms", "--chart", "--paper", "--output", "--worksheet",
    "--encoding"};

bool TakesValue(std::string_view option) {
    return option == "--sheet" || option == "--seed" || option == "--paper" || option == "--output" ||
           option == "--worksheet" || option == "--encoding";
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Applies one option and its value; returns a mistake, if any.
std::optional<ArgumentError> Apply(SheetRequest& request, std::string_view option, std::string_view value) {
    // A repeated option overwrites: --seed 1 --seed 2 leaves seed 2.
    if (option == "--sheet") {
        request.table = value;
    } else if (option == "--seed") {
        const auto seed = ParseWholeNumber<std::uint64_t>(value);
        if (!seed)
            return ArgumentError{"the seed " + Quoted(value) + " is not a whole number from 0 to 18446744073709551615"};
        request.seed = seed;
    } else if (option == "--paper") {
        if (value == "a4" || value == "A4") {
            request.paper = QPageSize::A4;
        } else if (value == "letter" || value == "Letter") {
            request.paper = QPageSize::Letter;
        } else {
            return ArgumentError{"the paper " + Quoted(value) + " is not a4 or letter"};
        }
    } else if (option == "--output") {
        request.output = value;
    } else if (option == "--worksheet") {
        if (value.empty()) return ArgumentError{"--worksheet needs the name of a sheet"};
        request.read.worksheet = value;
    } else if (option == "--encoding") {
        request.read.encoding = EncodingNamed(value);
        if (!request.read.encoding) {
            return ArgumentError{"the encoding " + Quoted(value) + " is not one of utf-8, utf-16, windows-1252"};
        }
    } else if (option == "--handout") {
        request.options.kind = SheetKind::Handout;
    } else if (option == "--explain") {
        request.options.explanations = true;
    } else if (option == "--histograms") {
        request.options.histograms = true;
    } else if (option == "--chart") {
        request.options.productChart = true;
    }
    return std::nullopt;
}

}  // namespace

// Any position counts, even after "--", and "--sheet=TABLE" counts too.
bool AsksForSheet(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--sheet" || argument.starts_with("--sheet=")) return true;
    }
    return false;
}

std::variant<SheetRequest, ArgumentError> ReadSheetArguments(int argc, char** argv, QPageSize::PageSizeId localePaper) {
    SheetRequest request;
    request.paper = localePaper;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        std::optional<std::string_view> value;
        // Only a two-dash argument is split, at its first '=': --sheet=a=b.csv names the table
        // a=b.csv.
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        bool known = false;
        for (const std::string_view option : kOptions) known = known || option == argument;
        if (!known) return ArgumentError{"unknown argument " + Quoted(argument) + " with --sheet (see kolvane --help)"};
        if (TakesValue(argument) && !value) {
            // "--sheet --output x" misses the table: an option is no value ("--sheet=--x" can name such a file).
            if (index + 1 >= argc || std::string_view(argv[index + 1]).starts_with("--")) {
                return ArgumentError{std::string(argument) + " needs a value"};
            }
            value = argv[++index];
        } else if (!TakesValue(argument) && value) {
            return ArgumentError{std::string(argument) + " takes no value"};
        }
        if (auto error = Apply(request, argument, value.value_or(std::string_view()))) return *error;
    }
    // Checked only after every argument is applied, so the options may come in any order;
    // "--sheet=" with nothing after the '=' fails here.
    if (request.table.empty()) return ArgumentError{"--sheet needs a table: --sheet TABLE"};
    if (request.output.empty()) return ArgumentError{"--sheet needs a file to write: --output FILE.pdf"};
    if (request.options.explanations && request.options.kind == SheetKind::Handout) {
        return ArgumentError{"--explain is for the referee's sheet, not the players' --handout"};
    }
    return request;
}

}  // namespace kolvane
