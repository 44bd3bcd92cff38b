#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace kolvane {

// Tells when the file a window shows has changed on disk: written again in
// place, or saved as spreadsheet programs save, as a new file renamed over
// the old one. A program writes a file in steps, so the change is told once
// the file has been quiet for a moment, and only when its time or size
// differs from when it was read.
class FileWatch final : public QObject {
    Q_OBJECT

public:
    explicit FileWatch(QObject* parent = nullptr);

    // Watches `path` from now on, as read now; an empty path watches nothing.
    void Watch(const QString& path);

signals:
    void Changed();

private:
    void Check();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString path_;
    QDateTime modified_;
    qint64 size_ = -1;
};

}  // namespace kolvane
