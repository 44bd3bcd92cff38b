#include "sector/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace kolvane {
namespace {

const QString kKey = QStringLiteral("sector/recentFiles");

}  // namespace

QStringList RecentFiles::List() {
    return QSettings().value(kKey).toStringList();
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = List();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMost) list.removeLast();
    QSettings().setValue(kKey, list);
}

void RecentFiles::Clear() {
    QSettings().remove(kKey);
}

}  // namespace kolvane
