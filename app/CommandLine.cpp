/*
 * Answers --help and --version before any display or window is made. AnswerWithoutWindow scans the
 * arguments after the program name and stops at the first of the two it meets. It writes either
 * the fixed help text or a one-line version on the given stream and returns exit status 0. When
 * neither appears it returns no status, and the caller goes on with every argument left as it was.
 */
#include "app/CommandLine.h"

#include <string_view>

namespace kolvane {
namespace {

// The whole help, written out unchanged by --help; it names exit statuses 0, 1 and 2, so a change
// to what the program returns belongs here too.
constexpr std::string_view kHelp =
    "Usage: kolvane [--help | --version]\n"
    "       kolvane [FILE...]\n"
    "       kolvane --sector\n"
    "       kolvane --sheet TABLE [--seed N] [--handout] [--explain] [--histograms]\n"
    "               [--chart] [--paper a4|letter] [--worksheet NAME]\n"
    "               [--encoding NAME] --output FILE.pdf\n"
    "\n"
    "Opens the Kolvane window, which rolls the economy of a science-fiction world:\n"
    "choose the world's seven profile values, tick its trade codes and starport\n"
    "class, and view the report, which can be edited, saved as a text file or\n"
    "printed. Everything is done in the window, with the keyboard or the mouse.\n"
    "\n"
    "With FILE (a .csv or .tsv table, an .ods or .xlsx workbook's first sheet, or\n"
    "a list of one world per line), each file opens in a sector window: the whole\n"
    "table with every world's economy rolled from a seed, as kolvane-cli --input\n"
    "FILE --seed N rolls it; change a world to see what follows with the same\n"
    "dice, print its economy sheet (Ctrl+P) or export it as PDF (Ctrl+Shift+E).\n"
    "\n"
    "With --sheet, the economy sheet of TABLE is written as a PDF file without a\n"
    "display and without a window: a heading, a table of every world and each\n"
    "world's report, with the economies of kolvane-cli --input TABLE --seed N.\n"
    "\n"
    "  --sector           open an empty sector window\n"
    "  --sheet TABLE      write the economy sheet of TABLE (needs --output)\n"
    "  --output FILE.pdf  the PDF file to write, all or nothing; - for stdout\n"
    "  --seed N           the seed of the dice (without it, a new one, told on\n"
    "                     standard error)\n"
    "  --handout          the players' handout: no seed, no dice\n"
    "  --explain          how each figure was made, on the referee's sheet\n"
    "  --histograms       each world's histogram beside its report\n"
    "  --chart            a bar chart of every world's final gross world product\n"
    "  --paper a4|letter  the paper (by default the locale's)\n"
    "  --worksheet NAME   the sheet of an .ods or .xlsx TABLE (by default its first)\n"
    "  --encoding NAME    how a text TABLE is written: utf-8, utf-16 or\n"
    "                     windows-1252 (by default UTF-8, or UTF-16 by its mark)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "The window needs a display; --sheet and kolvane-cli do not.\n"
    "Exit status: 0 done; 1 no display, or the sheet could not be written;\n"
    "2 a bad argument or a table that cannot be read.\n"
    "See kolvane(1) and kolvane-cli(1).\n";

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, char** argv, std::ostream& out) {
    // Index 0 is the program's name and is skipped; the order of the arguments decides, so
    // "--version --help" prints the version, and "--help" counts wherever it stands.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help") {
            out << kHelp;
            return 0;
        }
        if (argument == "--version") {
            // KOLVANE_VERSION comes from the build; the line reads "kolvane ", the version, then a
            // newline.
            out << "kolvane " << KOLVANE_VERSION << '\n';
            return 0;
        }
    }
    // Also the result when argc is 0 or 1, where the loop never runs.
    return std::nullopt;
}

}  // namespace kolvane
