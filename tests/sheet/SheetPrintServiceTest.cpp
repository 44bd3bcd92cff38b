/*
 * Checks that the sector window's sheet reaches the print service as a user would print it.
 * PrintThroughThePreview triggers the window's printSheet action, answers the sheet options for
 * A4, waits for the preview to show pages, then presses the preview's Print while a timer answers
 * the system print dialog. The first test compares the received job's text page by page with a
 * sheet rendered here for the printer's page layout. The second test makes the queue refuse jobs
 * with cupsreject and reopens it with cupsaccept on the way out.
 */
#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/delivery/PrintServiceFixture.h"
#include "tests/sheet/SheetTestSupport.h"
#include "tests/sheet/SheetWindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

namespace kolvane::testing {
namespace {

// The sector window's sheet printed through the private print service.
class SheetPrintServiceTest : public PrintServiceFixture {
protected:
    void SetUp() override {
        PrintServiceFixture::SetUp();
        // The fixture may skip or fail when its print service is unavailable; nothing else is set
        // up then.
        if (IsSkipped() || HasFatalFailure()) return;
        // Test mode sends QStandardPaths writes to test-only locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder_.isValid());
    }

    // Print, the preview's Print and the system's print dialog, as a user
    // goes through them.
    void PrintThroughThePreview(SectorWindow& window, const SheetOptions& options) {
        window.Action(QStringLiteral("printSheet")).trigger();
        AnswerSheetOptions(window, options, QPageSize::A4);
        QPrintPreviewDialog* preview = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (preview = window.findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"))) && preview->isVisible(),
            60000);
        // Printing before the preview has laid out any page could send an empty document.
        QTRY_VERIFY_WITH_TIMEOUT(preview->findChild<QPrintPreviewWidget*>()->pageCount() > 0, 30000);

        // The preview's Print asks the system's print dialog, which waits for
        // the user: its Print button is pressed once it shows.
        bool dialogAnswered = false;
        // The preview's Print opens a modal dialog and trigger() does not return until it closes,
        // so the answer must come from a timer polling inside that dialog's event loop.
        QTimer answer;
        answer.setInterval(100);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            EXPECT_EQ(dialog->printer()->printerName(), QString::fromLatin1(kPrintQueue));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            dialogAnswered = true;
            answer.stop();
        });
        answer.start();
        QAction* print = nullptr;
        for (QAction* action : preview->findChildren<QAction*>()) {
            // Menu texts may carry '&' mnemonic marks, so they are dropped before comparing; if
            // several actions match, the last one is used.
            if (action->text().remove('&') == QStringLiteral("Print")) print = action;
        }
        ASSERT_TRUE(print != nullptr) << "the preview has no Print";
        print->trigger();
        // The flag is set only by the timer, so it shows that the dialog really appeared and was
        // confirmed.
        ASSERT_TRUE(dialogAnswered) << "no print dialog was shown";
    }

    QTemporaryDir folder_;
};

// The print service receives one job, named after the sheet, whose pages
// hold the text of the sheet laid out for the printer's page.
TEST_F(SheetPrintServiceTest, TheSheetArrivesAsOneJobWithTheSameText) {
    ScriptedChooser* chooser = nullptr;
    auto window = OpenedWindow(folder_.filePath("spinward.csv"), SampleTable(12), kSheetSeed, &chooser);
    // Jobs are looked for only after this id, so earlier jobs on the shared queue are not counted.
    const int lastJob = LastPrintJobId();
    const SheetOptions options{.kind = SheetKind::Referee, .productChart = true};
    PrintThroughThePreview(*window, options);
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Sent the sheet (")))
        << window->statusBar()->currentMessage().toStdString() << window->Message().text().toStdString();

    PrintJob job;
    const QString document = WaitForOneJob(lastJob, &job);
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(job.title, QStringLiteral("Referee's sheet: spinward.csv"));

    // The same sheet made here, for the printer's page layout, with the window's columns.
    const QPageLayout layout = window->Sheets().Printer().pageLayout();
    // The expected sheet takes the window's shown columns and this test's kind and chart, so only
    // the page layout and rendering path can differ.
    SheetOptions shown = window->SheetAsShown();
    shown.kind = options.kind;
    shown.productChart = options.productChart;
    const Sheet sheet = BuildSheet(SourceOfFile(folder_.filePath("spinward.csv")), shown, NumberSeparators::English(),
                                   [](auto, auto) { return true; });
    const SheetPdf expected = RenderSheetPdf(sheet, layout, [](auto, auto) { return true; });
    ASSERT_TRUE(WriteAll(folder_.filePath("expected.pdf"), expected.bytes));
    const ReadBack printed = ReadBack::Of(document);
    const ReadBack made = ReadBack::Of(folder_.filePath("expected.pdf"));
    ASSERT_GT(made.PageCount(), 2);
    EXPECT_EQ(printed.PageCount(), made.PageCount());
    // Comparing every page's lines checks that nothing was reflowed, lost or added on the way to
    // the printer.
    EXPECT_EQ(printed.pages, made.pages);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    std::cout << "job " << job.id << " on " << kPrintQueue << ": " << printed.PageCount() << " pages of "
              << layout.pageSize().name().toStdString() << " with margins of " << margins.left() << ", "
              << margins.top() << ", " << margins.right() << " and " << margins.bottom() << " mm, "
              << document.toStdString() << "\n";
}

// A queue that takes no jobs: the window says so, and no job is made.
TEST_F(SheetPrintServiceTest, AQueueThatRefusesJobsIsToldAndGetsNone) {
    ScriptedChooser* chooser = nullptr;
    auto window = OpenedWindow(folder_.filePath("spinward.csv"), SampleTable(4), kSheetSeed, &chooser);
    QProcess reject;
    // cupsreject with -r closes the queue with a reason; the test stops if it cannot.
    reject.start("cupsreject", {"-r", "closed for the test", kPrintQueue});
    ASSERT_TRUE(reject.waitForFinished(30000) && reject.exitCode() == 0);
    // The destructor runs on every exit, including a failed ASSERT, so later tests find the queue
    // accepting again.
    struct AcceptAgain {
        ~AcceptAgain() {
            QProcess accept;
            accept.start("cupsaccept", {kPrintQueue});
            accept.waitForFinished(30000);
        }
    } acceptAgain;
    const int lastJob = LastPrintJobId();
    PrintThroughThePreview(*window, SheetOptions{.kind = SheetKind::Handout});
    EXPECT_EQ(window->Message().text(),
              QStringLiteral("Could not print the sheet: the printer KolvanePDF is not accepting jobs."));
    // Only jobs newer than the recorded id are checked, so none may have been made by the refused
    // print.
    EXPECT_TRUE(PrintJobsNewerThan(lastJob).isEmpty());
}

}  // namespace
}  // namespace kolvane::testing
