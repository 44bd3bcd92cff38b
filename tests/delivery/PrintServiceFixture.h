#pragma once

#include <QList>
#include <QString>

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace kolvane::testing {

// The queue scripts/print-service.sh sets up as the default destination.
inline constexpr const char* kPrintQueue = "KolvanePDF";

struct PrintJob {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString title;
};

// The queue's jobs after a job, and the newest job's number (0 for none).
QList<PrintJob> PrintJobsNewerThan(int jobId);
int LastPrintJobId();

// Prints through the private print service whose folder
// KOLVANE_PRINT_SERVICE names (scripts/print-service.sh run sets it). Without
// one the tests are skipped, and the suite reports them as skipped; a named
// folder that is no such service is a failure, not a skip.
class PrintServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Waits for the queue to finish what came after `lastJobBefore`, which
    // must be one job, completed. Returns the document the service received
    // for it, which the spool keeps, and tells the job; an empty name after a
    // failed expectation.
    QString WaitForOneJob(int lastJobBefore, PrintJob* finished = nullptr);

    QString folder_;
};

}  // namespace kolvane::testing
