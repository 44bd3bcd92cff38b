#include "delivery/PrintEconomy.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/PdfReader.h"
#include "tests/delivery/PrintedLayout.h"
#include "tests/delivery/SampleReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <iostream>

namespace kolvane {
namespace {

// The queue scripts/print-service.sh sets up as the default destination.
constexpr const char* kQueue = "KolvanePDF";

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

QList<Job> JobsNewerThan(int jobId) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> found;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > jobId) {
            found.append({jobs[i].id, jobs[i].state});
        }
    }
    cupsFreeJobs(count, jobs);
    return found;
}

int LastJobId() {
    int last = 0;
    for (const Job& job : JobsNewerThan(0)) {
        last = std::max(last, job.id);
    }
    return last;
}

// Runs one of the print service's own commands (cupsreject, cupsaccept).
bool RunServiceCommand(const QString& command, const QStringList& arguments) {
    QProcess process;
    process.start(command, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A line only this run prints, so an older job's document cannot pass.
QString ReportWithARunMarker() {
    return testing::SampleReportText() + QStringLiteral("\r\nPrinted by run %1 at %2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(QDateTime::currentMSecsSinceEpoch());
}

// Prints through the private print service whose folder
// KOLVANE_PRINT_SERVICE names (scripts/print-service.sh run sets it). Without
// one the tests are skipped, and the suite reports them as skipped; a named
// folder that is no such service is a failure, not a skip.
class PrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = qEnvironmentVariable("KOLVANE_PRINT_SERVICE");
        if (folder_.isEmpty()) {
            GTEST_SKIP() << "no private print service: KOLVANE_PRINT_SERVICE is not set "
                            "(./test.sh and scripts/print-service.sh run start one, as root)";
        }
        const QDir folder(folder_);
        ASSERT_TRUE(folder.exists(".kolvane-print-service"))
            << "KOLVANE_PRINT_SERVICE=" << folder_.toStdString() << " is not a print service's folder";
        ASSERT_TRUE(QFileInfo(folder.filePath("cups.sock")).exists()) << "no daemon in " << folder_.toStdString();
        // Only this service counts: no other server, and no printer chosen
        // by the caller's environment instead of the service's default.
        qputenv("CUPS_SERVER", folder.filePath("cups.sock").toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        const char* destination = cupsGetDefault2(CUPS_HTTP_DEFAULT);
        ASSERT_STREQ(destination, kQueue) << cupsLastErrorString();
    }

    // Prints `text` on the default printer and waits for the queue to finish
    // the job. Returns the document the service received for it, which the
    // spool keeps; empty after a failed expectation.
    QString PrintAndWait(const QString& text) {
        const int lastJobBefore = LastJobId();
        const PrintResult result = PrintEconomy(text);
        EXPECT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
        EXPECT_EQ(result.printerName, kQueue);

        QList<Job> newJobs;
        for (int waited = 0; waited < 600; ++waited) {
            newJobs = JobsNewerThan(lastJobBefore);
            if (!newJobs.isEmpty() && newJobs.front().state >= IPP_JSTATE_CANCELED) {
                break;
            }
            QThread::msleep(100);
        }
        if (newJobs.size() != 1) {
            ADD_FAILURE() << newJobs.size() << " jobs: one press of the button must make one document";
            return {};
        }
        const Job job = newJobs.front();
        if (job.state != IPP_JSTATE_COMPLETED) {
            ADD_FAILURE() << "job " << job.id << " ended " << ippEnumString("job-state", job.state);
            return {};
        }
        const QString document = QStringLiteral("%1/spool/d%2-001").arg(folder_).arg(job.id, 5, 10, QLatin1Char('0'));
        const QByteArray submitted = testing::ReadAll(document);
        EXPECT_TRUE(submitted.startsWith("%PDF-")) << document.toStdString() << " is not a PDF document";
        // The queue passes documents on unchanged, so its device holds the
        // last job's document as it was submitted.
        EXPECT_EQ(testing::ReadAll(folder_ + "/device/printed"), submitted)
            << "job " << job.id << " did not reach the queue's device";
        std::cout << "job " << job.id << " completed on " << kQueue << "; its document: " << document.toStdString()
                  << "\n";
        return document;
    }

    QString folder_;
};

TEST_F(PrintServiceTest, TheDefaultPrinterReceivesTheWholeReportAsOneJob) {
    const QString text = ReportWithARunMarker();
    const QString document = PrintAndWait(text);
    ASSERT_FALSE(document.isEmpty());

    const testing::PdfReader pdf(document);
    testing::ExpectReportLinesAfterABlankFirstLine(pdf, text);
    const QStringList printed = testing::NonBlankSimplified(pdf.LayoutLines());
    ASSERT_FALSE(printed.isEmpty()) << pdf.error().toStdString();
    std::cout << "it reads back " << printed.size() << " lines, the last: \"" << printed.back().toStdString() << "\"\n";
}

TEST_F(PrintServiceTest, TheReportIsPrintedInOneFixedPitchFontAtEightPoints) {
    const QString document = PrintAndWait(ReportWithARunMarker());
    ASSERT_FALSE(document.isEmpty());

    testing::ExpectOneFixedPitchFontAtEightPoints(testing::PdfReader(document));
}

TEST_F(PrintServiceTest, AQueueThatRefusesJobsGivesAMessageAndNoJob) {
    ASSERT_TRUE(RunServiceCommand("cupsreject", {"-r", "closed for the test", kQueue}));
    struct AcceptAgain {
        ~AcceptAgain() { RunServiceCommand("cupsaccept", {kQueue}); }
    } acceptAgain;
    const int lastJobBefore = LastJobId();

    const PrintResult result = PrintEconomy(ReportWithARunMarker());

    EXPECT_EQ(result.status, PrintResult::Status::Failed);
    EXPECT_TRUE(result.message.contains("not accepting jobs")) << result.message.toStdString();
    EXPECT_TRUE(JobsNewerThan(lastJobBefore).isEmpty());
    std::cout << "message: " << result.message.toStdString() << "\n";
}

}  // namespace
}  // namespace kolvane
