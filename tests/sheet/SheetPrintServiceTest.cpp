#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"
#include "tests/sheet/SheetWindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <iostream>

namespace kolvane::testing {
namespace {

// The queue scripts/print-service.sh sets up as the default destination.
constexpr const char* kQueue = "KolvanePDF";

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString title;
};

QList<Job> JobsNewerThan(int jobId) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> found;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > jobId) found.append({jobs[i].id, jobs[i].state, QString::fromUtf8(jobs[i].title)});
    }
    cupsFreeJobs(count, jobs);
    return found;
}

// The sector window's sheet printed through the private print service
// (scripts/print-service.sh run, which ./test.sh uses); skipped without one.
class SheetPrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = qEnvironmentVariable("KOLVANE_PRINT_SERVICE");
        if (service_.isEmpty()) {
            GTEST_SKIP() << "no private print service: KOLVANE_PRINT_SERVICE is not set "
                            "(./test.sh and scripts/print-service.sh run start one, as root)";
        }
        const QDir folder(service_);
        ASSERT_TRUE(folder.exists(".kolvane-print-service")) << service_.toStdString() << " is no print service";
        qputenv("CUPS_SERVER", folder.filePath("cups.sock").toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        ASSERT_STREQ(cupsGetDefault2(CUPS_HTTP_DEFAULT), kQueue) << cupsLastErrorString();
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder_.isValid());
    }

    QString service_;
    QTemporaryDir folder_;
};

// Print, the preview's Print and the system's print dialog, as a user goes
// through them: the print service receives one job, named after the sheet,
// whose pages hold the text of the sheet laid out for the printer's page.
TEST_F(SheetPrintServiceTest, TheSheetArrivesAsOneJobWithTheSameText) {
    ScriptedChooser* chooser = nullptr;
    auto window = OpenedWindow(folder_.filePath("spinward.csv"), SampleTable(12), kSheetSeed, &chooser);
    int lastJob = 0;
    for (const Job& job : JobsNewerThan(0)) lastJob = std::max(lastJob, job.id);

    window->Action(QStringLiteral("printSheet")).trigger();
    const SheetOptions options{.kind = SheetKind::Referee, .productChart = true};
    AnswerSheetOptions(*window, options, QPageSize::A4);
    QPrintPreviewDialog* preview = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (preview = window->findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"))) && preview->isVisible(),
        60000);
    QTRY_VERIFY_WITH_TIMEOUT(preview->findChild<QPrintPreviewWidget*>()->pageCount() > 0, 30000);

    // The preview's Print asks the system's print dialog, which waits for the
    // user: its Print button is pressed once it shows.
    bool dialogAnswered = false;
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        EXPECT_EQ(dialog->printer()->printerName(), QString::fromLatin1(kQueue));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        dialogAnswered = true;
        answer.stop();
    });
    answer.start();
    QAction* print = nullptr;
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text().remove('&') == QStringLiteral("Print")) print = action;
    }
    ASSERT_TRUE(print != nullptr) << "the preview has no Print";
    print->trigger();
    ASSERT_TRUE(dialogAnswered) << "no print dialog was shown";
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Sent the sheet (")))
        << window->statusBar()->currentMessage().toStdString() << window->Message().text().toStdString();

    QList<Job> jobs;
    for (int waited = 0; waited < 600; ++waited) {
        jobs = JobsNewerThan(lastJob);
        if (!jobs.isEmpty() && jobs.front().state >= IPP_JSTATE_CANCELED) break;
        QThread::msleep(100);
    }
    ASSERT_EQ(jobs.size(), 1) << "one Print must make one job";
    ASSERT_EQ(jobs.front().state, IPP_JSTATE_COMPLETED) << ippEnumString("job-state", jobs.front().state);
    EXPECT_EQ(jobs.front().title, QStringLiteral("Referee's sheet: spinward.csv"));
    const QString document =
        QStringLiteral("%1/spool/d%2-001").arg(service_).arg(jobs.front().id, 5, 10, QLatin1Char('0'));
    ASSERT_TRUE(ReadAll(document).startsWith("%PDF-")) << document.toStdString();

    // The same sheet made here, for the printer's page layout.
    const QPageLayout layout = window->Sheets().Printer().pageLayout();
    const Sheet sheet = BuildSheet(SourceOfFile(folder_.filePath("spinward.csv")), options, NumberSeparators::English(),
                                   [](auto, auto) { return true; });
    const SheetPdf expected = RenderSheetPdf(sheet, layout, [](auto, auto) { return true; });
    ASSERT_TRUE(WriteAll(folder_.filePath("expected.pdf"), expected.bytes));
    const ReadBack printed = ReadBack::Of(document);
    const ReadBack made = ReadBack::Of(folder_.filePath("expected.pdf"));
    ASSERT_GT(made.PageCount(), 2);
    EXPECT_EQ(printed.PageCount(), made.PageCount());
    EXPECT_EQ(printed.pages, made.pages);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    std::cout << "job " << jobs.front().id << " on " << kQueue << ": " << printed.PageCount() << " pages of "
              << layout.pageSize().name().toStdString() << " with margins of " << margins.left() << ", "
              << margins.top() << ", " << margins.right() << " and " << margins.bottom() << " mm, "
              << document.toStdString() << "\n";
}

}  // namespace
}  // namespace kolvane::testing
