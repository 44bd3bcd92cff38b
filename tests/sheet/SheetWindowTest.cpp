#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "sector/WorldTableView.h"
#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"
#include "tests/sheet/SheetWindowSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kolvane::testing {
namespace {

class SheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder_.isValid());
    }

    std::unique_ptr<SectorWindow> Open(int worlds) {
        return OpenedWindow(Path("spinward.csv"), SampleTable(worlds), kSheetSeed, &chooser_);
    }
    QString Path(const QString& name) const { return folder_.filePath(name); }

    // Exports the window's sheet as a user does, and waits for it.
    void Export(SectorWindow& window, const QString& path, const SheetOptions& options) {
        chooser_->sheets.push_back(path);
        QSignalSpy finished(&window.Sheets(), &SheetOutput::Finished);
        window.Action(QStringLiteral("exportSheet")).trigger();
        AnswerSheetOptions(window, options, QPageSize::A4);
        ASSERT_TRUE(finished.wait(120000)) << "the sheet was never finished";
    }

    // The worlds' names as the window's table shows them, rows without a world left out.
    static QStringList ShownNames(SectorWindow& window) {
        QStringList names;
        for (int row = 0; row < window.Proxy().rowCount(); ++row) {
            const int source = window.Proxy().mapToSource(window.Proxy().index(row, 0)).row();
            const InputWorld* world = window.Model().Table().rows[static_cast<std::size_t>(source)].World();
            if (world != nullptr) names << ShortName(*world);
        }
        return names;
    }

    QTemporaryDir folder_;
    ScriptedChooser* chooser_ = nullptr;
};

