/*
 * Tests a writer that collects bytes in a temporary file and shows them at the target path only
 * after Commit. Each test gets a fresh folder of its own under the system temporary directory.
 * SetUp empties and creates the folder and TearDown removes it, so counting the folder's entries
 * shows whether a temporary was left behind. The cases are a new file, a replaced file whose
 * permission bits are kept, a writer dropped without Commit, the error texts for a missing folder
 * and for a folder target, devices written in place, and a target reached through a symbolic link.
 */
#include "report/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kolvane {
namespace {

namespace fs = std::filesystem;

class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and separate tests out of each
        // other's folders. remove_all first clears a folder that a crashed earlier run with the
        // same id may have left.
        folder_ = fs::temp_directory_path() / ("kolvane-cli-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before the caller reads or changes it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // What the folder holds besides the given files: left-over temporaries.
    std::size_t EntriesIn(const fs::path& folder) const {
        // Counts every entry, hidden ones included, so after a commit the only expected entry is
        // the target itself.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(AtomicFileWriterTest, CreatesANewFileOnCommit) {
    const fs::path target = folder_ / "world.txt";
    {
        AtomicFileWriter writer(target.string());
        writer.Write("first part, ");
        writer.Write("second part\r\n");
        EXPECT_FALSE(fs::exists(target)) << "visible before the commit";
        // The temporary must sit in the target's own folder, where a rename can replace the
        // target; rename cannot move a file across filesystems.
        EXPECT_EQ(fs::path(writer.TemporaryPath()).parent_path(), folder_);
        writer.Commit();
    }
    EXPECT_EQ(Read(target), "first part, second part\r\n");
    EXPECT_EQ(EntriesIn(folder_), 1u);
}

TEST_F(AtomicFileWriterTest, ReplacesAnExistingFileAndKeepsItsMode) {
    const fs::path target = folder_ / "world.txt";
    // The old text is longer than the new one, so a tail left over from writing in place without
    // truncating would show up in the comparison below.
    Write(target, "an old and much longer content than the new one");
    ::chmod(target.c_str(), 0640);
    {
        AtomicFileWriter writer(target.string());
        writer.Write("new");
        writer.Commit();
    }
    EXPECT_EQ(Read(target), "new");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(folder_), 1u);
}

TEST_F(AtomicFileWriterTest, LeavesTheOldFileAndNoTemporaryWithoutACommit) {
    const fs::path target = folder_ / "world.txt";
    Write(target, "the earlier save");
    {
        AtomicFileWriter writer(target.string());
        writer.Write("a run that stopped half way");
    }
    EXPECT_EQ(Read(target), "the earlier save");
    EXPECT_EQ(EntriesIn(folder_), 1u);
}

TEST_F(AtomicFileWriterTest, NamesTheFileWhenItCannotBeWritten) {
    const auto messageFor = [](const std::string& path) -> std::string {
        try {
            // Constructing the writer inside the try means an error raised by the constructor, by
            // Write or by Commit is turned into its message.
            AtomicFileWriter writer(path);
            writer.Write("x");
            writer.Commit();
        } catch (const OutputError& error) {
            return error.what();
        }
        return "no error";
    };
    const fs::path missingFolder = folder_ / "no such folder" / "world.txt";
    EXPECT_EQ(messageFor(missingFolder.string()), "cannot write '" + missingFolder.string() + "': its folder '" +
                                                      missingFolder.parent_path().string() + "' does not exist");
    // The test folder itself is the target; the next check shows that the failed write left it as
    // a folder.
    EXPECT_EQ(messageFor(folder_.string()), "cannot write '" + folder_.string() + "': it is a folder");
    EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(AtomicFileWriterTest, WritesDevicesInPlace) {
    // Renaming over /dev/null would replace the device with a plain file.
    {
        AtomicFileWriter writer("/dev/null");
        // An empty temporary path means the device is written directly, with nothing to rename
        // over it.
        EXPECT_TRUE(writer.TemporaryPath().empty());
        writer.Write("discarded");
        writer.Commit();
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A full device fails the write itself, and the failure is reported.
    AtomicFileWriter full("/dev/full");
    // Writing to /dev/full fails with "no space left", and here the error must come from Write
    // itself rather than from Commit.
    EXPECT_THROW(full.Write("no room"), OutputError);
}

TEST_F(AtomicFileWriterTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    const fs::path target = folder_ / "real.txt";
    const fs::path link = folder_ / "link.txt";
    Write(target, "old");
    fs::create_symlink(target, link);
    {
        AtomicFileWriter writer(link.string());
        writer.Write("new");
        writer.Commit();
    }
    // The link must stay a link, and the new bytes must end up in the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
}

}  // namespace
}  // namespace kolvane
