#pragma once

#include <QString>

#include <optional>

namespace kolvane {

// The save dialog as "Save Economy" needs it: one question, one answer. The
// window answers with a real file dialog, the tests with a scripted one.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;

    // Shows the dialog with the one file-type entry `filter` (Qt filter
    // syntax). No answer means the user cancelled.
    virtual std::optional<QString> AskSaveFileName(const QString& filter) = 0;
};

// The one file-type entry the save dialog offers.
inline const QString kEconomyFileFilter = QStringLiteral("Text files (*.TXT)");

struct SaveResult {
    enum class Status { Saved, Cancelled, Failed };

    Status status = Status::Cancelled;
    QString path;     // the chosen file; empty when cancelled
    QString message;  // for the user when the save failed, otherwise empty
};

// "Save Economy": asks `dialog` for a file name and writes `reportText`
// followed by one CR LF, in the system's 8-bit encoding, with nothing else
// (no byte-order mark). The text is taken exactly as the report box holds
// it, so its lines must already be separated by CR LF; nothing is converted.
// A cancelled dialog or an empty name writes nothing. An existing file is
// replaced without a question, but only once the whole new content is on
// disk: a save that fails leaves any earlier file as it was and no partial
// file behind, and says why in the result. Shows no UI of its own besides
// the dialog.
SaveResult SaveEconomy(const QString& reportText, SaveFileDialog& dialog);

// The file content "Save Economy" writes for `reportText`.
QByteArray EconomyFileBytes(const QString& reportText);

}  // namespace kolvane