// Export PDF writes the sheet of the table as the window shows it: its rows
// in the window's sort order; and in the file's order, the very sheet
// kolvane --sheet makes of the file with the window's seed.
TEST_F(SheetWindowTest, ExportsTheTableAsShownAndAsKolvaneSheetDoes) {
    auto window = Open(12);
    const int name = 1;
    window->Table().sortByColumn(name, Qt::DescendingOrder);
    const QStringList names = ShownNames(*window);
    ASSERT_EQ(names.size(), 12);
    Export(*window, Path("sorted.pdf"), SheetOptions{.kind = SheetKind::Referee});
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Saved the sheet (")))
        << window->statusBar()->currentMessage().toStdString();
    const ReadBack sorted = ReadBack::Of(Path("sorted.pdf"));
    ASSERT_TRUE(sorted.error.isEmpty()) << sorted.error.toStdString();
    LinePlace at{1, 0};
    for (const QString& world : names) {
        // A row starts with the world's name, the window's first column (a
        // world without a name is known by its profile, further along).
        const auto row = FindLine(sorted, at, [&](const QString& line) {
            return line.startsWith(world + ' ') || line.contains(' ' + world + ' ');
        });
        ASSERT_TRUE(row) << world.toStdString() << " is not in the table's order";
        at = {row->page, row->line + 1};
    }

    window->Table().sortByColumn(-1, Qt::AscendingOrder);  // the file's order
    Export(*window, Path("window.pdf"), SheetOptions{.kind = SheetKind::Handout, .histograms = true});
    // The window's columns as shown, named as kolvane --sheet --columns names them.
    QStringList shown;
    const QHeaderView& heading = *window->Table().horizontalHeader();
    for (int visual = 0; visual < heading.count(); ++visual) {
        const int column = heading.logicalIndex(visual);
        if (!window->Table().isColumnHidden(column)) {
            shown << window->Model().headerData(column, Qt::Horizontal, SectorModel::KeyRole).toString();
        }
    }
    ASSERT_EQ(shown.front(), QStringLiteral("Name"));
    QProcess kolvane;
    kolvane.start(QStringLiteral(KOLVANE),
                  {"--sheet", Path("spinward.csv"), "--seed", QString::number(kSheetSeed), "--handout", "--histograms",
                   "--paper", "a4", "--columns", shown.join(','), "--output", Path("cli.pdf")});
    ASSERT_TRUE(kolvane.waitForFinished(60000));
    ASSERT_EQ(kolvane.exitCode(), 0) << kolvane.readAllStandardError().toStdString();
    const ReadBack fromWindow = ReadBack::Of(Path("window.pdf"));
    const ReadBack fromCommand = ReadBack::Of(Path("cli.pdf"));
    ASSERT_GT(fromWindow.PageCount(), 1);
    EXPECT_EQ(fromWindow.pages, fromCommand.pages);
}

// The sheet's table has the columns the window shows, in the order they
// stand, those hidden left out (hidden and moved with the View menu's keys);
// its map is coloured by the figure the map pane shows.
TEST_F(SheetWindowTest, TheSheetHasTheWindowsColumnsAndMapFigure) {
    auto window = Open(12);
    SectorModel& model = window->Model();
    WorldTableView& table = window->Table();
    QApplication::setActiveWindow(window.get());
    table.setFocus();
    // Profile hidden, Starport moved before Hex (past the hidden Profile too);
    // of the economy only the product kept.
    table.setCurrentIndex(window->Proxy().index(0, 2));
    QTest::keyClick(&table, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    table.setCurrentIndex(window->Proxy().index(0, 4));
    for (int step = 0; step < 3; ++step) QTest::keyClick(&table, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    const int product = model.ColumnOfField(DefaultMapField());
    for (int column = model.DiceColumn(); column < model.columnCount(); ++column) {
        table.setColumnHidden(column, column != product);
    }
    QComboBox& figure = window->Details().MapFigure();
    figure.setCurrentIndex(figure.findText(QStringLiteral("Trade balance")));
    const SheetOptions asShown = window->SheetAsShown();
    ASSERT_TRUE(asShown.columns);
    EXPECT_EQ(asShown.columns->size(), 5U);
    ASSERT_TRUE(asShown.mapField);
    EXPECT_EQ(FigureName(*asShown.mapField), QStringLiteral("Trade balance"));

    Export(*window, Path("shown.pdf"), SheetOptions{.kind = SheetKind::Referee});
    const ReadBack sheet = ReadBack::Of(Path("shown.pdf"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    // Name stays first (it is frozen in view); Starport now before Hex.
    const auto header = FindLine(sheet, {1, 0}, [](const QString& line) { return line.startsWith("Name "); });
    ASSERT_TRUE(header);
    EXPECT_EQ(sheet.pages[static_cast<std::size_t>(header->page - 1)][header->line],
              QStringLiteral("Name Starport Hex Codes Final GWP (RU)"));
    const QStringList& first = sheet.pages.front();
    EXPECT_TRUE(first.contains(QStringLiteral("The worlds at their places (column 'Hex')")));
    EXPECT_TRUE(first.filter(QStringLiteral("Trade balance")).size() > 0) << first.join('\n').toStdString();
    EXPECT_TRUE(first.filter(QRegularExpression(QStringLiteral("^(Deficit|Excess)$"))).size() > 0)
        << "the map's legend has the balance's words";
}

// A long sheet shows its progress in the status bar and stops at Cancel:
// nothing is written.
TEST_F(SheetWindowTest, ALongSheetShowsProgressAndCanBeCancelled) {
    auto window = Open(40);
    chooser_->sheets.push_back(Path("cancelled.pdf"));
    QSignalSpy finished(&window->Sheets(), &SheetOutput::Finished);
    window->Action(QStringLiteral("exportSheet")).trigger();
    AnswerSheetOptions(*window, SheetOptions{.kind = SheetKind::Referee, .histograms = true}, QPageSize::A4);
    auto* progress = window->findChild<QProgressBar*>(QStringLiteral("progress"));
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(progress != nullptr && cancel != nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(window->Action(QStringLiteral("cancel")).isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(30000));
    EXPECT_LT(clock.elapsed(), 10000) << "Cancel took too long to stop the sheet";
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(QFile::exists(Path("cancelled.pdf")));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("The sheet was cancelled; nothing was saved."));
    EXPECT_FALSE(window->Action(QStringLiteral("cancel")).isEnabled());
}

// A sheet that cannot be saved says why in the window.
TEST_F(SheetWindowTest, AFailedExportSaysWhy) {
    auto window = Open(3);
    Export(*window, Path("no/such/folder/sheet.pdf"), SheetOptions{});
    EXPECT_TRUE(window->Message().text().startsWith(QStringLiteral("Could not save the sheet to ")))
        << window->Message().text().toStdString();
    EXPECT_TRUE(window->Message().isVisible());
}

// Print shows the sheet in the system's print preview, every page of it,
// laid out for the printer's page.
TEST_F(SheetWindowTest, PrintShowsEveryPageInThePreview) {
    auto window = Open(9);
    window->Action(QStringLiteral("printSheet")).trigger();
    const SheetOptions options{.kind = SheetKind::Referee, .explanations = true, .productChart = true};
    AnswerSheetOptions(*window, options, QPageSize::Letter);
    QPrintPreviewDialog* preview = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (preview = window->findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"))) && preview->isVisible(),
        60000);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(pages != nullptr);
    // The same sheet rendered for the same page layout, with the window's columns.
    SheetOptions shown = window->SheetAsShown();
    shown.kind = options.kind;
    shown.explanations = options.explanations;
    shown.productChart = options.productChart;
    const Sheet sheet = BuildSheet(SourceOfFile(Path("spinward.csv")), shown, NumberSeparators::English(),
                                   [](auto, auto) { return true; });
    const QPageLayout layout = window->Sheets().Printer().pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    const SheetPdf pdf = RenderSheetPdf(sheet, layout, [](auto, auto) { return true; });
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageCount(), pdf.pages, 30000);
    EXPECT_GT(pdf.pages, 3);
    preview->reject();
}

// Without a printer, the system's print dialog offers printing to a PDF
// file: the file is saved all or nothing, as Export saves it, with every page
// the preview shows.
TEST_F(SheetWindowTest, WithoutAPrinterThePrintDialogSavesAPdfFile) {
    auto window = Open(5);
    ASSERT_TRUE(WriteAll(Path("printed.pdf"), "an earlier file"));
    struct stat earlier {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("printed.pdf")).constData(), &earlier), 0);
    // The print dialog's file name is typed and its Print button pressed;
    // should it ask whether to replace the earlier file, the user says yes.
    const PrintedToFile met = PrintToFiles(*window, {Path("printed.pdf")});
    ASSERT_EQ(met.dialogs, 1) << "no print dialog with a file name was shown";
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Sent the sheet (%1 pages) to %2").arg(met.previewPages).arg(Path("printed.pdf")));
    const ReadBack saved = ReadBack::Of(Path("printed.pdf"));
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    EXPECT_EQ(saved.PageCount(), met.previewPages);
    EXPECT_TRUE(saved.pages.front().front().endsWith(QStringLiteral("Players' handout")));
    EXPECT_EQ(QDir(folder_.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});
    // A new file took the earlier one's place once whole, rather than the
    // earlier one being cut and written over.
    struct stat replaced {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("printed.pdf")).constData(), &replaced), 0);
    EXPECT_NE(replaced.st_ino, earlier.st_ino);
}

// Print to File naming a named pipe: the toolkit's dialog would open it to
// try it and wait, frozen, for a reader. The name is refused with a word,
// the dialog stays for another, and the sheet goes to the file then named.
TEST_F(SheetWindowTest, PrintToFileRefusesANamedPipeWithoutWaiting) {
    auto window = Open(3);
    const QString pipe = Path("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // Should the refusal fail, a reader comes after a while, so that the
    // test ends with a failure rather than waiting for ever.
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        for (int i = 0; i < 150 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        if (reader >= 0) ::close(reader);
    });
    QElapsedTimer clock;
    clock.start();
    // First the pipe, then, once refused, a file.
    const PrintedToFile met = PrintToFiles(*window, {pipe, Path("printed.pdf")});
    const QStringList& warnings = met.questions;
    done = true;
    unblock.join();
    EXPECT_LT(clock.elapsed(), 14000) << "the dialog waited on the pipe";
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("is a named pipe, not a file")))
        << warnings.front().toStdString();
    EXPECT_EQ(ReadBack::Of(Path("printed.pdf")).PageCount() > 0, true);
}

}  // namespace
}  // namespace kolvane::testing
