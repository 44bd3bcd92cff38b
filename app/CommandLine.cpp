#include "app/CommandLine.h"

#include <string_view>

namespace kolvane {
namespace {

constexpr std::string_view kHelp =
    "Usage: kolvane [--help | --version]\n"
    "       kolvane [FILE...]\n"
    "       kolvane --sector\n"
    "\n"
    "Opens the Kolvane window, which rolls the economy of a science-fiction world:\n"
    "choose the world's seven profile values, tick its trade codes and starport\n"
    "class, and view the report, which can be edited, saved as a text file or\n"
    "printed. Everything is done in the window, with the keyboard or the mouse.\n"
    "\n"
    "With FILE (a .csv or .tsv table, or a list of one world per line), each file\n"
    "opens in a sector window: the whole table with every world's economy rolled\n"
    "from a seed, as kolvane-cli --input FILE --seed N rolls it; change a world to\n"
    "see what follows with the same dice.\n"
    "\n"
    "  --sector   open an empty sector window\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The window needs a display. kolvane-cli rolls economies without one.\n"
    "See kolvane(1) and kolvane-cli(1).\n";

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, char** argv, std::ostream& out) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help") {
            out << kHelp;
            return 0;
        }
        if (argument == "--version") {
            out << "kolvane " << KOLVANE_VERSION << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace kolvane
