/*
 * Keeps a table's unsaved edits as a compact JSON file in a recovery folder under the user's state
 * folder, one file per table, and reads them back. KeepRecovery writes the file through SaveFile,
 * FindRecovery reads and checks it, and ForgetRecovery removes it. The table's size and
 * modification time are kept with the edits, so TableChanged can tell whether the file on disk has
 * changed since they were made.
 */
#include "sector/Recovery.h"

#include "delivery/SaveEconomy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kolvane {
namespace {

// A recovery file is named after its table's path, so that each table has
// its own and the name holds no character a file name cannot.
QString RecoveryPathOf(const QString& table) {
    // The name is a SHA-256 of the absolute path in hex, cut to its first 32 characters, so the
    // same absolute path always gives the same name.
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(table).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return RecoveryFolder() + QLatin1Char('/') + QString::fromLatin1(hash.left(32)) + QStringLiteral(".json");
}

QJsonObject ToJson(const RecoveredEdits& recovered) {
    QJsonArray edits;
    for (const RecoveredEdits::Edit& edit : recovered.edits) {
        edits.append(QJsonObject{{QStringLiteral("row"), edit.row},
                                 {QStringLiteral("column"), edit.column},
                                 {QStringLiteral("text"), edit.text}});
    }
    return {{QStringLiteral("table"), recovered.table},
            {QStringLiteral("seed"), QString::number(recovered.seed)},
            {QStringLiteral("tableSize"), QString::number(recovered.tableSize)},
            {QStringLiteral("tableModified"), recovered.tableModified.toString(Qt::ISODateWithMs)},
            {QStringLiteral("kept"), recovered.kept.toString(Qt::ISODateWithMs)},
            {QStringLiteral("edits"), edits}};
}

std::optional<RecoveredEdits> FromJson(const QJsonObject& object) {
    RecoveredEdits recovered;
    bool seedRead = false;
    recovered.table = object.value(QStringLiteral("table")).toString();
    // seedRead records whether the text was a number; a file without one is rejected below.
    recovered.seed = object.value(QStringLiteral("seed")).toString().toULongLong(&seedRead);
    recovered.tableSize = object.value(QStringLiteral("tableSize")).toString().toLongLong();
    recovered.tableModified =
        QDateTime::fromString(object.value(QStringLiteral("tableModified")).toString(), Qt::ISODateWithMs);
    recovered.kept = QDateTime::fromString(object.value(QStringLiteral("kept")).toString(), Qt::ISODateWithMs);
    const QJsonArray edits = object.value(QStringLiteral("edits")).toArray();
    for (const QJsonValueConstRef value : edits) {
        const QJsonObject edit = value.toObject();
        // A missing row or column reads as -1, and a single such edit rejects the whole file.
        recovered.edits.push_back({edit.value(QStringLiteral("row")).toInt(-1),
                                   edit.value(QStringLiteral("column")).toInt(-1),
                                   edit.value(QStringLiteral("text")).toString()});
        if (recovered.edits.back().row < 0 || recovered.edits.back().column < 0) return std::nullopt;
    }
    if (!seedRead || recovered.table.isEmpty()) return std::nullopt;
    return recovered;
}

}  // namespace

bool RecoveredEdits::TableChanged() const {
    const QFileInfo now(table);
    // Either a new size or a new modification time counts as a change, even when the text is the
    // same.
    return now.size() != tableSize || now.lastModified() != tableModified;
}

QString RecoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // As the XDG base directory rules ask, an unset or relative XDG_STATE_HOME falls back to
    // ~/.local/state.
    if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kolvane/recovery");
}

std::optional<QString> KeepRecovery(const RecoveredEdits& edits) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(RecoveryFolder())) return QStringLiteral("the folder %1 cannot be made").arg(RecoveryFolder());
    const QByteArray bytes = QJsonDocument(ToJson(edits)).toJson(QJsonDocument::Compact);
    const SaveResult saved = SaveFile(RecoveryPathOf(edits.table), bytes, QStringLiteral("the unsaved edits"));
    // Only a failure is reported; any other status counts as kept.
    if (saved.status == SaveResult::Status::Failed) return saved.message;
    return std::nullopt;
}

std::optional<RecoveredEdits> FindRecovery(const QString& table) {
    QFile file(RecoveryPathOf(table));
    // No file, or none that can be read, means nothing to recover.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    auto recovered = FromJson(document.object());
    // A file of another table under this name is none of this one's.
    if (!recovered || QFileInfo(recovered->table).absoluteFilePath() != QFileInfo(table).absoluteFilePath()) {
        return std::nullopt;
    }
    return recovered;
}

void ForgetRecovery(const QString& table) {
    QFile::remove(RecoveryPathOf(table));
}

}  // namespace kolvane
