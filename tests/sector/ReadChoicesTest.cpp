// How the sector window asks what a file leaves open (which sheet, which
// separator, which encoding), remembers the answer per file, and shows the
// notes about the file as a whole; through the real window and document,
// the questions answered by a script, and once by keyboard in the real dialog.
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "sector/ChoiceDialog.h"
#include "sector/RecentFiles.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "tests/sector/SectorTestSupport.h"
#include "tests/support/ModalAnswers.h"

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QStatusBar>

namespace kolvane {
namespace {

using testing::ScriptedChooser;
using testing::WaitShown;

QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(KOLVANE_SPREADSHEETS "/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

ReadOptions SheetNamed(const std::string& sheet) {
    ReadOptions options;
    options.worksheet = sheet;
    return options;
}

ReadOptions InEncoding(TextEncoding encoding) {
    ReadOptions options;
    options.encoding = encoding;
    return options;
}

// The worlds' names of a table, as shown.
QStringList Names(SectorModel& model) {
    QStringList names;
    const int column = model.NameColumn();
    for (int row = 0; row < model.rowCount(); ++row) names << model.index(row, column).data().toString();
    return names;
}

// The same of a file read by the core with the options given.
QStringList Names(const QString& path, const ReadOptions& options) {
    const WorldFile file = ReadWholeWorldFile(path.toStdString(), options);
    QStringList names;
    for (const InputRow& row : file.rows) {
        if (const InputWorld* world = row.World()) names << QString::fromStdString(world->name);
    }
    return names;
}

class ReadChoicesTest : public testing::WindowTest {
    Q_OBJECT

private:
    // A second window over a file, as a new session opens it, with a chooser of its own.
    std::unique_ptr<SectorWindow> Reopen(const QString& path, ScriptedChooser** chooser) {
        auto answers = std::make_unique<ScriptedChooser>();
        *chooser = answers.get();
        auto window = std::make_unique<SectorWindow>(NumberSeparators::English(), std::move(answers));
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->OpenFile(path);
        if (!WaitShown(*window, shown)) return nullptr;
        return window;
    }

    // Opens `path` over the table shown and waits until the window has said
    // how it ended (a question answered with Cancel ends in a message).
    static void OpenAndWaitForWord(SectorWindow& window, const QString& path) {
        window.OpenFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(!window.Message().text().isEmpty(), 20000);
        QTRY_VERIFY(!window.IsBusy());
    }

private slots:
    void initTestCase() { Prepare(); }

    // A workbook of several sheets asks which one; the one chosen is shown,
    // named in the title, kept for a reload and for the file opened again,
    // which asks nothing and says what it was read with.
    void asksWhichSheetAndRemembersIt() {
        const QString path = Path(QStringLiteral("sheets.ods"));
        auto window = OpenWindow(
            Fixture(QStringLiteral("subsector-calc.ods")), QStringLiteral("sheets.ods"), false,
            [](ScriptedChooser& chooser) { chooser.worksheetAnswers.emplace_back(QStringLiteral("Trailing")); });
        QCOMPARE(chooser_->worksheetQuestions, 1);
        QCOMPARE(chooser_->offeredSheets, QStringList({QStringLiteral("Spinward"), QStringLiteral("Trailing")}));
        const QStringList trailing = Names(path, SheetNamed("Trailing"));
        QVERIFY(!trailing.isEmpty());
        QVERIFY(trailing != Names(path, {}));
        QCOMPARE(Names(window->Model()), trailing);
        QVERIFY2(window->windowTitle().startsWith(QStringLiteral("sheets.ods, sheet Trailing (seed ")),
                 qPrintable(window->windowTitle()));

        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->Reload();
        QVERIFY(WaitShown(*window, shown));
        QCOMPARE(chooser_->worksheetQuestions, 1);
        QCOMPARE(Names(window->Model()), trailing);

        ScriptedChooser* again = nullptr;
        auto reopened = Reopen(path, &again);
        QVERIFY(reopened != nullptr);
        QCOMPARE(again->worksheetQuestions, 0);
        QCOMPARE(Names(reopened->Model()), trailing);
        QVERIFY2(reopened->statusBar()->currentMessage().contains(QStringLiteral("sheet 'Trailing' chosen before")),
                 qPrintable(reopened->statusBar()->currentMessage()));

        // Enter on the question takes the first sheet, which is shown as read.
        const QString first = Path(QStringLiteral("first.ods"));
        QFile::copy(path, first);
        ScriptedChooser* entered = nullptr;
        auto firstWindow = Reopen(first, &entered);
        QVERIFY(firstWindow != nullptr);
        QCOMPARE(entered->worksheetQuestions, 1);
        QCOMPARE(Names(firstWindow->Model()), Names(path, {}));
        QVERIFY(firstWindow->windowTitle().startsWith(QStringLiteral("first.ods, sheet Spinward (seed ")));
        QCOMPARE(RecentFiles::ChoicesOf(first).worksheet, QStringLiteral("Spinward"));

        // A workbook of one sheet asks nothing and names no sheet.
        ScriptedChooser* single = nullptr;
        const QString one = Path(QStringLiteral("one.xlsx"));
        testing::WriteFile(Path(QStringLiteral("one.csv")), testing::kSubsector);
        const WorldFile table = ReadWholeWorldFile(Path(QStringLiteral("one.csv")).toStdString(), {});
        testing::WriteFile(one, TableBytes(table, RollEconomies(table.rows, 1, 1), TableFormat::Xlsx));
        QCOMPARE(ReadWholeWorldFile(one.toStdString(), {}).worksheets.size(), std::size_t{1});
        auto oneWindow = Reopen(one, &single);
        QVERIFY(oneWindow != nullptr);
        QCOMPARE(single->worksheetQuestions, 0);
        QVERIFY(oneWindow->windowTitle().startsWith(QStringLiteral("one.xlsx (seed ")));
    }

    // Cancel on any question opens nothing: the table shown stays, with its
    // path and rows, and nothing is remembered of the file cancelled.
    void cancelOpensNothing() {
        auto window = OpenWindow();
        const QString shownPath = window->Document().ShownPath();
        const int rows = window->Model().rowCount();
        const QString workbook = Path(QStringLiteral("cancelled.ods"));
        testing::WriteFile(workbook, Fixture(QStringLiteral("subsector-calc.ods")));
        const QString latin = Path(QStringLiteral("cancelled.csv"));
        testing::WriteFile(latin, Fixture(QStringLiteral("subsector-calc-1252.csv")));
        chooser_->worksheetAnswers.emplace_back(std::nullopt);
        chooser_->encodingAnswers.emplace_back(std::nullopt);
        for (const QString& path : {workbook, latin}) {
            window->Message().clear();
            OpenAndWaitForWord(*window, path);
            QVERIFY2(window->Message().text().contains(QStringLiteral("was cancelled; nothing changed")),
                     qPrintable(window->Message().text()));
            QCOMPARE(window->Document().ShownPath(), shownPath);
            QCOMPARE(window->Document().OpeningPath(), shownPath);
            QCOMPARE(window->Model().rowCount(), rows);
            QVERIFY(RecentFiles::ChoicesOf(path).IsEmpty());
            QVERIFY(!RecentFiles::List().contains(path));
        }
        QCOMPARE(chooser_->worksheetQuestions, 1);
        QCOMPARE(chooser_->encodingQuestions, 1);
        // Reloading the table shown asks nothing of the file cancelled.
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->Reload();
        QVERIFY(WaitShown(*window, shown));
        QCOMPARE(window->Document().ShownPath(), shownPath);
    }

    // Excel's CSV on Windows: the window names the likely encoding, reads
    // the file in the one chosen, every name whole; opened again, it is
    // read so without asking.
    void asksTheEncodingOfAWindows1252Table() {
        const QString path = Path(QStringLiteral("excel.csv"));
        auto window = OpenWindow(Fixture(QStringLiteral("subsector-calc-1252.csv")), QStringLiteral("excel.csv"));
        QCOMPARE(chooser_->encodingQuestions, 1);
        QCOMPARE(chooser_->offeredEncoding, std::optional(TextEncoding::Windows1252));
        QVERIFY2(chooser_->why.contains(QStringLiteral("looks like Windows-1252")), qPrintable(chooser_->why));
        const QStringList names = Names(path, InEncoding(TextEncoding::Windows1252));
        QVERIFY(
            std::any_of(names.begin(), names.end(), [](const QString& name) { return name.contains(QChar(0xE9)); }));
        QCOMPARE(Names(window->Model()), names);
        QCOMPARE(window->Model().Table().ProblemCount(),
                 ReadWholeWorldFile(path.toStdString(), InEncoding(TextEncoding::Windows1252)).ProblemCount());

        ScriptedChooser* again = nullptr;
        auto reopened = Reopen(path, &again);
        QVERIFY(reopened != nullptr);
        QCOMPARE(again->encodingQuestions, 0);
        QCOMPARE(Names(reopened->Model()), names);
        QVERIFY2(reopened->statusBar()->currentMessage().contains(QStringLiteral("encoding Windows-1252")),
                 qPrintable(reopened->statusBar()->currentMessage()));
    }

    // A header that splits into no profile column at any separator: the
    // window asks for the separator with the reader's own problem, and
    // reads the file again split at the one chosen; the table shown stays
    // when that still finds no profile column.
    void asksTheSeparatorWhenTheHeaderDoesNotTell() {
        auto window = OpenWindow();
        const QString shownPath = window->Document().ShownPath();
        const QString piped = Path(QStringLiteral("piped.csv"));
        testing::WriteFile(piped, "Name|Profile\r\nRegina|766A500\r\n");
        chooser_->separatorAnswers.emplace_back(';');
        OpenAndWaitForWord(*window, piped);
        QCOMPARE(chooser_->separatorQuestions, 1);
        QVERIFY2(chooser_->why.contains(QStringLiteral("split at commas, semicolons or tabs")),
                 qPrintable(chooser_->why));
        // Read again, split at the semicolon chosen, asked no more.
        QVERIFY2(window->Message().text().contains(QStringLiteral("split at ';'")),
                 qPrintable(window->Message().text()));
        QCOMPARE(window->Document().ShownPath(), shownPath);
        QVERIFY(RecentFiles::ChoicesOf(piped).IsEmpty());
        // Cancelled, nothing is read again.
        chooser_->separatorAnswers.emplace_back(std::nullopt);
        window->Message().clear();
        OpenAndWaitForWord(*window, piped);
        QCOMPARE(chooser_->separatorQuestions, 2);
        QVERIFY(window->Message().text().contains(QStringLiteral("was cancelled")));
        // The separator chosen is the one read with: a tab, for a table saved with tabs as .csv.
        const QString tabbed = Path(QStringLiteral("tabbed.csv"));
        testing::WriteFile(tabbed, "Name\tUWP\r\nRegina\t766A500\r\n");
        chooser_->separatorAnswers.emplace_back('\t');
        window->Message().clear();
        OpenAndWaitForWord(*window, tabbed);
        QVERIFY2(window->Message().text().contains(QStringLiteral("split at tabs")),
                 qPrintable(window->Message().text()));
    }

    // The notes about the file as a whole stand first in the Problems list,
    // as notes; a row's problem below them still leads to its row.
    void showsTheFilesNotesAsNotes() {
        auto window = OpenWindow("Name,Profile,Starport\r\nRegina,766A500,X\r\nEfate,76XA500,B\r\nMora,8A7C934,E\r\n",
                                 QStringLiteral("ports.csv"));
        QCOMPARE(window->Model().Table().notes.size(), std::size_t{1});
        auto* problems = window->findChild<QListView*>(QStringLiteral("problems"));
        QCOMPARE(problems->model()->rowCount(), 2);
        const QString note = problems->model()->index(0, 0).data().toString();
        QVERIFY2(note.startsWith(QStringLiteral("Note: starports E and X are read as no starport among A-D")) &&
                     note.endsWith(QStringLiteral("('X' in row 2, and 1 more row)")),
                 qPrintable(note));
        QVERIFY(problems->model()->index(1, 0).data().toString().startsWith(QStringLiteral("Row 3:")));
        // Enter on the note stays in the list; Enter on the problem goes to its row.
        problems->setFocus();
        problems->setCurrentIndex(problems->model()->index(0, 0));
        QTest::keyClick(problems, Qt::Key_Return);
        QVERIFY(problems->hasFocus());
        problems->setCurrentIndex(problems->model()->index(1, 0));
        QTest::keyClick(problems, Qt::Key_Return);
        QTRY_VERIFY(window->Table().hasFocus());
        QCOMPARE(window->Proxy().mapToSource(window->Table().currentIndex()).row(), 1);
        // A table read again brings its own notes, and none are left of the old.
        auto plain = OpenWindow();
        auto* plainProblems = plain->findChild<QListView*>(QStringLiteral("problems"));
        QCOMPARE(plainProblems->model()->rowCount(), 2);
        QVERIFY(plainProblems->model()->index(0, 0).data().toString().startsWith(QStringLiteral("Row 3:")));
    }

    // The real question, answered from the keyboard: the list has the
    // focus and its accessible name, Down moves to the second sheet, Enter opens it.
    void theSheetQuestionWorksByKeyboard() {
        const QString path = Path(QStringLiteral("keyboard.ods"));
        testing::WriteFile(path, Fixture(QStringLiteral("subsector-calc.ods")));
        SectorWindow window(NumberSeparators::English());
        window.show();
        QSignalSpy shown(&window, &SectorWindow::EconomiesShown);
        QString listName;
        bool listHadFocus = false;
        testing::AnswerModals(
            [&] {
                window.OpenFile(path);
                QVERIFY(WaitShown(window, shown));
            },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<ChoiceDialog*>(modal);
                QVERIFY2(dialog != nullptr, "expected the sheet question");
                QCOMPARE(dialog->objectName(), QStringLiteral("worksheetQuestion"));
                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("choices"));
                QVERIFY(list != nullptr);
                listName = list->accessibleName();
                listHadFocus = QApplication::focusWidget() == list;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        QCOMPARE(listName, QStringLiteral("Sheets"));
        QVERIFY(listHadFocus);
        QCOMPARE(window.Model().Table().worksheet, std::string("Trailing"));
        QCOMPARE(Names(window.Model()), Names(path, SheetNamed("Trailing")));
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::ReadChoicesTest)
#include "ReadChoicesTest.moc"
