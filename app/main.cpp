#include "app/DisplayCheck.h"
#include "app/ProgramOptions.h"
#include "app/SectorStart.h"
#include "app/SheetCommand.h"
#include "exact/FreedMemory.h"
#include "sheet/SheetPdf.h"
#include "window/Form1.h"
#include "window/RawPicture.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <iostream>

int main(int argc, char* argv[]) {
    kolvane::KeepFreedMemoryForCounts();
    // Every argument is read before anything opens: --help and --version
    // answer, and a mistake is told, without a display.
    const auto read = kolvane::ReadProgramArguments(argc, argv, std::cout, std::cerr, kolvane::LocalePaper());
    if (const int* status = std::get_if<int>(&read)) return *status;
    const kolvane::ProgramRequest& request = std::get<kolvane::ProgramRequest>(read);
    // "--sheet" makes a PDF file without a display and opens no window.
    if (request.mode == kolvane::ProgramRequest::Mode::Sheet) return kolvane::RunSheetCommand(request.sheet, argv[0]);

    // The toolkit's own arguments go to its application, which keeps them.
    std::vector<std::string> toolkit = request.toolkit;
    std::vector<char*> toolkitArgv;
    toolkitArgv.reserve(toolkit.size() + 1);
    for (std::string& argument : toolkit) toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkit.size());
    const auto application = kolvane::OpenDisplay(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName(QStringLiteral("kolvane"));
    // Ties the window to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kolvane.kolvane"));
    // Window managers show a window's own icon small; shells that show it
    // large take the installed icon of the desktop entry.
    const QImage icon =
        kolvane::RawPicture(QStringLiteral(":/icons/window-icon.argb32"), QSize(48, 48), kolvane::kRawIconFormat);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    QApplication::setOrganizationName(QStringLiteral("kolvane"));
    // The numbers follow the user's number settings, read once here.
    const kolvane::NumberSeparators separators = kolvane::NumberSeparators::FromEnvironment();
    // "kolvane FILE..." and "kolvane --sector" open the sector window instead.
    if (request.mode == kolvane::ProgramRequest::Mode::Sector) {
        kolvane::OpenSectorWindows(request.files, request.seed, separators);
        return QApplication::exec();
    }
    kolvane::Form1 window(std::make_unique<kolvane::ClockRandomSource>(), separators);
    window.show();
    // Returns when the window closes, by "Quit" or by its close button.
    return QApplication::exec();
}
