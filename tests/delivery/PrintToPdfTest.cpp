#include "PdfReader.h"
#include "SampleReport.h"
#include "report/PrintEconomy.h"

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kolvane {
namespace {

using testing::LinesOf;
using testing::LongReportText;
using testing::NonBlankSimplified;
using testing::PdfReader;
using testing::PdfWord;
using testing::SampleReportText;

// The PDF printer's top and bottom margins, in points (10 mm).
constexpr double kMarginPoints = 10.0 * 72.0 / 25.4;
// Courier and the fixed-pitch faces that stand in for it advance 0.6 em per
// character, so at 8 points every character is 4.8 points wide.
constexpr double kCharacterAdvanceAt8Points = 0.6 * 8.0;

// A row of words drawn on one baseline.
struct Row {
    int page = 0;
    double yMin = 0;
    QString text;
};

QList<Row> RowsOf(const QList<PdfWord>& words) {
    QList<Row> rows;
    for (const PdfWord& word : words) {
        if (!rows.isEmpty() && rows.back().page == word.page && std::abs(rows.back().yMin - word.yMin) < 0.5) {
            rows.back().text += QLatin1Char(' ') + word.text;
        } else {
            rows.append({word.page, word.yMin, word.text});
        }
    }
    return rows;
}

// Where the printed line number `index` (0: the blank first line) sits on
// its page: its top is the margin plus index line spacings, give or take the
// difference between the font's and the reader's idea of a glyph's top.
struct LineGrid {
    double top = 0;
    double spacing = 0;
    double worstMiss = 0;  // largest distance of a row from its grid line
};

// Least-squares fit of row tops against the printed line numbers they should
// have.
LineGrid FitGrid(const QList<double>& tops, const QList<int>& indexes) {
    const double n = tops.size();
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        sumX += indexes[i];
        sumY += tops[i];
        sumXX += double(indexes[i]) * indexes[i];
        sumXY += indexes[i] * tops[i];
    }
    LineGrid grid;
    grid.spacing = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
    grid.top = (sumY - grid.spacing * sumX) / n;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        grid.worstMiss = std::max(grid.worstMiss, std::abs(grid.top + grid.spacing * indexes[i] - tops[i]));
    }
    return grid;
}

class PrintToPdfTest : public ::testing::Test {
protected:
    // A PDF printer on A4 with 10 mm margins all round.
    PrintResult PrintToPdf(const QString& text) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath_);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        return PrintEconomy(text, printer);
    }

    QTemporaryDir folder_;
    QString pdfPath_ = folder_.filePath("economy.pdf");
};

TEST_F(PrintToPdfTest, PrintsEveryLineInOrderAfterOneBlankLine) {
    const QString text = SampleReportText();
    const PrintResult result = PrintToPdf(text);
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
    EXPECT_EQ(result.pages, 1);

    const PdfReader pdf(pdfPath_);
    const QStringList reportLines = LinesOf(text);
    EXPECT_EQ(NonBlankSimplified(pdf.LayoutLines()), NonBlankSimplified(reportLines)) << pdf.error().toStdString();

    // Each non-blank report line must sit on its own printed line: line i of
    // the report on printed line i + 1, after the blank first line. Blank
    // report lines leave their gap, so the rows fall on one even grid.
    const QList<Row> rows = RowsOf(pdf.Words());
    QList<double> tops;
    QList<int> indexes;
    for (qsizetype i = 0; i < reportLines.size(); ++i) {
        if (!reportLines[i].trimmed().isEmpty()) {
            indexes << int(i) + 1;
        }
    }
    ASSERT_EQ(rows.size(), indexes.size());
    for (const Row& row : rows) {
        tops << row.yMin;
    }
    const LineGrid grid = FitGrid(tops, indexes);

    // 8-point type sits on lines 8 to 12 points apart.
    EXPECT_GE(grid.spacing, 8.0);
    EXPECT_LE(grid.spacing, 12.0);
    EXPECT_LT(grid.worstMiss, 0.2 * grid.spacing) << "a line is off its place: a blank line lost or added";
    // Printed line 0 is the blank one: its place is at the top margin.
    // Without it, the grid would start a whole line higher.
    EXPECT_NEAR(grid.top, kMarginPoints, 0.5 * grid.spacing);
}

TEST_F(PrintToPdfTest, UsesOneFixedPitchFontAtEightPoints) {
    const PrintResult result = PrintToPdf(SampleReportText());
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();

    const PdfReader pdf(pdfPath_);
    const QStringList fonts = pdf.FontNames();
    EXPECT_EQ(fonts.size(), 1) << fonts.join(", ").toStdString();

    // In a fixed-pitch face "Infrastructure:" and "ECONOMIC" take the same
    // room per character; in a proportional one they differ by far more
    // than the tolerance.
    const QList<PdfWord> words = pdf.Words();
    ASSERT_FALSE(words.isEmpty()) << pdf.error().toStdString();
    for (const PdfWord& word : words) {
        const double advance = (word.xMax - word.xMin) / word.text.size();
        EXPECT_NEAR(advance, kCharacterAdvanceAt8Points, 0.1)
            << "\"" << word.text.toStdString() << "\" in " << fonts.join(", ").toStdString();
    }
}

TEST_F(PrintToPdfTest, ALongReportContinuesOnNewPagesWithNothingLostOrRepeated) {
    const QString text = LongReportText(200);
    const PrintResult result = PrintToPdf(text);
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();

    const PdfReader pdf(pdfPath_);
    const auto pages = pdf.Pages();
    // 201 lines at 8 points or more apart cannot fit on one A4 page.
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(result.pages, pages.size());

    QStringList printed;
    QList<qsizetype> linesPerPage;
    for (int page = 1; page <= pages.size(); ++page) {
        const QStringList onPage = NonBlankSimplified(pdf.LayoutLines(page));
        EXPECT_FALSE(onPage.isEmpty()) << "page " << page << " is empty";
        printed << onPage;
        linesPerPage << onPage.size();
    }
    EXPECT_EQ(printed, LinesOf(text));
    // Every page but the last is filled: a page is only begun when the one
    // before is full. The first holds one line less, for the blank line.
    for (qsizetype page = 1; page + 1 < linesPerPage.size(); ++page) {
        EXPECT_EQ(linesPerPage[page], linesPerPage[0] + 1) << "page " << page + 1;
    }

    // Nothing is drawn into the bottom margin, and a continued page starts
    // at its top margin.
    for (const PdfWord& word : pdf.Words()) {
        EXPECT_LE(word.yMax, pages[word.page - 1].height - kMarginPoints + 0.5)
            << word.text.toStdString() << " on page " << word.page;
    }
    const QList<Row> rows = RowsOf(pdf.Words());
    const auto firstOnPage2 = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.page == 2; });
    ASSERT_NE(firstOnPage2, rows.end());
    EXPECT_NEAR(firstOnPage2->yMin, kMarginPoints, 4.0);
}

TEST_F(PrintToPdfTest, APrinterThatCannotStartTheJobGivesAMessage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath("no such folder/economy.pdf"));

    const PrintResult result = PrintEconomy(SampleReportText(), printer);

    EXPECT_EQ(result.status, PrintResult::Status::Failed);
    EXPECT_TRUE(result.message.contains(folder_.filePath("no such folder/economy.pdf")))
        << result.message.toStdString();
}

}  // namespace
}  // namespace kolvane
