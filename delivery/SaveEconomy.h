#pragma once

#include "report/AtomicFileWriter.h"

#include <QString>

#include <functional>
#include <locale>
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
// followed by one CR LF, in the character set of the environment's locale,
// with nothing else (no byte-order mark). The text is taken exactly as the
// report box holds it, so its lines must already be separated by CR LF.
// A cancelled dialog or an empty name writes nothing. An existing file is
// replaced without a question, but only once the whole new content is
// written, synced and closed: a save that fails at any step (a full disk,
// a quota, an I/O error) leaves any earlier file as it was and no partial
// file behind, and says why in the result. A device or a named pipe is
// written in place and stays what it is (a pipe nobody reads is a failure,
// not a wait); a symbolic link stays a link and the file it names gets the
// report.
//
// The one exception: a file the user may write in a folder the user may not
// write (where no new file can be made beside it) is cut and written in
// place. Should that write fail, the file is left cut off; the result's
// message says so, and how much of the new content the file now holds.
// Shows no UI of its own besides the dialog.
SaveResult SaveEconomy(const QString& reportText, SaveFileDialog& dialog);

// Writes bytes to a file the user chose, all or nothing, as "Save Economy"
// writes its report: an earlier file is replaced only once the new content
// is written, synced and closed; devices and pipes are written in place;
// links stay links. `what` names the content in the message of a failure
// ("Could not save the economy to PATH: REASON").
SaveResult SaveFile(const QString& path, const QByteArray& bytes, const QString& what);

// The same for content made while it is written: `write` hands its bytes to
// the sink it is given, a piece at a time, so the whole never has to be in
// memory. Whatever else `write` throws passes through, with the earlier file
// kept and no temporary file left; only a file written in place (see
// SaveFile) is then cut, and `earlierFileCut` is set to the sentence that
// says so. `guard`, when given, watches the temporary file (the command line
// removes it when it is interrupted).
SaveResult SaveStreamed(const QString& path, const QString& what, const std::function<void(ByteSink&)>& write,
                        QString& earlierFileCut, TemporaryFileGuard* guard = nullptr);

// The file content "Save Economy" writes for `reportText`: the text in the
// locale's character set (UTF-8 locales write UTF-8, an ISO-8859-1 locale
// one byte per character; a character the set cannot hold becomes '?'),
// then CR LF.
QByteArray EconomyFileBytes(const QString& reportText, const std::locale& locale);
// The same in the locale of the environment.
QByteArray EconomyFileBytes(const QString& reportText);

}  // namespace kolvane
