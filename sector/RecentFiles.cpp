#include "sector/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace kolvane {
namespace {

const QString kKey = QStringLiteral("sector/recentFiles");
// Each entry "SEED<tab>PATH", the newest first.
const QString kSeedsKey = QStringLiteral("sector/seeds");
const QChar kSeparator = QLatin1Char('\t');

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
    entries.removeIf([&](const QString& entry) { return entry.mid(entry.indexOf(kSeparator) + 1) == absolute; });
    entries.prepend(QString::number(seed) + kSeparator + absolute);
    while (entries.size() > kMostSeeds) entries.removeLast();
    settings.setValue(kSeedsKey, entries);
}

}  // namespace kolvane
