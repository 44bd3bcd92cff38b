#include "app/SheetCommand.h"

#include "app/ProgramOptions.h"
#include "batch/InputProblem.h"
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "cli/InterruptCleanup.h"
#include "delivery/SaveEconomy.h"
#include "report/ByteSink.h"
#include "report/NumberFormat.h"
#include "sheet/ProblemText.h"
#include "sheet/SheetColumns.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetPdf.h"
#include "sheet/SheetSource.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace kolvane {
namespace {

constexpr int kWriteFailed = 1;
constexpr int kBadInput = 2;
// At most this many rows left out are named on stderr; the rest are counted.
constexpr std::size_t kNamedLeftOut = 20;

void Say(const std::string& line) {
    std::fputs(("kolvane: " + line + "\n").c_str(), stderr);
}

// A message that starts a sentence in the window starts lower case after "kolvane: ".
std::string Lowered(const QString& message) {
    QString text = message;
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text.toStdString();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A map asked for that the table cannot give, and what to do about it here.
std::string MapProblemText(const InputProblem& problem, const SheetOptions& options) {
    std::string text = ProblemWords(problem);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (problem.hint == ProblemHint::ChooseColumn) return text + "; name the one to use with --hex-column";
    if (options.placeColumn.empty()) return text + "; name it with --hex-column, or leave the map out with --no-map";
    return text;
}

void NameLeftOut(const SheetSource& source) {
    for (std::size_t i = 0; i < source.leftOut.size() && i < kNamedLeftOut; ++i) {
        Say("left out of the sheet: " + source.leftOut[i].toStdString());
    }
    if (source.leftOut.size() > kNamedLeftOut) {
        Say("and " + std::to_string(source.leftOut.size() - kNamedLeftOut) + " more rows without a world left out");
    }
}

// The table read and rolled, as the sheet is made from it; the table and
// its economies are dropped once the sheet's source holds what it needs.
std::shared_ptr<const SheetSource> ReadSource(const SheetRequest& request, std::uint64_t seed) {
    const WorldFile table = ReadWholeWorldFile(request.table, request.read);
    const TableEconomies economies = RollEconomies(table.rows, seed, 1);
    return std::make_shared<const SheetSource>(SheetSourceOf(table, economies, FileOrder(table), QDate::currentDate()));
}

// Paints the sheet straight into its file, page by page: the file's bytes
// are never all in memory. An interruption removes the temporary file.
int WriteSheet(const SheetRequest& request, const Sheet& sheet) {
    const QPageLayout layout = SheetPageLayout(request.paper);
    if (request.output == "-") {
        DescriptorSink standardOutput(STDOUT_FILENO, "standard output");
        try {
            WriteSheetPdf(standardOutput, sheet, layout, NoProgress);
        } catch (const OutputError&) {
            Say("could not write the sheet to standard output");
            return kWriteFailed;
        }
        return 0;
    }
    InterruptGuard interrupted;
    QString earlierFileCut;
    SaveResult saved;
    try {
        saved = SaveStreamed(
            QFile::decodeName(request.output.c_str()), QStringLiteral("the sheet"),
            [&](ByteSink& file) { WriteSheetPdf(file, sheet, layout, NoProgress); }, earlierFileCut, &interrupted);
    } catch (...) {
        if (!earlierFileCut.isEmpty()) Say(Lowered(earlierFileCut));
        throw;
    }
    if (saved.status == SaveResult::Status::Failed) {
        Say(Lowered(saved.message));
        return kWriteFailed;
    }
    return 0;
}

int MakeSheet(const SheetRequest& request) {
    const std::uint64_t seed = request.seed ? *request.seed : NewSeed();
    std::shared_ptr<const SheetSource> source;
    try {
        source = ReadSource(request, seed);
    } catch (const InputError& error) {
        Say(Lowered(ProblemText(error.Problem())));
        return kBadInput;
    }
    if (source->worlds.empty()) {
        Say(request.table + " holds no world to put on a sheet");
        return kBadInput;
    }
    SheetOptions options = request.options;
    try {
        if (request.columns) options.columns = SheetColumnsNamed(*request.columns, source->sourceColumns);
    } catch (const InputError& error) {
        Say(Lowered(ProblemText(error.Problem())));
        return kBadInput;
    }
    std::optional<Sheet> sheet;
    try {
        sheet.emplace(BuildSheetPageByPage(source, options, NumberSeparators::FromEnvironment()));
    } catch (const InputError& error) {
        Say(MapProblemText(error.Problem(), options));
        return kBadInput;
    }
    // Told once the sheet can be made: a sheet refused has no seed and leaves nothing out.
    if (!request.seed)
        Say("the sheet's seed is " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " makes it again)");
    NameLeftOut(*source);
    try {
        return WriteSheet(request, *sheet);
    } catch (const SheetDoesNotFit& error) {
        Say(std::string("cannot lay out the sheet: ") + error.what());
        return kBadInput;
    }
}

}  // namespace

int RunSheetCommand(const SheetRequest& request, char* programName) {
    // The sheet is drawn, never shown: Qt's offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    if (request.output != "-" && SameFile(request.table, request.output)) {
        Say("the sheet would be written over its own table " + request.table + "; choose another --output");
        return kBadInput;
    }
    try {
        return MakeSheet(request);
    } catch (const std::bad_alloc&) {
        // Everything the sheet held is freed by now, so the message can be made.
        Say("there is not enough memory to make the sheet of " + request.table);
        return kWriteFailed;
    }
}

}  // namespace kolvane
