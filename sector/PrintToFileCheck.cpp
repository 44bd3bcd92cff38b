#include "sector/PrintToFileCheck.h"

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <sys/stat.h>

namespace kolvane {
namespace {

// What a file of this name is, when it is a kind that would keep its
// opening waiting; nothing for a file, a folder, a device or no file at all.
QString WaitingKind(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(status.st_mode)) return QStringLiteral("a socket");
    return {};
}

}  // namespace

PrintToFileCheck::PrintToFileCheck(QPrintPreviewDialog& preview) : QObject(&preview) {
    // The preview makes its print dialog when Print is first pressed.
    preview.installEventFilter(this);
}

bool PrintToFileCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(static_cast<QChildEvent*>(event)->child())) Guard(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

void PrintToFileCheck::Guard(QDialog& printDialog) {
    auto* buttons = printDialog.findChild<QDialogButtonBox*>();
    if (buttons == nullptr || buttons->property("kolvaneGuarded").toBool()) return;
    buttons->setProperty("kolvaneGuarded", true);
    // Every way of pressing Print (a click, Enter, Space) goes through the
    // button box's accepted(): the dialog hears it only once the name is checked.
    disconnect(buttons, &QDialogButtonBox::accepted, &printDialog, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, &printDialog, [&printDialog] {
        if (MayPrintTo(printDialog)) printDialog.accept();
    });
}

bool PrintToFileCheck::MayPrintTo(QDialog& printDialog) {
    auto* name = printDialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (name == nullptr || !name->isEnabled()) return true;
    const QString kind = WaitingKind(name->text());
    if (kind.isEmpty()) return true;
    QMessageBox::warning(&printDialog, QStringLiteral("Print to File"),
                         QStringLiteral("%1 is %2, not a file: a sheet printed to a file is written to a file. "
                                        "Choose another name.")
                             .arg(name->text(), kind));
    return false;
}

}  // namespace kolvane
