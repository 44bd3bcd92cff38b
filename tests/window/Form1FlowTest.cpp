// A referee's runs through the window: entering a world with the mouse,
// viewing, editing, saving and printing its economy.
#include "generator/World.h"
#include "tests/support/FullFileSystem.h"
#include "tests/support/ModalAnswers.h"
#include "tests/window/WindowTestSupport.h"

#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

using namespace kolvane;
using namespace kolvane::testing;

namespace {

// Seven single-character values, one per input list in list order; chosen in turn they make the
// profile text "76A5324" that the first test checks.
const QStringList kWorld = {QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("A"), QStringLiteral("5"),
                            QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4")};

// An unreadable or missing file gives an empty array, so the comparison that follows fails with a
// byte difference instead of stopping here.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The report as the box shows it, with its lines joined by CR LF again.
QString ShownReport(const Form1& form) {
    // QPlainTextEdit returns its blocks joined by '\n'. Putting CR LF back lets the box be
    // compared with Model().Report() and with the bytes written to disk.
    return TextBox(form, 2)->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Fills all seven lists with kWorld, ticks no box, and presses View Economy; the tests that call
// this expect the report box to be shown afterwards.
void EnterAndView(Form1& form) {
    EnterProfile(form, kWorld);
    Click(*Command(form, 2));
}

}  // namespace

class Form1FlowTest : public QObject {
    Q_OBJECT

private slots:
    // A mouse-only run from the profile through trade codes and a starport to the saved file. It
    // checks the model, the widgets and the file bytes at each stage.
    void aWholeRunEndsInTheSavedReport() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("world.TXT"));
        QStringList filters;
        // The filter list the form passes to the save dialog is copied into `filters`, so the test
        // can check it at the end.
        form.SetSaveDialog(std::make_unique<AnsweringSaveDialog>(path, &filters));

        EnterProfile(form, kWorld);
        QCOMPARE(QString::fromStdString(ProfileText(ConvertProfile(form.Model().Profile()))),
                 QStringLiteral("76A5324"));
        // After each choice the list keeps only the chosen item, becomes disabled and shows no
        // selection. For example, List3 ends holding just "A".
        for (int step = 1; step <= 7; ++step) {
            QCOMPARE(Items(*List(form, step)), QStringList{kWorld[step - 1]});
            QVERIFY(!List(form, step)->isEnabled());
            QVERIFY(List(form, step)->selectedItems().isEmpty());
        }
        QCOMPARE(TextBox(form, 1)->toPlainText(),
                 QStringLiteral("Select Trade Codes and Starport Type then select View Economy to display "
                                "Details for world."));

        // Ag, Ri and starport B; Po ticked and unticked again.
        for (int box : {1, 13, 12, 12, 17}) Click(*Check(form, box));
        const TradeCodeSet& codes = form.Model().TradeCodes();
        QVERIFY(codes.Has(TradeCode::Ag) && codes.Has(TradeCode::Ri));
        QVERIFY(!codes.Has(TradeCode::Po) && !codes.Has(TradeCode::As));
        QVERIFY(form.Model().Starports().Has(StarportType::B));
        QVERIFY(!form.Model().Starports().Has(StarportType::A));

        Click(*Command(form, 2));
        QPlainTextEdit* report = TextBox(form, 2);
        QVERIFY(report->isVisible());
        QVERIFY(report->toPlainText().startsWith(QStringLiteral("ECONOMIC EXTENSIONS\n\nResources: ")));
        QCOMPARE(ShownReport(form), QString::fromStdString(form.Model().Report()));
        // After viewing, a ticked box stays ticked but can no longer be changed, and View Economy
        // is disabled until New Economy is pressed.
        QVERIFY(Check(form, 13)->isChecked() && !Check(form, 13)->isEnabled());
        QVERIFY(!Check(form, 12)->isChecked());
        QVERIFY(!Command(form, 2)->isEnabled());
        QVERIFY(Command(form, 3)->isEnabled() && Command(form, 4)->isEnabled());

        Click(*Command(form, 3));
        QCOMPARE(filters, QStringList{QStringLiteral("Text files (*.TXT)")});
        const QByteArray saved = FileBytes(path);
        // The file holds the shown report plus exactly one trailing CR LF. The two checks below
        // confirm that the last line ends once and is not doubled.
        QCOMPARE(saved, (ShownReport(form) + QStringLiteral("\r\n")).toLocal8Bit());
        QVERIFY(saved.endsWith("table.\r\n"));
        QVERIFY(!saved.endsWith("\r\n\r\n"));
        QVERIFY(shown.warnings.isEmpty());
    }

