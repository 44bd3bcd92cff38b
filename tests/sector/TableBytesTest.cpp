// Save As keeps every cell as it was: a table whose carried cells hold line
// breaks, tabs, quotes, blanks, accents and an emoji, saved in every format
// the window offers (the bytes Save As writes) and read back.
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "sector/TableFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

const std::vector<std::string> kHeader = {"Name", "Profile", "Notes", "Quote", "Blanks"};
const std::vector<std::vector<std::string>> kCells = {
    {"R\u00e9gina", "766A500", "first line\nsecond line", "say \"hi\"", "  two  blanks  "},
    {"\u00c6r\u00f8 \U0001F680", "8A7C934", "a\ttab and\r\na CR LF", "\"quoted\" first", "\u00e9\u00e8\u00ea"},
    {"Efate", "0000000", "", "\"", " "},
};

// The table as CSV, each cell quoted as RFC 4180 asks.
std::string TableCsv() {
    std::string csv;
    const auto row = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::string quoted;
            for (const char c : cells[i]) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            csv += (i > 0 ? "," : "") + ("\"" + quoted + "\"");
        }
        csv += "\r\n";
    };
    row(kHeader);
    for (const auto& cells : kCells) row(cells);
    return csv;
}

class TableBytesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    std::string Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    QTemporaryDir folder_;
};

TEST_F(TableBytesTest, EveryCarriedCellComesBackAsItWasInEveryFormat) {
    const std::string source = Write("notes.csv", QByteArray::fromStdString(TableCsv()));
    const WorldFile table = ReadWholeWorldFile(source, {});
    ASSERT_EQ(table.WorldCount(), kCells.size());
    for (std::size_t i = 0; i < kCells.size(); ++i) ASSERT_EQ(table.rows[i].World()->cells, kCells[i]);
    const TableEconomies economies = RollEconomies(table.rows, 1105, 1);

    const struct {
        TableFormat format;
        const char* name;
    } saves[] = {{TableFormat::Csv, "saved.csv"},
                 {TableFormat::Tsv, "saved.tsv"},
                 {TableFormat::Xlsx, "saved.xlsx"},
                 {TableFormat::Ods, "saved.ods"}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        const std::string path = Write(save.name, TableBytes(table, economies, save.format));
        const WorldFile back = ReadWholeWorldFile(path, {});
        // The economy columns appended are recognised as such and left out.
        EXPECT_EQ(back.header, kHeader);
        ASSERT_EQ(back.WorldCount(), kCells.size());
        for (std::size_t i = 0; i < kCells.size(); ++i) {
            EXPECT_EQ(back.rows[i].World()->cells, kCells[i]) << "row " << i;
        }
        // And the economy rolled again from the same seed is the same.
        const TableEconomies again = RollEconomies(back.rows, 1105, 1);
        for (std::size_t i = 0; i < kCells.size(); ++i) {
            EXPECT_EQ(again.outcomes[i]->dice, economies.outcomes[i]->dice);
        }
    }

    // JSON Lines, parsed: each line's columns are the row's cells.
    const QByteArray lines = TableBytes(table, economies, TableFormat::JsonLines);
    const QList<QByteArray> objects = lines.trimmed().split('\n');
    ASSERT_EQ(static_cast<std::size_t>(objects.size()), kCells.size());
    for (std::size_t i = 0; i < kCells.size(); ++i) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(objects[static_cast<qsizetype>(i)], &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonObject columns = object["columns"].toObject();
        for (std::size_t column = 0; column < kHeader.size(); ++column) {
            EXPECT_EQ(columns[QString::fromStdString(kHeader[column])].toString().toStdString(), kCells[i][column]);
        }
    }
}

// A semicolon table comes back with decimal commas unless asked otherwise,
// and a table that began with a byte-order mark gets it back.
TEST_F(TableBytesTest, KeepsTheSeparatorsTheTableCameWith) {
    const std::string source =
        Write("semi.csv", QByteArray("\xEF\xBB\xBFName;Profile\r\nRegina;8A7C934\r\nEfate;766A500\r\n"));
    const WorldFile table = ReadWholeWorldFile(source, {});
    const TableEconomies economies = RollEconomies(table.rows, 7, 1);
    const QByteArray commas = TableBytes(table, economies, TableFormat::Csv);
    EXPECT_TRUE(commas.startsWith("\xEF\xBB\xBFName;Profile;dice;"));
    const QByteArray points = TableBytes(table, economies, TableFormat::Csv, true);
    const QList<QByteArray> commaRows = commas.split('\n');
    const QList<QByteArray> pointRows = points.split('\n');
    ASSERT_EQ(commaRows.size(), pointRows.size());
    bool anyDecimal = false;
    for (qsizetype row = 1; row < commaRows.size(); ++row) {
        const QList<QByteArray> withCommas = commaRows[row].split(';');
        const QList<QByteArray> withPoints = pointRows[row].split(';');
        ASSERT_EQ(withCommas.size(), withPoints.size());
        // After the name, profile and dice, each figure differs only in its decimal separator.
        for (qsizetype cell = 3; cell < withCommas.size(); ++cell) {
            EXPECT_EQ(QByteArray(withPoints[cell]).replace('.', ','), withCommas[cell]);
            EXPECT_FALSE(withCommas[cell].contains('.'));
            anyDecimal = anyDecimal || withPoints[cell].contains('.');
        }
    }
    EXPECT_TRUE(anyDecimal);
    EXPECT_FALSE(TableBytes(table, economies, TableFormat::JsonLines).startsWith("\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace kolvane
