#include "delivery/FileSaveDialog.h"

#include <QFileDialog>

namespace kolvane {

std::optional<QString> FileSaveDialog::AskSaveFileName(const QString& filter) {
    // No title, starting folder or starting name: the dialog opens as the
    // toolkit pleases. Qt reports a cancel as an empty name.
    const QString name =
        QFileDialog::getSaveFileName(parent_, QString(), QString(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

}  // namespace kolvane
