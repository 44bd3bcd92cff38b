/*
 * Drives the private CUPS print service used by the tests, through the CUPS client library. SetUp
 * checks the folder named by KOLVANE_PRINT_SERVICE and points CUPS_SERVER at its socket before any
 * query, so the job queries here reach that daemon. A test takes LastPrintJobId before printing
 * and passes it to WaitForOneJob. WaitForOneJob polls PrintJobsNewerThan until the new job ends,
 * then compares the spooled document with what the queue's device received.
 */
#include "tests/delivery/PrintServiceFixture.h"

#include "tests/delivery/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <iostream>

namespace kolvane::testing {

QList<PrintJob> PrintJobsNewerThan(int jobId) {
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of every state on the test queue, finished ones included, so a completed
    // job can still be found.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPrintQueue, 0, CUPS_WHICHJOBS_ALL);
    QList<PrintJob> found;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > jobId) {
            found.append({jobs[i].id, jobs[i].state, QString::fromUtf8(jobs[i].title)});
        }
    }
    // The job array belongs to the library and is released here, after the titles have been copied
    // into QStrings.
    cupsFreeJobs(count, jobs);
    return found;
}

// The result is the highest id the queue has ever listed, or 0 when it has no jobs.
int LastPrintJobId() {
    int last = 0;
    for (const PrintJob& job : PrintJobsNewerThan(0)) {
        last = std::max(last, job.id);
    }
    return last;
}

void PrintServiceFixture::SetUp() {
    folder_ = qEnvironmentVariable("KOLVANE_PRINT_SERVICE");
    if (folder_.isEmpty()) {
        // GTEST_SKIP in SetUp marks the test as skipped, and its body does not run.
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
    // Checked after the variables change: the default destination now has to come from the service
    // itself, and it must be the test queue.
    const char* destination = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    ASSERT_STREQ(destination, kPrintQueue) << cupsLastErrorString();
}

QString PrintServiceFixture::WaitForOneJob(int lastJobBefore, PrintJob* finished) {
    QList<PrintJob> newJobs;
    // Polls up to 600 times at 100 ms, which is about 60 seconds. The job states from canceled
    // upward are final, so the wait ends once the first new job reaches one of them.
    for (int waited = 0; waited < 600; ++waited) {
        newJobs = PrintJobsNewerThan(lastJobBefore);
        if (!newJobs.isEmpty() && newJobs.front().state >= IPP_JSTATE_CANCELED) {
            break;
        }
        QThread::msleep(100);
    }
    if (newJobs.size() != 1) {
        ADD_FAILURE() << newJobs.size() << " jobs: one press of the button must make one document";
        return {};
    }
    const PrintJob job = newJobs.front();
    if (finished != nullptr) *finished = job;
    if (job.state != IPP_JSTATE_COMPLETED) {
        ADD_FAILURE() << "job " << job.id << " ended " << ippEnumString("job-state", job.state);
        return {};
    }
    // The spool name pads the job id to five digits. For example, job 42 gives spool/d00042-001.
    const QString document = QStringLiteral("%1/spool/d%2-001").arg(folder_).arg(job.id, 5, 10, QLatin1Char('0'));
    const QByteArray submitted = ReadAll(document);
    EXPECT_TRUE(submitted.startsWith("%PDF-")) << document.toStdString() << " is not a PDF document";
    // The queue passes documents on unchanged, so its device holds the
    // last job's document as it was submitted.
    EXPECT_EQ(ReadAll(folder_ + "/device/printed"), submitted)
        << "job " << job.id << " did not reach the queue's device";
    std::cout << "job " << job.id << " completed on " << kPrintQueue << "; its document: " << document.toStdString()
              << "\n";
    return document;
}

}  // namespace kolvane::testing
