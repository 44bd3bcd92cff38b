#include "sector/FileWatch.h"

#include <QFileInfo>

namespace kolvane {
namespace {

constexpr int kSettleMilliseconds = 400;

}  // namespace

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::Check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

void FileWatch::Watch(const QString& path) {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    path_ = path;
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    modified_ = info.lastModified();
    size_ = info.size();
    watcher_.addPath(path);
    // A spreadsheet saves by writing a new file and renaming it over the old:
    // the folder sees that when the file's own watch has gone with the old file.
    watcher_.addPath(info.absolutePath());
}

void FileWatch::Check() {
    if (path_.isEmpty()) return;
    const QFileInfo info(path_);
    if (!info.exists()) return;  // in the middle of a save: the folder's next change tells
    if (!watcher_.files().contains(path_)) watcher_.addPath(path_);
    if (info.lastModified() == modified_ && info.size() == size_) return;
    emit Changed();
}

}  // namespace kolvane
