/*
 * Runs a save dialog over a list of file types. The suggested name's extension picks the first
 * filter, and a name without a known extension gets the chosen type's extension. Replacing an
 * existing file is confirmed in a separate question before the answer is returned.
 */
#include "delivery/SaveAsDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kolvane {
namespace {

std::optional<std::size_t> TypeOfExtension(const QString& path, const std::vector<FileType>& types) {
    // QFileInfo takes the text after the last dot, so "a.tar.gz" matches on "gz"; the first type
    // listing it, in any case, wins.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) return std::nullopt;
    for (std::size_t type = 0; type < types.size(); ++type) {
        if (types[type].extensions.contains(suffix, Qt::CaseInsensitive)) return type;
    }
    return std::nullopt;
}

std::size_t ChosenType(const QFileDialog& dialog, const std::vector<FileType>& types) {
    const QString filter = dialog.selectedNameFilter();
    for (std::size_t type = 0; type < types.size(); ++type) {
        if (types[type].Filter() == filter) return type;
    }
    // A filter text that matches no type falls back to the first type.
    return 0;
}

bool MayReplace(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Replace the File?"),
                    QStringLiteral("%1 already exists.").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("replaceQuestion"));
    box.setInformativeText(QStringLiteral("Do you want to replace it?"));
    // No is the default, so pressing Enter keeps the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

QString FileType::Filter() const {
    QStringList patterns;
    // Extensions "txt" and "text" under "Text" give "Text (*.txt *.text)".
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
}

SaveAsAnswer SettleFileType(const QString& typed, std::size_t chosen, const std::vector<FileType>& types) {
    if (const auto named = TypeOfExtension(typed, types)) return {typed, *named};
    // With no known extension, "report" with the CSV type chosen becomes "report.csv", and
    // "report.bak" becomes "report.bak.csv"; chosen must index types, and that type needs at least
    // one extension.
    return {typed + QLatin1Char('.') + types[chosen].extensions.front(), chosen};
}

std::optional<SaveAsAnswer> AskSaveAs(QWidget* parent, const QString& title, const QString& suggested,
                                      const std::vector<FileType>& types) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about the name as typed, before its extension is
    // settled: the question is asked here, about the file that is written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileType& type : types) filters << type.Filter();
    dialog.setNameFilters(filters);
    if (const auto suggestedType = TypeOfExtension(suggested, types))
        dialog.selectNameFilter(filters[static_cast<qsizetype>(*suggestedType)]);
    dialog.selectFile(suggested);
    while (dialog.exec() == QDialog::Accepted) {
        const QString typed = dialog.selectedFiles().value(0);
        // An empty selection reopens the dialog rather than returning.
        if (typed.isEmpty()) continue;
        const SaveAsAnswer answer = SettleFileType(typed, ChosenType(dialog, types), types);
        if (!QFileInfo::exists(answer.path) || MayReplace(&dialog, answer.path)) return answer;
        // After a No, the dialog reopens showing the settled name, extension included.
        dialog.selectFile(answer.path);
    }
    return std::nullopt;
}

}  // namespace kolvane
