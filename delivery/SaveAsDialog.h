#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

namespace kolvane {

// A kind of file a save dialog offers: "CSV tables" with the extensions
// that mark it, the first of them the one a bare name is given.
struct FileType {
    QString description;
    QStringList extensions;

    // The dialog's filter: "CSV tables (*.csv)".
    QString Filter() const;
};

// Where to save, and as which of the offered types.
struct SaveAsAnswer {
    QString path;
    std::size_t type = 0;
};

// The type a name is saved as, and the name with its extension: a name that
// ends in an extension of one of the offered types is saved as that type,
// whatever filter was chosen ("x.tsv" with the CSV filter is a TSV file);
// any other name gets the chosen type's first extension.
SaveAsAnswer SettleFileType(const QString& typed, std::size_t chosen, const std::vector<FileType>& types);

// Asks where to save a file of one of `types` (the first one offered first).
// The name's type and extension are settled first (see SettleFileType);
// only then, when that file exists, the user is asked whether to replace it,
// and "No" goes back to the dialog, so the question is always about the
// file that will be written. Nothing when the user cancels.
std::optional<SaveAsAnswer> AskSaveAs(QWidget* parent, const QString& title, const QString& suggested,
                                      const std::vector<FileType>& types);

}  // namespace kolvane
