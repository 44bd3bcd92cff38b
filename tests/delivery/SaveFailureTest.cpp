#include "delivery/SaveEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/SampleReport.h"
#include "tests/delivery/ScriptedSaveDialog.h"
#include "tests/support/FullFileSystem.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

namespace kolvane {
namespace {

using testing::EntriesOf;
using testing::ReadAll;
using testing::ScriptedSaveDialog;
using testing::WriteAll;

const QByteArray kEarlierFile = "ECONOMIC EXTENSIONS\r\nan earlier economy\r\n";

// Where a failing save is aimed, and what must survive it.
struct Scene {
    QString target;         // the name the user chose
    QString watchedFolder;  // must hold exactly the same entries afterwards
    QString earlierFile;    // an earlier save that must stay byte for byte, if any
    QString specialFile;    // a device or pipe that must stay one, if any
    QString skipReason;     // set when this machine cannot stage the failure
    std::function<void()> cleanUp = [] {};
};

bool IsSpecialFile(const QString& path) {
    struct stat status {};
    return ::lstat(path.toLocal8Bit().constData(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

// A tiny file system of its own, holding the earlier save, with every
// remaining byte taken.
Scene FullDisk(const QString& folder) {
    Scene scene;
    if (geteuid() != 0) {
        scene.skipReason = "mounting a tiny file system needs root";
        return scene;
    }
    auto disk = std::make_shared<testing::FullFileSystem>(folder);
    if (!disk->IsMounted()) {
        scene.skipReason = disk->Failure();
        return scene;
    }
    scene.cleanUp = [disk] {};  // unmounted with the scene's last hold on it
    scene.target = disk->Folder() + "/economy.TXT";
    scene.watchedFolder = disk->Folder();
    scene.earlierFile = scene.target;
    WriteAll(scene.earlierFile, kEarlierFile);
    disk->Fill();
    return scene;
}

// An injected write failure: the process may not write files past 256
// bytes, so the write fails as it would on a full disk (EFBIG instead of
// ENOSPC), however short the report.
Scene FileSizeLimit(const QString& folder) {
    Scene scene;
    scene.target = folder + "/economy.TXT";
    scene.watchedFolder = folder;
    scene.earlierFile = scene.target;
    WriteAll(scene.earlierFile, kEarlierFile);

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 256;
    setrlimit(RLIMIT_FSIZE, &limited);
    scene.cleanUp = [previous, previousHandler] {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    };
    return scene;
}

Scene MissingFolder(const QString& folder) {
    Scene scene;
    scene.target = folder + "/no such folder/economy.TXT";
    scene.watchedFolder = folder;
    scene.earlierFile = folder + "/economy.TXT";
    WriteAll(scene.earlierFile, kEarlierFile);
    return scene;
}

Scene NameIsAFolder(const QString& folder) {
    Scene scene;
    scene.target = folder + "/economy.TXT";
    QDir().mkpath(scene.target);
    scene.watchedFolder = scene.target;
    scene.earlierFile = scene.target + "/inside.TXT";
    WriteAll(scene.earlierFile, kEarlierFile);
    return scene;
}

// A device that takes no bytes: one made like /dev/full in the test's folder
// when the test may make devices (root), else /dev/full itself, which an
// ordinary user could not replace even if the save tried to.
Scene FullDevice(const QString& folder) {
    Scene scene;
    scene.watchedFolder = folder;
    scene.target = "/dev/full";
    if (geteuid() == 0) {
        scene.target = folder + "/full";
        if (mknod(scene.target.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            scene.skipReason =
                QStringLiteral("cannot make a device node: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    scene.specialFile = scene.target;
    return scene;
}

// A named pipe that no program reads: waiting for a reader would hang the window.
Scene PipeNobodyReads(const QString& folder) {
    Scene scene;
    scene.watchedFolder = folder;
    scene.target = folder + "/pipe";
    mkfifo(scene.target.toLocal8Bit().constData(), 0644);
    scene.specialFile = scene.target;
    return scene;
}

struct CleanUpOnExit {
    const std::function<void()>& action;
    ~CleanUpOnExit() { action(); }
};

struct FailureCase {
    const char* name;
    Scene (*stage)(const QString& folder);
};

// A report as the window makes it (some 700 bytes, which a buffered write
// would hold back until the file is closed) and one far bigger.
struct ReportSize {
    const char* name;
    QString (*text)();
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}
void PrintTo(const ReportSize& size, std::ostream* out) {
    *out << size.name;
}

QString BigReport() {
    return QString(256 * 1024, QLatin1Char('R'));
}

class SaveFailureTest : public ::testing::TestWithParam<std::tuple<FailureCase, ReportSize>> {
protected:
    QTemporaryDir folder_;
};

TEST_P(SaveFailureTest, ReportsTheFileAndReasonAndKeepsTheEarlierFile) {
    ASSERT_TRUE(folder_.isValid());
    const auto& [failure, size] = GetParam();
    Scene scene = failure.stage(folder_.path());
    const CleanUpOnExit cleanUp{scene.cleanUp};
    if (!scene.skipReason.isEmpty()) {
        GTEST_SKIP() << scene.skipReason.toStdString();
    }
    if (!scene.earlierFile.isEmpty()) {
        ASSERT_EQ(ReadAll(scene.earlierFile), kEarlierFile);
    }
    if (!scene.specialFile.isEmpty()) {
        ASSERT_TRUE(IsSpecialFile(scene.specialFile));
    }
    const QStringList entriesBefore = EntriesOf(scene.watchedFolder);

    ScriptedSaveDialog dialog(scene.target);
    const SaveResult result = SaveEconomy(size.text(), dialog);

    EXPECT_EQ(result.status, SaveResult::Status::Failed);
    EXPECT_EQ(result.path, scene.target);
    const QString expectedStart = "Could not save the economy to " + scene.target + ": ";
    EXPECT_TRUE(result.message.startsWith(expectedStart)) << result.message.toStdString();
    const QString reason = result.message.mid(expectedStart.size());
    EXPECT_FALSE(reason.isEmpty() || reason == "Unknown error") << "the message gives no reason";
    if (!scene.earlierFile.isEmpty()) {
        EXPECT_EQ(ReadAll(scene.earlierFile), kEarlierFile);
    }
    if (!scene.specialFile.isEmpty()) {
        EXPECT_TRUE(IsSpecialFile(scene.specialFile)) << "the device was replaced";
    }
    EXPECT_EQ(EntriesOf(scene.watchedFolder), entriesBefore) << "a temporary file was left behind";
    RecordProperty("message", result.message.toStdString());
}

// Runs what follows with the file permissions of the user nobody, and back
// to root's at the end, so a folder root owns refuses new files.
class AsNobody {
public:
    AsNobody() {
        const passwd* nobody = ::getpwnam("nobody");
        active_ = nobody != nullptr && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
    }
    ~AsNobody() {
        if (!active_) return;
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

// The one save that cannot keep the earlier file: a file the user may write,
// in a folder the user may not, on a disk that fills part-way through the
// new content. The message must say that the earlier file is gone and how
// much of the new content is in its place, and match what is on the disk.
TEST(SaveInPlaceTest, AFullDiskPartWaySaysTheEarlierFileWasCutAndWhatItHolds) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tiny file system and acting as another user need root";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Nobody may pass through the scratch folder, but make nothing in the disk's.
    ASSERT_TRUE(QFile::setPermissions(
        scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const testing::FullFileSystem disk(scratch.path());
    ASSERT_TRUE(disk.IsMounted()) << disk.Failure().toStdString();
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const QString path = disk.Folder() + "/old.TXT";
    const QByteArray earlier(24 * 1024, 'e');
    ASSERT_TRUE(WriteAll(path, earlier));
    ASSERT_EQ(::chown(path.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid), 0);
    disk.Fill();
    const QStringList entriesBefore = EntriesOf(disk.Folder());

    SaveResult result;
    const QByteArray bytes(96 * 1024, 'n');  // more than the disk holds once the earlier file is cut
    {
        const AsNobody nobodyNow;
        ASSERT_TRUE(nobodyNow.Active());
        result = SaveFile(path, bytes, QStringLiteral("the table"));
    }

    EXPECT_EQ(result.status, SaveResult::Status::Failed);
    const QByteArray left = ReadAll(path);
    ASSERT_GT(left.size(), 0);
    ASSERT_LT(left.size(), bytes.size());
    EXPECT_EQ(left, bytes.left(left.size())) << "the file holds the start of the new content";
    const QString held = QLocale().toString(static_cast<qulonglong>(left.size()));
    EXPECT_TRUE(result.message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("The earlier file was not kept")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("the first %1 bytes of the table").arg(held)))
        << result.message.toStdString();
    EXPECT_EQ(EntriesOf(disk.Folder()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, SaveFailureTest,
    ::testing::Combine(
        ::testing::Values(FailureCase{"FolderDoesNotExist", MissingFolder}, FailureCase{"NameIsAFolder", NameIsAFolder},
                          FailureCase{"DiskIsFull", FullDisk},
                          FailureCase{"WriteFailsPastAFileSizeLimit", FileSizeLimit},
                          FailureCase{"DeviceIsFull", FullDevice}, FailureCase{"PipeNobodyReads", PipeNobodyReads}),
        ::testing::Values(ReportSize{"AWindowReport", testing::SampleReportText}, ReportSize{"ABigReport", BigReport})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

}  // namespace
}  // namespace kolvane
