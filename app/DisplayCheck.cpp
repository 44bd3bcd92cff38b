/*
 * Builds the QApplication under a temporary message handler, so a display that cannot be opened
 * ends the program with one line on stderr and status 1. While the application is constructed,
 * each non-fatal toolkit message is copied into a function-local list. After construction the
 * previous handler is put back, the held messages are replayed through it with their category, and
 * the list is emptied.
 */
#include "app/DisplayCheck.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kolvane {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage>& HeldMessages() {
    static QList<HeldMessage> messages;
    return messages;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// What is missing, in the user's terms.
std::string MissingDisplay() {
    // From most to least specific: a platform named in QT_QPA_PLATFORM is blamed first, then no
    // display at all, then DISPLAY before WAYLAND_DISPLAY when both are set.
    const std::string platform = Environment("QT_QPA_PLATFORM");
    const std::string x11 = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    if (!platform.empty()) return "the display platform \"" + platform + "\" could not be started";
    if (x11.empty() && wayland.empty()) return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    if (!x11.empty()) return "the display \"" + x11 + "\" could not be opened";
    return "the Wayland display \"" + wayland + "\" could not be opened";
}

// The toolkit reports a display it cannot open as a fatal message and then
// aborts; the program ends first, with its own message.
void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string line =
            "kolvane: cannot open the window: " + MissingDisplay() + ". kolvane-cli works without a display.\n";
        std::fputs(line.c_str(), stderr);
        // Flushed by hand before _Exit, which skips the normal shutdown, so the toolkit's own
        // abort never follows.
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessages().append({type, QByteArray(context.category), text});
}

}  // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessages);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& held : HeldMessages()) {
        // Rebuilt with no file, line or function, only the held category, which is all that was
        // kept.
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    HeldMessages().clear();
    return application;
}

}  // namespace kolvane
