#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/SectorStart.h"
#include "app/SheetCommand.h"
#include "window/Form1.h"
#include "window/RawPicture.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <iostream>

int main(int argc, char* argv[]) {
    if (const auto status = kolvane::AnswerWithoutWindow(argc, argv, std::cout)) return *status;
    // "--sheet" makes a PDF file without a display and opens no window.
    if (const auto status = kolvane::RunSheetCommand(argc, argv)) return *status;
    const auto application = kolvane::OpenDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolvane"));
    // Ties the window to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kolvane.kolvane"));
    // Window managers show a window's own icon small; shells that show it
    // large take the installed icon of the desktop entry.
    const QImage icon =
        kolvane::RawPicture(QStringLiteral(":/icons/window-icon.argb32"), QSize(48, 48), kolvane::kRawIconFormat);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    QApplication::setOrganizationName(QStringLiteral("kolvane"));
    // "kolvane FILE..." and "kolvane --sector" open the sector window instead.
    const auto sector = kolvane::ReadSectorRequest(QApplication::arguments());
    if (sector.open) {
        kolvane::OpenSectorWindows(sector, kolvane::NumberSeparators::FromEnvironment());
        return QApplication::exec();
    }
    // The report's numbers follow the user's number settings, read once here.
    kolvane::Form1 window(std::make_unique<kolvane::ClockRandomSource>(), kolvane::NumberSeparators::FromEnvironment());
    window.show();
    // Returns when the window closes, by "Quit" or by its close button.
    return QApplication::exec();
}
