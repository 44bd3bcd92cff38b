#include "report/SaveEconomy.h"

#include "report/FormatReport.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kolvane {
namespace {

SaveResult Failure(const QString& path, const QString& reason) {
    return {SaveResult::Status::Failed, path, QStringLiteral("Could not save the economy to %1: %2").arg(path, reason)};
}

}  // namespace

QByteArray EconomyFileBytes(const QString& reportText) {
    QByteArray bytes = reportText.toLocal8Bit();
    bytes.append(kReportLineBreak.data(), static_cast<qsizetype>(kReportLineBreak.size()));
    return bytes;
}

SaveResult SaveEconomy(const QString& reportText, SaveFileDialog& dialog) {
    const std::optional<QString> chosen = dialog.AskSaveFileName(kEconomyFileFilter);
    if (!chosen || chosen->isEmpty()) {
        return {SaveResult::Status::Cancelled, {}, {}};
    }
    const QString& path = *chosen;

    // The new content goes to a temporary file beside the target and only
    // replaces it once fully written, so a full disk or a failing write can
    // never leave a cut-off report where the user's earlier file was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(path, file.errorString());
    }
    const QByteArray bytes = EconomyFileBytes(reportText);
    errno = 0;
    const qint64 written = file.write(bytes);
    const int writeErrno = errno;
    if (written != bytes.size()) {
        // A write cut short (file size limit, disk filling up) is no error
        // to Qt, only a short count; the system's errno says why.
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError) {
            reason = writeErrno != 0 ? QString::fromLocal8Bit(std::strerror(writeErrno))
                                     : QStringLiteral("only %1 of %2 bytes could be written")
                                           .arg(std::max<qint64>(written, 0))
                                           .arg(bytes.size());
        }
        file.cancelWriting();
        return Failure(path, reason);
    }
    if (!file.commit()) {
        return Failure(path, file.errorString());
    }
    return {SaveResult::Status::Saved, path, {}};
}

}  // namespace kolvane
