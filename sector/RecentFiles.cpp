/*
 * Keeps three lists in the user's QSettings, each matched by the table's absolute path, so that
 * different spellings of one file's name agree. They are the recent files, the seeds as text
 * joined by a tab, and the read choices as maps. Each writer reads its list, removes the path's
 * old entry, puts the new one first and trims the list to its limit, so the oldest entries fall
 * off the end.
 */
#include "sector/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

namespace kolvane {
namespace {

const QString kKey = QStringLiteral("sector/recentFiles");
// Each entry "SEED<tab>PATH", the newest first.
const QString kSeedsKey = QStringLiteral("sector/seeds");
// The seed is digits only, so the first tab always ends it, even when the path holds a tab.
const QChar kSeparator = QLatin1Char('\t');
// A list of maps, the newest first, each with the table's path and what was chosen for it.
const QString kChoicesKey = QStringLiteral("sector/readChoices");
const QString kPath = QStringLiteral("path");
const QString kWorksheet = QStringLiteral("worksheet");
const QString kDelimiter = QStringLiteral("delimiter");
const QString kEncoding = QStringLiteral("encoding");

QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

QStringList RecentFiles::List() {
    return QSettings().value(kKey).toStringList();
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = Absolute(path);
    QStringList list = List();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMost) list.removeLast();
    QSettings().setValue(kKey, list);
}

void RecentFiles::Clear() {
    QSettings().remove(kKey);
}

std::optional<std::uint64_t> RecentFiles::SeedOf(const QString& path) {
    const QString absolute = Absolute(path);
    for (const QString& entry : QSettings().value(kSeedsKey).toStringList()) {
        const qsizetype tab = entry.indexOf(kSeparator);
        // An entry with no tab is skipped, and one whose seed does not read as a number lets the
        // search go on to later entries.
        if (tab < 0 || entry.mid(tab + 1) != absolute) continue;
        bool ok = false;
        const std::uint64_t seed = entry.left(tab).toULongLong(&ok);
        if (ok) return seed;
    }
    return std::nullopt;
}

void RecentFiles::KeepSeed(const QString& path, std::uint64_t seed) {
    const QString absolute = Absolute(path);
    QSettings settings;
    QStringList entries = settings.value(kSeedsKey).toStringList();
    // An entry with no tab has indexOf -1, so the whole entry is compared with the path.
    entries.removeIf([&](const QString& entry) { return entry.mid(entry.indexOf(kSeparator) + 1) == absolute; });
    entries.prepend(QString::number(seed) + kSeparator + absolute);
    while (entries.size() > kMostSeeds) entries.removeLast();
    settings.setValue(kSeedsKey, entries);
}

FileChoices RecentFiles::ChoicesOf(const QString& path) {
    const QString absolute = Absolute(path);
    for (const QVariant& entry : QSettings().value(kChoicesKey).toList()) {
        const QVariantMap kept = entry.toMap();
        if (kept.value(kPath).toString() != absolute) continue;
        FileChoices choices;
        choices.worksheet = kept.value(kWorksheet).toString();
        const QString delimiter = kept.value(kDelimiter).toString();
        // Anything but a single character leaves the separator unchosen.
        if (delimiter.size() == 1) choices.delimiter = delimiter.front().toLatin1();
        const QString encoding = kept.value(kEncoding).toString();
        if (!encoding.isEmpty()) choices.encoding = EncodingNamed(encoding.toStdString());
        return choices;
    }
    return {};
}

void RecentFiles::KeepChoices(const QString& path, const FileChoices& choices) {
    const QString absolute = Absolute(path);
    QSettings settings;
    QVariantList entries = settings.value(kChoicesKey).toList();
    entries.removeIf([&](const QVariant& entry) { return entry.toMap().value(kPath).toString() == absolute; });
    // Empty choices only remove the table's entry, so nothing is kept for a table read without
    // any.
    if (!choices.IsEmpty()) {
        QVariantMap kept{{kPath, absolute}};
        if (!choices.worksheet.isEmpty()) kept.insert(kWorksheet, choices.worksheet);
        if (choices.delimiter) kept.insert(kDelimiter, QString(QLatin1Char(*choices.delimiter)));
        if (choices.encoding) kept.insert(kEncoding, QString::fromUtf8(EncodingKey(*choices.encoding)));
        entries.prepend(kept);
    }
    while (entries.size() > kMostSeeds) entries.removeLast();
    settings.setValue(kChoicesKey, entries);
}

}  // namespace kolvane
