#pragma once

#include "delivery/SaveEconomy.h"

class QWidget;

namespace kolvane {

// The window's save dialog (its CommonDialog1): Qt's standard save-file
// dialog with the given filter and no overwrite question, since saving
// replaces an existing file without asking.
class FileSaveDialog final : public SaveFileDialog {
public:
    explicit FileSaveDialog(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<QString> AskSaveFileName(const QString& filter) override;

private:
    QWidget* parent_;
};

}  // namespace kolvane
