#pragma once

// A real file system with no room left: a tiny tmpfs of its own, mounted
// inside a test's folder and filled to the last byte. Mounting needs root
// (the suite runs as root in CI); elsewhere IsMounted says why not.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace kolvane::testing {

class FullFileSystem {
public:
    explicit FullFileSystem(const QString& folder) : mountPoint_(folder + QStringLiteral("/tiny")) {
        QDir().mkpath(mountPoint_);
        if (::mount("kolvane-full", mountPoint_.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") != 0) {
            failure_ =
                QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~FullFileSystem() {
        if (mounted_) ::umount2(mountPoint_.toLocal8Bit().constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool IsMounted() const { return mounted_; }
    const QString& Failure() const { return failure_; }
    const QString& Folder() const { return mountPoint_; }

    // Takes up every byte still free, with a file of its own.
    void Fill() const {
        QFile filler(mountPoint_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
    }

private:
    QString mountPoint_;
    QString failure_;
    bool mounted_ = false;
};

}  // namespace kolvane::testing
