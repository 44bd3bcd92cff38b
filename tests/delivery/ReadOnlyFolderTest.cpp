// Saving over a file the user may write, in a folder the user may not. Root
// may write anywhere, so the suite runs this test as an ordinary user.
#include "delivery/SaveEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/ScriptedSaveDialog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kolvane {
namespace {

using testing::EntriesOf;
using testing::ReadAll;
using testing::ScriptedSaveDialog;
using testing::WriteAll;

// Read and search for all, write for no one, so no entry can be made, renamed or removed in the
// folder.
constexpr QFile::Permissions kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
// The owner's write permission comes back, so the temporary folder and its file can be deleted
// afterwards.
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

class ReadOnlyFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The permission test means nothing under root, so the test stops here instead of passing
        // wrongly.
        ASSERT_NE(geteuid(), 0u) << "run as an ordinary user: root may write into any folder";
        ASSERT_TRUE(folder_.isValid());
        path_ = folder_.filePath("economy.TXT");
        // The file is made while the folder is still writable. Its 4000 bytes are longer than any
        // report, so a write that does not truncate would leave x's behind.
        ASSERT_TRUE(WriteAll(path_, QByteArray(4000, 'x')));
        // Locked last; after this, only existing files can be written.
        ASSERT_TRUE(QFile::setPermissions(folder_.path(), kReadOnlyFolder));
    }
    // Removing the folder's entries needs write permission on the folder. Without this,
    // QTemporaryDir could not delete the file.
    void TearDown() override { QFile::setPermissions(folder_.path(), kOpenFolder); }

    QTemporaryDir folder_;
    QString path_;
};

TEST_F(ReadOnlyFolderTest, AWritableFileIsWrittenInPlace) {
    // No new file can be made beside it.
    QFile probe(folder_.filePath("probe"));
    // Shows that the lock works: no new file can be created in the folder.
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));

    ScriptedSaveDialog dialog(path_);
    const SaveResult result = SaveEconomy(QStringLiteral("ECONOMIC EXTENSIONS\r\nsaved in place"), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    // The 4000 x's are fully replaced by the text and one closing CR LF, so the file was truncated
    // and not just overwritten at its start.
    EXPECT_EQ(ReadAll(path_), QByteArray("ECONOMIC EXTENSIONS\r\nsaved in place\r\n"));
    // No temporary or backup file is left beside it.
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{"economy.TXT"});
}

TEST_F(ReadOnlyFolderTest, ANewFileStillFailsWithTheReason) {
    const QString newPath = folder_.filePath("new.TXT");
    ScriptedSaveDialog dialog(newPath);
    const SaveResult result = SaveEconomy(QStringLiteral("report"), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Failed);
    EXPECT_TRUE(result.message.contains(newPath)) << result.message.toStdString();
    // The folder is unchanged, and no partial new file appears.
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{"economy.TXT"});
}

TEST_F(ReadOnlyFolderTest, AReadOnlyFileStillFailsAndStaysAsItWas) {
    // Removes every write bit from the file too, so neither the folder nor the file can be
    // written.
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ScriptedSaveDialog dialog(path_);
    const SaveResult result = SaveEconomy(QStringLiteral("report"), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Failed);
    // The file keeps its 4000 x's. A failed save must not truncate it.
    EXPECT_EQ(ReadAll(path_), QByteArray(4000, 'x'));
}

}  // namespace
}  // namespace kolvane
