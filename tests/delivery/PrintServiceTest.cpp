#include "PdfReader.h"
#include "SampleReport.h"
#include "report/PrintEconomy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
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

// Prints through the private print service that scripts/print-service.sh
// starts. Without the service the tests cannot run: on a developer's machine
// that is a skip, in CI (where the service must be up) a failure.
class PrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = WhyTheServiceIsMissing();
        if (missing.empty()) {
            return;
        }
        const char* ci = std::getenv("CI");
        if (ci != nullptr && *ci != '\0') {
            FAIL() << "print service unavailable in CI: " << missing;
        }
        GTEST_SKIP() << "print service unavailable: " << missing;
    }

    static std::string WhyTheServiceIsMissing() {
        if (geteuid() != 0) {
            return "the private print service runs only as root";
        }
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        if (server.isEmpty() || !QFileInfo::exists(server) || qEnvironmentVariableIsEmpty("KOLVANE_CUPS_SPOOL")) {
            return "no daemon at CUPS_SERVER=" + server.toStdString() + " (run scripts/print-service.sh start)";
        }
        const char* destination = cupsGetDefault2(CUPS_HTTP_DEFAULT);
        if (destination == nullptr || std::string(destination) != kQueue) {
            return std::string("the default destination is ") + (destination ? destination : "not set") + ", not " +
                   kQueue + " (" + cupsLastErrorString() + ")";
        }
        return {};
    }

    static QString SpoolFolder() { return qEnvironmentVariable("KOLVANE_CUPS_SPOOL"); }
};

TEST_F(PrintServiceTest, TheDefaultPrinterReceivesTheWholeReportAsOneJob) {
    const QString text = ReportWithARunMarker();
    const int lastJobBefore = LastJobId();

    const PrintResult result = PrintEconomy(text);
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
    EXPECT_EQ(result.printerName, kQueue);

    // Wait for the queue to finish the job: the backend turns it into a PDF
    // file of its own, and the service keeps the submitted document.
    QList<Job> newJobs;
    for (int waited = 0; waited < 600; ++waited) {
        newJobs = JobsNewerThan(lastJobBefore);
        if (!newJobs.isEmpty() && newJobs.front().state >= IPP_JSTATE_CANCELED) {
            break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(newJobs.size(), 1) << "one press of the button must make one document";
    const Job job = newJobs.front();
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED)
        << "job " << job.id << " ended " << ippEnumString("job-state", job.state);

    const QString document = QStringLiteral("%1/d%2-001").arg(SpoolFolder()).arg(job.id, 5, 10, QLatin1Char('0'));
    ASSERT_TRUE(QFileInfo::exists(document)) << document.toStdString();
    const testing::PdfReader pdf(document);
    const QStringList printed = testing::NonBlankSimplified(pdf.LayoutLines());
    ASSERT_FALSE(printed.isEmpty()) << pdf.error().toStdString();
    EXPECT_EQ(printed, testing::NonBlankSimplified(testing::LinesOf(text)));
    std::cout << "job " << job.id << " completed on " << kQueue << "; its document " << document.toStdString()
              << " reads back " << printed.size() << " lines, the last: \"" << printed.back().toStdString() << "\"\n";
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
