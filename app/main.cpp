#include "window/Form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kolvane"));
    // Ties the window to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kolvane.kolvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/256/org.kolvane.Kolvane.png")));
    // The report's numbers follow the user's number settings, read once here.
    kolvane::Form1 window(std::make_unique<kolvane::ClockRandomSource>(), kolvane::NumberSeparators::FromEnvironment());
    window.show();
    // Returns when the window closes, by "Quit" or by its close button.
    return QApplication::exec();
}
