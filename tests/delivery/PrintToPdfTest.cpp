/*
 * Prints reports with PrintEconomy into a PDF file through Qt's PDF printer, then checks the file
 * with PdfReader. The page layout is A4 with 10 mm margins, the same margins that kMarginPoints
 * (about 28.35 points) assumes. Each test prints into a fresh temporary folder. The tests check
 * the lines and font of a one-page report, how a 200-line report breaks across pages, and the
 * message when the output file cannot be made.
 */
#include "delivery/PrintEconomy.h"
#include "tests/delivery/PdfReader.h"
#include "tests/delivery/PrintedLayout.h"
#include "tests/delivery/SampleReport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kolvane {
namespace {

using testing::ExpectOneFixedPitchFontAtEightPoints;
using testing::ExpectReportLinesAfterABlankFirstLine;
using testing::kMarginPoints;
using testing::LinesOf;
using testing::LongReportText;
using testing::NonBlankSimplified;
using testing::PdfReader;
using testing::PdfWord;
using testing::SampleReportText;

class PrintToPdfTest : public ::testing::Test {
protected:
    // A PDF printer on A4 with 10 mm margins all round.
    PrintResult PrintToPdf(const QString& text) {
        // HighResolution uses the printer's own resolution instead of the screen's, so the
        // positions in the PDF are not rounded to screen pixels.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath_);
        // These 10 mm margins must match kMarginPoints, because the layout checks measure against
        // it.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        return PrintEconomy(text, printer);
    }

    // Declared before pdfPath_, so it is built first; pdfPath_'s initializer depends on it.
    QTemporaryDir folder_;
    QString pdfPath_ = folder_.filePath("economy.pdf");
};

TEST_F(PrintToPdfTest, PrintsEveryLineInOrderAfterOneBlankLine) {
    const QString text = SampleReportText();
    const PrintResult result = PrintToPdf(text);
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
    EXPECT_EQ(result.pages, 1);

    ExpectReportLinesAfterABlankFirstLine(PdfReader(pdfPath_), text);
}

TEST_F(PrintToPdfTest, UsesOneFixedPitchFontAtEightPoints) {
    const PrintResult result = PrintToPdf(SampleReportText());
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();

    ExpectOneFixedPitchFontAtEightPoints(PdfReader(pdfPath_));
}

TEST_F(PrintToPdfTest, ALongReportContinuesOnNewPagesWithNothingLostOrRepeated) {
    // 200 lines plus the blank first line make 201 printed lines. At 8 points each that is at
    // least 1608 points, while A4's 842 points less two 28.35-point margins leave about 785.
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
        // NonBlankSimplified drops the blank first line. Because of that, page 1's count is one
        // lower than a full page.
        const QStringList onPage = NonBlankSimplified(pdf.LayoutLines(page));
        EXPECT_FALSE(onPage.isEmpty()) << "page " << page << " is empty";
        printed << onPage;
        linesPerPage << onPage.size();
    }
    EXPECT_EQ(printed, LinesOf(text));
    // Every page but the last is filled: a page is only begun when the one
    // before is full. The first holds one line less, for the blank line.
    for (qsizetype page = 1; page + 1 < linesPerPage.size(); ++page) {
        // For example, 97 non-blank lines on page 1 means 98 on each full page after it. The loop
        // stops before the last page, which may be partly filled.
        EXPECT_EQ(linesPerPage[page], linesPerPage[0] + 1) << "page " << page + 1;
    }

    // Nothing is drawn into the bottom margin, and a continued page starts
    // at its top margin.
    for (const PdfWord& word : pdf.Words()) {
        // The bottom margin starts at the page height less the margin; on A4 that is about 841.9 -
        // 28.3 = 813.5 points. The extra 0.5 points allows for rounding in pdftotext's boxes.
        EXPECT_LE(word.yMax, pages[word.page - 1].height - kMarginPoints + 0.5)
            << word.text.toStdString() << " on page " << word.page;
    }
    const QList<PdfWord> words = pdf.Words();
    const auto firstOnPage2 =
        std::find_if(words.begin(), words.end(), [](const PdfWord& word) { return word.page == 2; });
    ASSERT_NE(firstOnPage2, words.end());
    // The 4-point tolerance allows for the gap between the line's top and the glyph box that
    // pdftotext reports.
    EXPECT_NEAR(firstOnPage2->yMin, kMarginPoints, 4.0);
}

TEST_F(PrintToPdfTest, APrinterThatCannotStartTheJobGivesAMessage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF printer cannot open its output file.
    printer.setOutputFileName(folder_.filePath("no such folder/economy.pdf"));

    const PrintResult result = PrintEconomy(SampleReportText(), printer);

    EXPECT_EQ(result.status, PrintResult::Status::Failed);
    // The message must name the file that could not be made.
    EXPECT_TRUE(result.message.contains(folder_.filePath("no such folder/economy.pdf")))
        << result.message.toStdString();
}

}  // namespace
}  // namespace kolvane
