/*
 * Shows the message in a modal Qt warning box and returns once the user dismisses it.
 */
#include "window/WarningPresenter.h"

#include <QMessageBox>

namespace kolvane {

void MessageBoxWarnings::ShowWarning(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox::warning(parent, title, message);
}

}  // namespace kolvane
