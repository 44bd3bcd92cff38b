#include "FileHelpers.h"
#include "SampleReport.h"
#include "ScriptedSaveDialog.h"
#include "report/SaveEconomy.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_FALSE(written.endsWith("\r\n\r\n"));
}

TEST_F(SaveEconomyTest, ReplacesTheWholeOfALongerExistingFileWithoutAsking) {
    ASSERT_TRUE(WriteAll(PathOf("economy.TXT"), QByteArray(20000, 'x')));

    ScriptedSaveDialog dialog(PathOf("economy.TXT"));
    const SaveResult result = SaveEconomy(QStringLiteral("ECONOMIC EXTENSIONS"), dialog);

    ASSERT_EQ(result.status, SaveResult::Status::Saved) << result.message.toStdString();
    EXPECT_EQ(ReadAll(PathOf("economy.TXT")), QByteArray("ECONOMIC EXTENSIONS\r\n"));
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{"economy.TXT"});
}

struct NoNameCase {
    const char* name;
    std::optional<QString> answer;
    bool earlierFile;
};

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

    ScriptedSaveDialog dialog(GetParam().answer);
    const SaveResult result = SaveEconomy(SampleReportText(), dialog);

    EXPECT_EQ(result.status, SaveResult::Status::Cancelled);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(EntriesOf(folder_.path()), entriesBefore);
    if (GetParam().earlierFile) {
        EXPECT_EQ(ReadAll(PathOf("economy.TXT")), earlier);
    }
}

INSTANTIATE_TEST_SUITE_P(CancelOrEmptyName, SaveWithoutANameTest,
                         ::testing::Values(NoNameCase{"Cancelled", std::nullopt, false},
                                           NoNameCase{"CancelledAfterAnEarlierSave", std::nullopt, true},
                                           NoNameCase{"EmptyName", QString(), false},
                                           NoNameCase{"EmptyNameAfterAnEarlierSave", QString(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvane
