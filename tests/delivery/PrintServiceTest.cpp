/*
 * Prints sample reports through the private CUPS service that PrintServiceFixture sets up, then
 * reads back the document the service spooled. Each test records the newest job id before it
 * prints, so only the job it causes is counted. A marker with the process id and the time makes
 * each report unique. Two tests check the text layout and the font of that document. The third
 * makes the queue refuse jobs and expects a failure message and no new job.
 */
#include "delivery/PrintEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/PdfReader.h"
#include "tests/delivery/PrintServiceFixture.h"
#include "tests/delivery/PrintedLayout.h"
#include "tests/delivery/SampleReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

namespace kolvane {
namespace {

// Runs one of the print service's own commands (cupsreject, cupsaccept).
bool RunServiceCommand(const QString& command, const QStringList& arguments) {
    QProcess process;
    process.start(command, arguments);
    // Fails when the command cannot start, runs longer than 30 seconds, crashes or exits non-zero.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A line only this run prints, so an older job's document cannot pass.
QString ReportWithARunMarker() {
    // The marker joins with CR LF, as the report box's own lines do, so it prints as a line of its
    // own.
    return testing::SampleReportText() + QStringLiteral("\r\nPrinted by run %1 at %2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(QDateTime::currentMSecsSinceEpoch());
}

// Prints the report through the private print service.
class PrintServiceTest : public testing::PrintServiceFixture {
protected:
    // Prints `text` on the default printer and waits for the queue to finish
    // the job. Returns the document the service received for it.
    QString PrintAndWait(const QString& text) {
        // Taken before printing, so that WaitForOneJob sees only the job this print makes.
        const int lastJobBefore = testing::LastPrintJobId();
        const PrintResult result = PrintEconomy(text);
        EXPECT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
        EXPECT_EQ(result.printerName, testing::kPrintQueue);
        return WaitForOneJob(lastJobBefore);
    }
};

TEST_F(PrintServiceTest, TheDefaultPrinterReceivesTheWholeReportAsOneJob) {
    const QString text = ReportWithARunMarker();
    // The marker text is kept, because the layout check compares the PDF with this exact text.
    const QString document = PrintAndWait(text);
    ASSERT_FALSE(document.isEmpty());

    const testing::PdfReader pdf(document);
    testing::ExpectReportLinesAfterABlankFirstLine(pdf, text);
    const QStringList printed = testing::NonBlankSimplified(pdf.LayoutLines());
    ASSERT_FALSE(printed.isEmpty()) << pdf.error().toStdString();
    // Logs the last line, which should be the run marker, to show that this run's job was read.
    std::cout << "it reads back " << printed.size() << " lines, the last: \"" << printed.back().toStdString() << "\"\n";
}

TEST_F(PrintServiceTest, TheReportIsPrintedInOneFixedPitchFontAtEightPoints) {
    const QString document = PrintAndWait(ReportWithARunMarker());
    ASSERT_FALSE(document.isEmpty());

    testing::ExpectOneFixedPitchFontAtEightPoints(testing::PdfReader(document));
}

TEST_F(PrintServiceTest, AQueueThatRefusesJobsGivesAMessageAndNoJob) {
    // cupsreject makes the queue refuse new jobs while it stays up, with the given reason.
    ASSERT_TRUE(RunServiceCommand("cupsreject", {"-r", "closed for the test", testing::kPrintQueue}));
    struct AcceptAgain {
        // The destructor runs however the test ends, a failed assertion included, so the queue
        // accepts jobs again for the tests that follow.
        ~AcceptAgain() { RunServiceCommand("cupsaccept", {testing::kPrintQueue}); }
    } acceptAgain;
    const int lastJobBefore = testing::LastPrintJobId();

    const PrintResult result = PrintEconomy(ReportWithARunMarker());

    EXPECT_EQ(result.status, PrintResult::Status::Failed);
    EXPECT_TRUE(result.message.contains("not accepting jobs")) << result.message.toStdString();
    // A refused job must not reach the queue at all, so no job id is newer than before.
    EXPECT_TRUE(testing::PrintJobsNewerThan(lastJobBefore).isEmpty());
    std::cout << "message: " << result.message.toStdString() << "\n";
}

}  // namespace
}  // namespace kolvane
