#include "report/SaveEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/ScriptedSaveDialog.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

namespace kolvane {
namespace {

using testing::EntriesOf;
using testing::ReadAll;
using testing::ScriptedSaveDialog;
using testing::WriteAll;

const QByteArray kEarlierFile = "ECONOMIC EXTENSIONS\r\nan earlier economy\r\n";

// A report too big for the room the failing cases leave.
QString BigReport() {
    return QString(256 * 1024, QLatin1Char('R'));
}

// Where a failing save is aimed, and what must survive it.
struct Scene {
    QString target;         // the name the user chose
    QString watchedFolder;  // must hold exactly the same entries afterwards
    QString earlierFile;    // an earlier save that must stay byte for byte
    QString skipReason;     // set when this machine cannot stage the failure
    std::function<void()> cleanUp = [] {};
};

// A tiny filesystem of its own, holding the earlier save and a filler that
// takes up every remaining byte.
Scene FullDisk(const QString& folder) {
    Scene scene;
    if (geteuid() != 0) {
        scene.skipReason = "mounting a tiny filesystem needs root";
        return scene;
    }
    const QString mountPoint = folder + "/tiny";
    QDir().mkpath(mountPoint);
    if (mount("kolvane-full", mountPoint.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=64k,mode=0755") != 0) {
        scene.skipReason =
            QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return scene;
    }
    scene.cleanUp = [mountPoint] { umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH); };
    scene.target = mountPoint + "/economy.TXT";
    scene.watchedFolder = mountPoint;
    scene.earlierFile = scene.target;
    WriteAll(scene.earlierFile, kEarlierFile);
    QFile filler(mountPoint + "/filler");
    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    return scene;
}

// An injected write failure: the process may not write files past 4 KiB, so
// the write fails as it would on a full disk (EFBIG instead of ENOSPC).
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
    limited.rlim_cur = 4096;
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

struct CleanUpOnExit {
    const std::function<void()>& action;
    ~CleanUpOnExit() { action(); }
};

struct FailureCase {
    const char* name;
    Scene (*stage)(const QString& folder);
};

void PrintTo(const FailureCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

class SaveFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    QTemporaryDir folder_;
};

TEST_P(SaveFailureTest, ReportsTheFileAndReasonAndKeepsTheEarlierFile) {
    ASSERT_TRUE(folder_.isValid());
    Scene scene = GetParam().stage(folder_.path());
    const CleanUpOnExit cleanUp{scene.cleanUp};
    if (!scene.skipReason.isEmpty()) {
        GTEST_SKIP() << scene.skipReason.toStdString();
    }
    ASSERT_EQ(ReadAll(scene.earlierFile), kEarlierFile);
    const QStringList entriesBefore = EntriesOf(scene.watchedFolder);

    ScriptedSaveDialog dialog(scene.target);
    const SaveResult result = SaveEconomy(BigReport(), dialog);

    EXPECT_EQ(result.status, SaveResult::Status::Failed);
    EXPECT_EQ(result.path, scene.target);
    const QString expectedStart = "Could not save the economy to " + scene.target + ": ";
    EXPECT_TRUE(result.message.startsWith(expectedStart)) << result.message.toStdString();
    const QString reason = result.message.mid(expectedStart.size());
    EXPECT_FALSE(reason.isEmpty() || reason == "Unknown error") << "the message gives no reason";
    EXPECT_EQ(ReadAll(scene.earlierFile), kEarlierFile);
    EXPECT_EQ(EntriesOf(scene.watchedFolder), entriesBefore) << "a temporary file was left behind";
    RecordProperty("message", result.message.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Robustness, SaveFailureTest,
                         ::testing::Values(FailureCase{"FolderDoesNotExist", MissingFolder},
                                           FailureCase{"NameIsAFolder", NameIsAFolder},
                                           FailureCase{"DiskIsFull", FullDisk},
                                           FailureCase{"WriteFailsPastAFileSizeLimit", FileSizeLimit}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvane
