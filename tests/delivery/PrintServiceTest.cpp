#include "PdfReader.h"
#include "SampleReport.h"
#include "report/PrintEconomy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace kolvane {
namespace {

// The queue scripts/print-service.sh sets up as the default destination.
constexpr const char* kQueue = "KolvanePDF";

// Without the service the test cannot run; on a developer's machine that is
// a skip, in CI a failure, since CI is where the service must be started.
#define SKIP_OR_FAIL_WITHOUT_SERVICE(reason)                                             \
    do {                                                                                 \
        const char* ci = std::getenv("CI");                                              \
        if (ci != nullptr && *ci != '\0') {                                              \
            FAIL() << "print service unavailable in CI: " << (reason);                  \
        }                                                                                \
        GTEST_SKIP() << "print service unavailable: " << (reason);                      \
    } while (false)

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

QList<Job> JobsOn(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> found;
    for (int i = 0; i < count; ++i) {
        found.append({jobs[i].id, jobs[i].state});
    }
    cupsFreeJobs(count, jobs);
    return found;
}

int HighestJobId(const QList<Job>& jobs) {
    int highest = 0;
    for (const Job& job : jobs) {
        highest = std::max(highest, job.id);
    }
    return highest;
}

QString StateName(ipp_jstate_t state) { return QString::fromLatin1(ippEnumString("job-state", state)); }

TEST(PrintServiceTest, TheDefaultPrinterReceivesTheWholeReportAsOneJob) {
    if (geteuid() != 0) {
        SKIP_OR_FAIL_WITHOUT_SERVICE("the private print service runs only as root");
    }
    const QString spool = qEnvironmentVariable("KOLVANE_CUPS_SPOOL");
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (spool.isEmpty() || server.isEmpty() || !QFileInfo::exists(server)) {
        SKIP_OR_FAIL_WITHOUT_SERVICE("no daemon at CUPS_SERVER=" + server.toStdString() +
                                     " (run scripts/print-service.sh start)");
    }
    const char* defaultDestination = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (defaultDestination == nullptr || std::string(defaultDestination) != kQueue) {
        SKIP_OR_FAIL_WITHOUT_SERVICE(std::string("the default destination is ") +
                                     (defaultDestination ? defaultDestination : "not set") + ", not " + kQueue +
                                     ": " + cupsLastErrorString());
    }

    // A line only this run prints, so an older job's document cannot pass.
    const QString marker = QStringLiteral("Printed by run %1 at %2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QDateTime::currentMSecsSinceEpoch());
    const QString text = testing::SampleReportText() + "\r\n" + marker;
    const int lastJobBefore = HighestJobId(JobsOn(kQueue));

    const PrintResult result = PrintEconomy(text);
    ASSERT_EQ(result.status, PrintResult::Status::Printed) << result.message.toStdString();
    EXPECT_EQ(result.printerName, kQueue);

    // Wait for the queue to finish the job: the backend turns it into a PDF
    // file of its own, and the service keeps the submitted document.
    QList<Job> newJobs;
    for (int waited = 0; waited < 600; ++waited) {
        newJobs.clear();
        for (const Job& job : JobsOn(kQueue)) {
            if (job.id > lastJobBefore) {
                newJobs.append(job);
            }
        }
        if (!newJobs.isEmpty() && newJobs.front().state >= IPP_JSTATE_CANCELED) {
            break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(newJobs.size(), 1) << "one press of the button must make one document";
    const Job job = newJobs.front();
    ASSERT_EQ(job.state, IPP_JSTATE_COMPLETED) << "job " << job.id << " ended " << StateName(job.state).toStdString();

    const QString document = QStringLiteral("%1/d%2-001").arg(spool).arg(job.id, 5, 10, QLatin1Char('0'));
    ASSERT_TRUE(QFileInfo::exists(document)) << document.toStdString();
    const testing::PdfReader pdf(document);
    const QStringList printed = testing::NonBlankSimplified(pdf.LayoutLines());
    ASSERT_FALSE(printed.isEmpty()) << pdf.error().toStdString();
    EXPECT_EQ(printed, testing::NonBlankSimplified(testing::LinesOf(text)));
    std::cout << "job " << job.id << " completed on " << kQueue << "; its document " << document.toStdString()
              << " reads back " << printed.size() << " lines, the last: \"" << printed.back().toStdString() << "\"\n";
}

}  // namespace
}  // namespace kolvane
