#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "window/Form1.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

int main(int argc, char* argv[]) {
    if (const auto status = kolvane::AnswerWithoutWindow(argc, argv, std::cout)) return *status;
    const auto application = kolvane::OpenDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolvane"));
    // Ties the window to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kolvane.Kolvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/256/org.kolvane.Kolvane.png")));
    kolvane::Form1 window;
    window.show();
    // Returns when the window closes, by "Quit" or by its close button.
    return QApplication::exec();
}
