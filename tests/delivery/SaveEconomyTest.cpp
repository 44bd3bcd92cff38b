/*
 * Tests SaveEconomy with a ScriptedSaveDialog that answers the file dialog with a fixed path, a
 * cancel or an empty name. Each test works in its own temporary folder. The tests check the exact
 * bytes written and the filter the dialog is given. They also check that the target stays what it
 * was: devices, named pipes and symbolic links are written through and not replaced, a longer file
 * is truncated, and no stray entries are left. The last two tests check EconomyFileBytes, which
 * turns the text into the locale's character set.
 */
#include "delivery/SaveEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/SampleReport.h"
#include "tests/delivery/ScriptedSaveDialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kolvane {
namespace {

using testing::EntriesOf;
using testing::ReadAll;
using testing::SampleReportText;
using testing::ScriptedSaveDialog;
using testing::WriteAll;

class SaveEconomyTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(SaveEconomyTest, AsksTheDialogOnceWithTheTextFileFilter) {
    ScriptedSaveDialog dialog(PathOf("economy.TXT"));
    SaveEconomy(SampleReportText(), dialog);
    EXPECT_EQ(dialog.askedFilters, QStringList{"Text files (*.TXT)"});
}

TEST_F(SaveEconomyTest, WritesTheTextThenOneCrLfAndNothingElse) {
    // Built by hand: the report text, byte for byte, and one CR LF after its
    // last line. No byte-order mark, no header, no second line break.
    const QString text = SampleReportText();
    // Built independently of the code under test: the text's bytes, then a single CR LF.
    const QByteArray expected = text.toLatin1() + "\r\n";

    ScriptedSaveDialog dialog(PathOf("economy.TXT"));
    const SaveResult result = SaveEconomy(text, dialog);

    ASSERT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    EXPECT_EQ(result.path, PathOf("economy.TXT"));
    EXPECT_TRUE(result.message.isEmpty());
    const QByteArray written = ReadAll(PathOf("economy.TXT"));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(written.startsWith("ECONOMIC EXTENSIONS\r\n"));
    EXPECT_TRUE(written.endsWith("Typed by the user: trade route to Vesh.\r\n"));
    // Fails if the text already ended with a line break and another was added.
    EXPECT_FALSE(written.endsWith("\r\n\r\n"));
}

mode_t FileTypeOf(const QString& path) {
    struct stat status {};
    // lstat, not stat, so a symbolic link reports itself and not its target. A failed call gives
    // 0, which matches no file type.
    return ::lstat(path.toLocal8Bit().constData(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// A device is written in place: renaming a new file over it would put a
// plain file where the device was.
TEST_F(SaveEconomyTest, WritesADeviceInPlaceAndLeavesItADevice) {
    QString device = QStringLiteral("/dev/null");
    if (geteuid() == 0) {
        // Root could replace the system's own device: use one of the test's.
        device = PathOf("null");
        // A character device, readable and writable by all, made inside the temporary folder so
        // that replacing it would harm nothing else.
        ASSERT_EQ(mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ScriptedSaveDialog dialog(device);
    const SaveResult result = SaveEconomy(SampleReportText(), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    // Still a character device: the save wrote into it, rather than putting a new file in its
    // place.
    EXPECT_EQ(FileTypeOf(device), S_IFCHR);
    // As root the one entry is the device node the test made. Otherwise the folder must stay
    // empty, so no temporary file is left behind.
    EXPECT_EQ(EntriesOf(folder_.path()).size(), geteuid() == 0 ? 1 : 0);
}

TEST_F(SaveEconomyTest, WritesIntoANamedPipeThatIsReadAndLeavesItAPipe) {
    const QString pipe = PathOf("pipe");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0644), 0);
    // A program waiting for the report holds the pipe open for reading; the
    // report is far smaller than the pipe's buffer, so this one reader can
    // read it after the save.
    QFile reader(pipe);
    // Opening with O_NONBLOCK returns at once even though no writer exists yet. The save then
    // finds a reader and can open the pipe for writing.
    const int readFd = ::open(pipe.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readFd, 0);
    // AutoCloseHandle hands the descriptor to QFile, which closes it. Unbuffered reads go straight
    // to the pipe.
    ASSERT_TRUE(reader.open(readFd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle));

    ScriptedSaveDialog dialog(pipe);
    const SaveResult result = SaveEconomy(SampleReportText(), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    // Everything the save wrote is read back and compared with EconomyFileBytes of the same text.
    EXPECT_EQ(reader.readAll(), EconomyFileBytes(SampleReportText()));
    EXPECT_EQ(FileTypeOf(pipe), S_IFIFO);
}

TEST_F(SaveEconomyTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    ASSERT_TRUE(WriteAll(PathOf("real.TXT"), "an earlier economy"));
    // On Unix QFile::link makes a symbolic link, so link.TXT points at real.TXT.
    ASSERT_TRUE(QFile::link(PathOf("real.TXT"), PathOf("link.TXT")));

    ScriptedSaveDialog dialog(PathOf("link.TXT"));
    const SaveResult result = SaveEconomy(SampleReportText(), dialog);
    EXPECT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    EXPECT_EQ(FileTypeOf(PathOf("link.TXT")), S_IFLNK);
    // The text went through the link into its target, replacing the earlier contents.
    EXPECT_EQ(ReadAll(PathOf("real.TXT")), EconomyFileBytes(SampleReportText()));
    // Exactly the link and its target remain; nothing was renamed over the link.
    EXPECT_EQ(EntriesOf(folder_.path()), (QStringList{"link.TXT", "real.TXT"}));
}

TEST_F(SaveEconomyTest, ReplacesTheWholeOfALongerExistingFileWithoutAsking) {
    ASSERT_TRUE(WriteAll(PathOf("economy.TXT"), QByteArray(20000, 'x')));

    ScriptedSaveDialog dialog(PathOf("economy.TXT"));
    const SaveResult result = SaveEconomy(QStringLiteral("ECONOMIC EXTENSIONS"), dialog);

    ASSERT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    // 19 characters plus CR LF give 21 bytes. All 20000 earlier bytes are gone.
    EXPECT_EQ(ReadAll(PathOf("economy.TXT")), QByteArray("ECONOMIC EXTENSIONS\r\n"));
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{"economy.TXT"});
}

// answer is what the dialog returns: nullopt for a cancelled dialog, an empty QString for an
// accepted empty name. earlierFile makes the test save a file first, so it can check that the file
// survives.
struct NoNameCase {
    const char* name;
    std::optional<QString> answer;
    bool earlierFile;
};

// Lets gtest show the case's name, not its raw bytes, when a case fails.
void PrintTo(const NoNameCase& scenario, std::ostream* out) {
    *out << scenario.name;
}

class SaveWithoutANameTest : public SaveEconomyTest, public ::testing::WithParamInterface<NoNameCase> {};

TEST_P(SaveWithoutANameTest, WritesNothingAndKeepsAnEarlierFile) {
    const QByteArray earlier = "an earlier economy\r\n";
    if (GetParam().earlierFile) {
        ASSERT_TRUE(WriteAll(PathOf("economy.TXT"), earlier));
    }
    const QStringList entriesBefore = EntriesOf(folder_.path());

    // The dialog gives no usable path, so both forms must end as Cancelled.
    ScriptedSaveDialog dialog(GetParam().answer);
    const SaveResult result = SaveEconomy(SampleReportText(), dialog);

    EXPECT_EQ(result.status, SaveResult::Status::Cancelled);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(EntriesOf(folder_.path()), entriesBefore);
    if (GetParam().earlierFile) {
        EXPECT_EQ(ReadAll(PathOf("economy.TXT")), earlier);
    }
}

// The lambda turns each case's name into the test name's suffix, for example
// CancelOrEmptyName/SaveWithoutANameTest.WritesNothingAndKeepsAnEarlierFile/EmptyName.
INSTANTIATE_TEST_SUITE_P(CancelOrEmptyName, SaveWithoutANameTest,
                         ::testing::Values(NoNameCase{"Cancelled", std::nullopt, false},
                                           NoNameCase{"CancelledAfterAnEarlierSave", std::nullopt, true},
                                           NoNameCase{"EmptyName", QString(), false},
                                           NoNameCase{"EmptyNameAfterAnEarlierSave", QString(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvane

namespace kolvane {
namespace {

// The saved bytes in the locale's character set; what it cannot hold is '?'.
TEST(EconomyFileBytes, AreInTheLocalesCharacterSet) {
    // Each case pairs a locale with UTF-8 text and the exact bytes expected, closing CR LF
    // included.
    struct Case {
        const char* locale;
        const char* text;  // UTF-8
        QByteArray bytes;
    };
    // ISO-8859-1 holds é as the single byte E9, but has no narrow no-break space and no euro sign,
    // so both become '?'. UTF-8 keeps every character, even one outside the BMP. The C locale
    // turns é into '?'.
    const Case cases[] = {
        {"de_DE.ISO-8859-1", "Caf\u00e9 5,2", QByteArray("Caf\xE9 5,2\r\n")},
        {"de_DE.ISO-8859-1", "1\u202F000 \u20AC", QByteArray("1?000 ?\r\n")},
        {"de_DE.UTF-8", "Caf\u00e9 \u20AC", QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\r\n")},
        {"de_DE.UTF-8", "\U0001F30D", QByteArray("\xF0\x9F\x8C\x8D\r\n")},
        {"C", "Caf\u00e9", QByteArray("Caf?\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // Default-constructed first, so the assignment can sit inside ASSERT_NO_THROW. std::locale
        // throws for a locale name the system does not have.
        std::locale locale;
        ASSERT_NO_THROW(locale = std::locale(c.locale)) << "scripts/install-deps.sh generates " << c.locale;
        EXPECT_EQ(EconomyFileBytes(QString::fromUtf8(c.text), locale), c.bytes);
    }
}

// Saving reads the locale from the environment at the time of the save.
TEST(EconomyFileBytes, SavingUsesTheEnvironmentsLocale) {
    // qgetenv gives a null array when LC_ALL is unset, which tells unset apart from set to empty
    // when the value is restored.
    const QByteArray previous = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.ISO-8859-1");
    QTemporaryDir folder;
    const QString path = folder.filePath("economy.TXT");
    testing::ScriptedSaveDialog dialog(path);
    const SaveResult result = SaveEconomy(QStringLiteral("R\u00e9sum\u00e9"), dialog);
    // Restored before any assertion, so a failure cannot leave the changed locale for the tests
    // that follow.
    if (previous.isNull()) {
        qunsetenv("LC_ALL");
    } else {
        qputenv("LC_ALL", previous);
    }
    ASSERT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    // In ISO-8859-1 each é is the single byte E9.
    EXPECT_EQ(testing::ReadAll(path), QByteArray("R\xE9sum\xE9\r\n"));
}

}  // namespace
}  // namespace kolvane