    // Text typed into the report box replaces the generated report in the model, and the save
    // writes that edited text.
    void anEditedReportIsWhatGetsSaved() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("edited.TXT"));
        form.SetSaveDialog(std::make_unique<AnsweringSaveDialog>(path));
        EnterAndView(form);
        const QString generated = QString::fromStdString(form.Model().Report());

        QPlainTextEdit* report = TextBox(form, 2);
        report->setFocus();
        // Ctrl+End moves the cursor to the end of the document. The Return that follows starts a
        // new block, which the model reads back as CR LF.
        QTest::keyClick(report, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(report, Qt::Key_Return);
        QTest::keyClicks(report, QStringLiteral("Referee note"));
        const QString edited = generated + QStringLiteral("\r\nReferee note");
        // ReportText follows the box as it is edited, while Report() still returns the generated
        // text captured above.
        QCOMPARE(QString::fromStdString(form.Model().ReportText()), edited);

        Click(*Command(form, 3));
        QCOMPARE(FileBytes(path), (edited + QStringLiteral("\r\n")).toLocal8Bit());
    }

    void theTitlePictureIsGoneForGoodAfterNewEconomy() {
        ShownForm shown;
        Form1& form = shown.form;
        auto* picture = Control<QLabel>(form, "Picture1");
        // The first New Economy hides the picture. childAt at Text1's centre then returns Text1's
        // own viewport, which shows nothing is left on top of it.
        Click(*Command(form, 1));
        QVERIFY(!picture->isVisible());
        QCOMPARE(form.childAt(TextBox(form, 1)->geometry().center()), TextBox(form, 1)->viewport());
        EnterAndView(form);
        // A second New Economy after viewing hides the report as well, and the picture does not
        // come back.
        Click(*Command(form, 1));
        QVERIFY(!picture->isVisible());
        QVERIFY(!TextBox(form, 2)->isVisible());
    }

    // The report box hides every heading, list, box and the instructions.
    void theReportCoversTheInputsAndScrolls() {
        ShownForm shown;
        Form1& form = shown.form;
        EnterAndView(form);
        QPlainTextEdit* report = TextBox(form, 2);
        const char* covered[] = {"Label1", "Label5", "Label6", "Label7", "Label8",  "Label13", "Label14",
                                 "List1",  "List4",  "List7",  "Check1", "Check15", "Check19", "Text1"};
        for (const char* name : covered) {
            // childAt returns the topmost widget at that point. It may be the report's viewport or
            // scroll bar, so any descendant of the report counts as covering the control.
            QWidget* hit = form.childAt(Control<QWidget>(form, name)->geometry().center());
            QVERIFY2(hit != nullptr && (hit == report || report->isAncestorOf(hit)), name);
        }

        QScrollBar* bar = report->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY2(bar->maximum() > 0, "the report fits the box; it should be longer");
        // cursorForPosition near the viewport's top-left corner gives the block shown on the first
        // visible line.
        const int firstLineBefore = report->cursorForPosition(QPoint(4, 4)).blockNumber();
        // A click near the bottom of the bar, below its handle, scrolls down. Both the bar value
        // and the first visible block must then move forward.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
        QVERIFY(bar->value() > 0);
        QVERIFY(report->cursorForPosition(QPoint(4, 4)).blockNumber() > firstLineBefore);
    }

    // An interrupted input keeps what it had opened, emptied or unticked.
    void newEconomyMidwayRestartsTheInput() {
        ShownForm shown;
        Form1& form = shown.form;
        // Only two values are entered, so List3 is open and waiting when New Economy interrupts
        // the input.
        EnterProfile(form, kWorld.mid(0, 2));
        Click(*Command(form, 1));
        QCOMPARE(Items(*List(form, 1)).size(), 11);
        QVERIFY(List(form, 1)->isEnabled() && Label(form, 1)->isEnabled());
        // List3 stays enabled but empty, and List2 is emptied. Only List1 is refilled, with 11
        // items.
        QVERIFY(List(form, 3)->isEnabled() && Label(form, 3)->isEnabled());
        QCOMPARE(List(form, 3)->count(), 0);
        QCOMPARE(List(form, 2)->count(), 0);
        QCOMPARE(TextBox(form, 1)->toPlainText(), QStringLiteral("Input Population Exponent for world."));

        for (int step = 1; step <= 7; ++step) ClickItem(*List(form, step), QStringLiteral("0"));
        // A box ticked before restarting must come back enabled and unticked. The model must also
        // drop the code, checked here with De.
        Click(*Check(form, 4));
        Click(*Command(form, 1));
        QVERIFY(Check(form, 4)->isEnabled() && !Check(form, 4)->isChecked());
        QVERIFY(!Command(form, 2)->isEnabled());
        QVERIFY(!form.Model().TradeCodes().Has(TradeCode::De));
    }

    // Nothing reads the instructions box, but what the user types there stays
    // until the window puts up a prompt.
    void typingInTheInstructionsLastsUntilTheNextPrompt() {
        ShownForm shown;
        Form1& form = shown.form;
        QPlainTextEdit* instructions = TextBox(form, 1);
        const QString firstPrompt = QStringLiteral("Input Population Exponent for world.");

        Click(*Command(form, 1));
        instructions->setFocus();
        // Typing goes into the instructions box at its cursor. The New Economy that follows writes
        // its prompt over the typed text.
        QTest::keyClicks(instructions, QStringLiteral(" noted"));
        Click(*Command(form, 1));
        QCOMPARE(instructions->toPlainText(), firstPrompt);

        for (int step = 1; step <= 7; ++step) ClickItem(*List(form, step), QStringLiteral("1"));
        instructions->setFocus();
        QTest::keyClick(instructions, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(instructions, QStringLiteral(" Hot world"));
        const QString typed = instructions->toPlainText();
        QVERIFY(typed.endsWith(QStringLiteral(" Hot world")));
        // Ticking a box and viewing put up no new prompt, so the typed text survives both steps.
        Click(*Check(form, 4));
        Click(*Command(form, 2));
        QCOMPARE(instructions->toPlainText(), typed);

        // New Economy writes the first prompt again, which replaces everything typed.
        Click(*Command(form, 1));
        QCOMPARE(instructions->toPlainText(), firstPrompt);
    }

    void cancellingTheSaveWritesNothing() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        // A dialog built with no path answers the save as a cancel. Nothing may appear in the
        // folder and no warning may be shown.
        form.SetSaveDialog(std::make_unique<AnsweringSaveDialog>(std::nullopt));
        EnterAndView(form);
        Click(*Command(form, 3));
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(shown.warnings.isEmpty());
    }

    void aFailedSaveIsReportedAndTheReportStays() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        // The path points into a folder that does not exist, so writing the file fails.
        form.SetSaveDialog(
            std::make_unique<AnsweringSaveDialog>(folder.filePath(QStringLiteral("no such folder/world.TXT"))));
        EnterAndView(form);
        const QString before = TextBox(form, 2)->toPlainText();
        Click(*Command(form, 3));
        // Exactly one warning with some text. The report and Save Economy are left as they were,
        // so the save can be tried again.
        QCOMPARE(shown.warnings.size(), 1);
        QVERIFY(!shown.warnings.front().isEmpty());
        QCOMPARE(TextBox(form, 2)->toPlainText(), before);
        QVERIFY(TextBox(form, 2)->isVisible() && Command(form, 3)->isEnabled());
    }

    // The real save dialog, answered by typing a name over an existing file.
    void theSaveDialogOffersTextFilesAndReplacesWithoutAsking() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("OLD.TXT"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old file is filled with 'x' bytes. The final comparison expects exactly the
            // report, so none of the old content may remain.
            old.write(QByteArray(4000, 'x'));
        }
        EnterAndView(form);

        QStringList filters;
        int questions = 0;
        // No SetSaveDialog is called here, so the form opens its own file dialog; AnswerModals
        // types into it.
        AnswerModals([&] { Click(*Command(form, 3)); },
                     [&](QWidget* modal) {
                         auto* dialog = qobject_cast<QFileDialog*>(modal);
                         if (dialog == nullptr) {
                             // An overwrite question, which must not come:
                             // close it and the dialog so the test ends.
                             ++questions;
                             modal->close();
                             // The overwrite question opens above the file dialog. Rejecting the
                             // file dialog found among its parents ends that dialog's loop, so
                             // Click returns.
                             for (QWidget* parent = modal->parentWidget(); parent != nullptr;
                                  parent = parent->parentWidget()) {
                                 if (auto* fileDialog = qobject_cast<QFileDialog*>(parent)) fileDialog->reject();
                             }
                             return;
                         }
                         filters = dialog->nameFilters();
                         QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                         TypeNameAndEnter(*dialog, path);
                     });
        QCOMPARE(filters, QStringList{QStringLiteral("Text files (*.TXT)")});
        QCOMPARE(questions, 0);
        QCOMPARE(FileBytes(path), (ShownReport(form) + QStringLiteral("\r\n")).toLocal8Bit());
    }

    // View, Save, a name on a full disk, Enter: the earlier report stays
    // byte for byte, nothing is left beside it, and a warning says why.
    // Without root to mount a full file system, the process may write no
    // more than 256 bytes to a file, which fails the same way.
    void aSaveOnAFullDiskKeepsTheEarlierFileAndSaysWhy() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir scratch;
        // Mounting needs root. When it fails, the scratch folder is used instead, and the file
        // size limit set below makes the write fail.
        const FullFileSystem disk(scratch.path());
        const QString folder = disk.IsMounted() ? disk.Folder() : scratch.path();
        const QString path = folder + QStringLiteral("/old.TXT");
        // The earlier file is written before the disk is filled or the limit is set, so it exists
        // intact when the save is tried.
        const QByteArray earlier = "ECONOMIC EXTENSIONS\r\nan earlier economy\r\n";
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(earlier), earlier.size());
        }
        // The current file size limit is kept so it can be restored once the save has been tried.
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        // Going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (disk.IsMounted()) {
            disk.Fill();
        } else {
            rlimit limited = unlimited;
            limited.rlim_cur = 256;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        // The folder is listed after the filler exists, including hidden entries. Any file the
        // failed save leaves behind then shows up as a difference.
        const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        EnterAndView(form);

        AnswerModals([&] { Click(*Command(form, 3)); },
                     [&](QWidget* modal) {
                         auto* dialog = qobject_cast<QFileDialog*>(modal);
                         QVERIFY(dialog != nullptr);
                         TypeNameAndEnter(*dialog, path);
                     });
        // The limit and the signal handler are put back before the checks below read files and the
        // test goes on.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(FileBytes(path), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entriesBefore);
        QCOMPARE(shown.warnings.size(), 1);
        // A full tmpfs fails the write with ENOSPC, and the size limit fails it with EFBIG. The
        // warning must carry the matching system message and the path.
        const QString expected = disk.IsMounted() ? QString::fromLocal8Bit(std::strerror(ENOSPC))
                                                  : QString::fromLocal8Bit(std::strerror(EFBIG));
        QVERIFY2(shown.warnings.front().contains(path) && shown.warnings.front().contains(expected),
                 qPrintable(shown.warnings.front()));
        QVERIFY(Command(form, 3)->isEnabled());
    }

    void printingGetsTheShownReport() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QString printed;
        // The printer callback records the text it receives and prints it into a PDF file, so no
        // real printer is needed.
        form.SetPrinter([&](const QString& text) {
            printed = text;
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return PrintEconomy(text, printer);
        });
        EnterAndView(form);
        Click(*Command(form, 4));
        // The printer receives the report as shown, with CR LF line ends.
        QCOMPARE(printed, ShownReport(form));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(shown.warnings.isEmpty());
    }

    // A failure shows a warning box; the report stays as it was.
    void aFailedPrintIsShownInAWarningBox() {
        ShownForm shown;
        Form1& form = shown.form;
        // With MessageBoxWarnings the warning opens as a real modal box, so shown.warnings is not
        // used and AnswerModals reads the box instead.
        form.SetWarnings(std::make_unique<MessageBoxWarnings>());
        form.SetPrinter([](const QString&) {
            return PrintResult{PrintResult::Status::Failed, {}, 0, QStringLiteral("No printer is set up.")};
        });
        EnterAndView(form);
        const QString before = TextBox(form, 2)->toPlainText();

        QString shownMessage;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        AnswerModals([&] { Click(*Command(form, 4)); },
                     [&](QWidget* modal) {
                         auto* box = qobject_cast<QMessageBox*>(modal);
                         QVERIFY(box != nullptr);
                         shownMessage = box->text();
                         icon = box->icon();
                         // Accepting the box ends its modal loop, which lets the Print Economy
                         // click return.
                         box->accept();
                     });
        QCOMPARE(shownMessage, QStringLiteral("No printer is set up."));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(TextBox(form, 2)->toPlainText(), before);
        QVERIFY(Command(form, 4)->isEnabled());
    }

    void quitClosesTheWindowAtOnce() {
        ShownForm shown;
        Form1& form = shown.form;
        // Quit is pressed with only three values entered, in the middle of the input. It must set
        // QuitRequested and hide the window.
        EnterProfile(form, kWorld.mid(0, 3));
        Click(*Command(form, 5));
        QVERIFY(form.Model().QuitRequested());
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(Form1FlowTest)
#include "Form1FlowTest.moc"
