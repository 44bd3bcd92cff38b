#include "generator/RecordFields.h"
#include "report/FigureForm.h"
#include "sector/HistogramView.h"
#include "sector/ProductChartView.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "tests/sector/SectorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTextLayout>
#include <QUndoStack>

namespace kolvane {
namespace {

using testing::ScriptedChooser;
using testing::WaitShown;

constexpr std::uint64_t kSeed = testing::kTestSeed;

class SectorWindowTest : public testing::WindowTest {
    Q_OBJECT

private:
    // kolvane-cli's output for the same file and seed.
    QByteArray CliOutput(const QStringList& arguments) {
        QProcess cli;
        cli.start(QStringLiteral(KOLVANE_CLI), arguments);
        if (!cli.waitForFinished(30000)) return {};
        return cli.readAllStandardOutput();
    }

private slots:
    void initTestCase() { Prepare(); }

    // Good rows get economies, bad rows stay where they were with their cells
    // and problem, and the problems list names them.
    void opensGoodAndBadRowsInPlace() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        QCOMPARE(model.rowCount(), 6);
        const int dice = model.DiceColumn();
        struct Row {
            int row;
            QString number;
            QString problem;  // part of it; empty for a good row
        };
        const Row rows[] = {
            {0, QStringLiteral("2"), {}},
            {1, QStringLiteral("3"),
             QStringLiteral("Row 3: world 'Efate', column 'Profile': profile '76XA500': law level 'X'")},
            {2, QStringLiteral("4"), {}},
            {3, QStringLiteral("5"), {}},
            {4, QStringLiteral("6"),
             QStringLiteral("Row 6: world 'Mora', column 'Profile': profile '5435862': planetoid belts '6'")},
            {5, QStringLiteral("7"), {}},
        };
        for (const Row& row : rows) {
            QCOMPARE(model.headerData(row.row, Qt::Vertical, Qt::DisplayRole).toString(), row.number);
            const QString problem = model.index(row.row, 0).data(SectorModel::ProblemRole).toString();
            QVERIFY2(problem.startsWith(row.problem), qPrintable(problem));
            QCOMPARE(model.index(row.row, dice).data().toString().isEmpty(), !row.problem.isEmpty());
            if (!row.problem.isEmpty()) {
                QCOMPARE(model.index(row.row, 0).data(Qt::ToolTipRole).toString(), problem);
                QVERIFY(!model.headerData(row.row, Qt::Vertical, Qt::DecorationRole).isNull());
            }
        }
        // The bad rows keep their cells.
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("76XA500"));
        QCOMPARE(model.index(1, 5).data().toString(), QStringLiteral("bad digit"));
        QCOMPARE(model.index(3, 1).data().toString(), QStringLiteral("Ålborg"));
        auto* problems = window->findChild<QListView*>(QStringLiteral("problems"));
        QCOMPARE(problems->model()->rowCount(), 2);
        QVERIFY(problems->model()->index(1, 0).data().toString().startsWith(QStringLiteral("Row 6:")));
        QVERIFY(window->Totals().text().startsWith(QStringLiteral("Batch total of 4 worlds")));
    }

    // Names in any script show in the table and the guided window: emoji and
    // right-to-left names are set in a face that has their glyphs, never as
    // empty boxes (glyph 0).
    void namesInAnyScriptHaveGlyphs() {
        auto window = OpenWindow(QStringLiteral("Name,Profile\nRocket \U0001F680 Halcyon \U0001F30D,766A500\n"
                                                "ירושלים החדשה,766A500\nمدينة الشمس,8A7C934\n")
                                     .toUtf8(),
                                 QStringLiteral("odd.csv"));
        SectorModel& model = window->Model();
        QCOMPARE(model.rowCount(), 3);
        for (const QFont& font : {window->Table().font(), QApplication::font()}) {
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString name = model.index(row, 0).data().toString();
                QTextLayout layout(name, font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                int glyphs = 0;
                for (const QGlyphRun& run : layout.glyphRuns()) {
                    for (const quint32 glyph : run.glyphIndexes()) {
                        QVERIFY2(glyph != 0, qPrintable(name + QStringLiteral(" in ") + run.rawFont().familyName()));
                        ++glyphs;
                    }
                }
                QVERIFY(glyphs > 0);
            }
        }
    }

    // A workbook opens as kolvane-cli reads it, each cell as the spreadsheet
    // shows it; what was read otherwise than written (a profile a spreadsheet
    // made a number of) is marked as a note, not an error: in the row's
    // heading and the cell's tooltip, and in the Problems list as a note.
    void opensAWorkbookAndMarksItsNotes() {
        QFile fixture(QStringLiteral(KOLVANE_SPREADSHEETS "/subsector-calc.xlsx"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // Asked which of its two sheets, the user takes the first with Enter.
        auto window = OpenWindow(fixture.readAll(), QStringLiteral("subsector.xlsx"));
        QCOMPARE(chooser_->worksheetQuestions, 1);
        SectorModel& model = window->Model();
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("0833833"));
        QCOMPARE(model.index(0, 8).data().toString(), QStringLiteral("Capital, \"old\"\nNaval base \U0001F680"));
        const QString note =
            QStringLiteral("Note: Row 4: world 'Haven', column 'Profile': '7.66E+202' was read as the profile 766E200");
        QVERIFY2(model.index(2, 2).data(Qt::ToolTipRole).toString().startsWith(note),
                 qPrintable(model.index(2, 2).data(Qt::ToolTipRole).toString()));
        QVERIFY(model.index(2, 1).data(Qt::ToolTipRole).toString().isEmpty());
        QVERIFY(!model.headerData(2, Qt::Vertical, Qt::DecorationRole).isNull());
        QVERIFY(model.headerData(0, Qt::Vertical, Qt::DecorationRole).isNull());
        // Below the note about the whole file (its starport X).
        auto* problems = window->findChild<QListView*>(QStringLiteral("problems"));
        QCOMPARE(problems->model()->rowCount(), 2);
        QVERIFY(problems->model()->index(0, 0).data().toString().startsWith(QStringLiteral("Note: starports E and X")));
        QVERIFY(problems->model()->index(1, 0).data().toString().startsWith(note));
        // A note is no problem: the row has its economy, and the counts say so.
        QVERIFY(!model.index(2, model.DiceColumn()).data().toString().isEmpty());
        QCOMPARE(window->Counts().text(), QStringLiteral("4 worlds"));
    }

    // A line file reads as kolvane-cli reads it, one world per line.
    void opensAWorldList() {
        auto window =
            OpenWindow("# my worlds\nRegina: 766A500 Ag,Ri A\n8A7C934 In\nBad: 7Z\n", QStringLiteral("worlds.txt"));
        SectorModel& model = window->Model();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Profile"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, SectorModel::KeyRole).toString(), QStringLiteral("profile"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Regina"));
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("In"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Bad: 7Z"));
        QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("4"));
    }

    void saysWhyAFileCannotBeOpened() {
        auto window = OpenWindow();
        const struct {
            QByteArray bytes;
            QString name;
            QString message;
        } cases[] = {
            {"Name,Codes\nRegina,Ag\n", QStringLiteral("noprofile.csv"), QStringLiteral("no profile column")},
            {"Name,Profile\n\"Regina,766A500\n", QStringLiteral("broken.csv"),
             QStringLiteral("a quoted cell is never closed")},
        };
        for (const auto& c : cases) {
            testing::WriteFile(Path(c.name), c.bytes);
            window->OpenFile(Path(c.name));
            QTRY_VERIFY(!window->IsBusy());
            QTRY_VERIFY2(window->Message().text().contains(c.message), qPrintable(window->Message().text()));
            // The table shown before stays.
            QCOMPARE(window->Model().rowCount(), 6);
        }
        window->OpenFile(Path(QStringLiteral("not-there.csv")));
        QTRY_VERIFY(window->Message().text().contains(QStringLiteral("cannot read")));
    }

    // The window's economies are kolvane-cli's for the same file and seed:
    // Save As gives the very bytes of kolvane-cli --format csv, the table's
    // own cells carried as they were.
    void givesTheEconomiesOfKolvaneCli() {
        QByteArray good;
        for (const QByteArray& line : testing::kSubsector.split('\n')) {
            if (!line.contains("76XA500") && !line.contains("5435862")) good += line + (line.isEmpty() ? "" : "\n");
        }
        auto window = OpenWindow(good, QStringLiteral("good.csv"));
        const QString saved = Path(QStringLiteral("saved.csv"));
        chooser_->saves.push_back({saved, TableFormat::Csv});
        window->SaveAs();
        const QByteArray cli =
            CliOutput({QStringLiteral("--input"), Path(QStringLiteral("good.csv")), QStringLiteral("--seed"),
                       QString::number(kSeed), QStringLiteral("--format"), QStringLiteral("csv")});
        QVERIFY(!cli.isEmpty());
        QCOMPARE(testing::ReadFile(saved), cli);
        // JSON Lines too.
        chooser_->saves.push_back({Path(QStringLiteral("saved.jsonl")), TableFormat::JsonLines});
        window->SaveAs();
        QCOMPARE(testing::ReadFile(Path(QStringLiteral("saved.jsonl"))),
                 CliOutput({QStringLiteral("--input"), Path(QStringLiteral("good.csv")), QStringLiteral("--seed"),
                            QString::number(kSeed), QStringLiteral("--format"), QStringLiteral("json")}));
        // And each world's economy is RollOneWorld's, the core's own run.
        for (int row = 0; row < window->Model().rowCount(); ++row) {
            const auto& world = *window->Model().Table().rows[static_cast<std::size_t>(row)].World();
            QCOMPARE(window->Model().Economies().outcomes[static_cast<std::size_t>(row)]->record,
                     RollOneWorld(world, kSeed).record);
        }
    }

    // A table with bad rows is saved whole: every input row's cells, byte for
    // byte, the bad rows' economy empty and their problem in a last column,
    // as kolvane-cli --keep-going writes it; the referee's file is untouched.
    void savesEveryRowWithItsCells() {
        auto window = OpenWindow();
        const QString saved = Path(QStringLiteral("all.csv"));
        chooser_->saves.push_back({saved, TableFormat::Csv});
        window->SaveAs();
        const QList<QByteArray> input = testing::kSubsector.split('\n');
        const QList<QByteArray> output = testing::ReadFile(saved).split('\n');
        QCOMPARE(output.size(), input.size());
        for (qsizetype i = 0; i + 1 < input.size(); ++i) {
            const QByteArray cells = input[i].chopped(1);  // without the CR
            QVERIFY2(output[i].startsWith(cells + ","), output[i].constData());
        }
        // Efate, bad: dice and 30 figures empty, then its problem.
        QVERIFY2(output[2].contains(QByteArray(32, ',') + "profile '76XA500'"), output[2].constData());
        QCOMPARE(testing::ReadFile(saved),
                 CliOutput({QStringLiteral("--input"), Path(QStringLiteral("subsector.csv")), QStringLiteral("--seed"),
                            QString::number(kSeed), QStringLiteral("--format"), QStringLiteral("csv"),
                            QStringLiteral("--keep-going")}));
        QCOMPARE(testing::ReadFile(Path(QStringLiteral("subsector.csv"))), testing::kSubsector);
        // A failed save says why and leaves nothing behind.
        chooser_->saves.push_back({Path(QStringLiteral("no-such-folder/x.csv")), TableFormat::Csv});
        window->SaveAs();
        QVERIFY2(window->Message().text().contains(QStringLiteral("Could not save")),
                 qPrintable(window->Message().text()));
    }

    // Save As writes workbooks too; a cell a workbook cannot hold (text that
    // is not UTF-8) stops the save with a message, and nothing is written.
    void savesWorkbooksOrSaysWhyNot() {
        // Asked its encoding, the user keeps UTF-8.
        auto window = OpenWindow(
            "Name,Profile,Notes\r\nRegina,766A500,caf\xE9\r\nEfate,8A7C934,ok\r\n", QStringLiteral("latin.csv"), false,
            [](ScriptedChooser& chooser) { chooser.encodingAnswers.emplace_back(TextEncoding::Utf8); });
        QCOMPARE(chooser_->encodingQuestions, 1);
        chooser_->saves.push_back({Path(QStringLiteral("latin.xlsx")), TableFormat::Xlsx});
        window->SaveAs();
        QVERIFY2(window->Message().text().contains(QStringLiteral("is not valid UTF-8 text")),
                 qPrintable(window->Message().text()));
        QVERIFY(!QFile::exists(Path(QStringLiteral("latin.xlsx"))));
        auto good = OpenWindow(testing::kSubsector, QStringLiteral("good.csv"));
        for (const auto& [name, format] : {std::pair{QStringLiteral("good.xlsx"), TableFormat::Xlsx},
                                           std::pair{QStringLiteral("good.ods"), TableFormat::Ods}}) {
            chooser_->saves.push_back({Path(name), format});
            good->SaveAs();
            const WorldFile back = ReadWholeWorldFile(Path(name).toStdString(), {});
            QCOMPARE(back.rows.size(), good->Model().Table().rows.size());
            QCOMPARE(back.rows[2].World()->cells, good->Model().Table().rows[2].World()->cells);
        }
    }

    // Figures sort as numbers, the file's cells as a person reads them.
    void sortsNumbersAsNumbers() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        SortProxy& proxy = window->Proxy();
        const int gwp = model.ColumnOfField(21 + 2);  // finalGrossWorldProduct
        QCOMPARE(model.headerData(gwp, Qt::Horizontal, SectorModel::KeyRole).toString(),
                 QStringLiteral("finalGrossWorldProduct"));
        window->Table().sortByColumn(gwp, Qt::AscendingOrder);
        double previous = -1;
        int shown = 0;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QVariant key = proxy.index(row, gwp).data(SectorModel::SortRole);
            if (key.typeId() != QMetaType::Double) {
                QVERIFY2(row >= 4, "the bad rows, without figures, come last");
                continue;
            }
            QVERIFY(key.toDouble() >= previous);
            previous = key.toDouble();
            ++shown;
        }
        QCOMPARE(shown, 4);
        // "010" < "0101" < "0102" < "0104" < "0105" < "0910" by number within the text.
        window->Table().sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("0910"));
        window->Table().sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("010"));
    }

    // An edit from the keyboard rolls the world again with the same dice and
    // marks what changed; Undo and Redo take it back and forth.
    void editsAndUndoes() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        QTableView& table = window->Table();
        const int profile = 2;
        const auto original = *model.Economies().outcomes[0];
        QApplication::setActiveWindow(window.get());
        table.setFocus();
        table.setCurrentIndex(window->Proxy().index(0, profile));
        QTest::keyClick(&table, Qt::Key_F2);
        auto* editor = table.findChild<QLineEdit*>(QStringLiteral("cellEditor"));
        QVERIFY(editor != nullptr);
        editor->selectAll();
        // A letter no profile place offers is refused as typed.
        QTest::keyClicks(editor, QStringLiteral("Z8a7c934"));
        QCOMPARE(editor->text(), QStringLiteral("8A7C934"));
        QTest::keyClick(editor, Qt::Key_Return);  // the view commits once the editor has had the key
        QTRY_COMPARE(model.index(0, profile).data().toString(), QStringLiteral("8A7C934"));
        QTRY_VERIFY(!window->IsBusy());
        const auto edited = *model.Economies().outcomes[0];
        QCOMPARE(edited.dice, original.dice);  // the same dice: the world is named
        QVERIFY(!(edited.record == original.record));
        QCOMPARE(edited.record, RollOneWorld(*model.Table().rows[0].World(), kSeed).record);
        // The changed figures are marked, with how much they changed.
        const auto changes = model.ChangesOf(0);
        QVERIFY(!changes.empty());
        const auto& change = changes.front();
        const QModelIndex cell = model.index(0, model.ColumnOfField(change.field));
        QVERIFY(cell.data(Qt::BackgroundRole).isValid());
        const NumberForm form = ReportFormOf(kRecordFields[change.field].number);
        QVERIFY2(cell.data(Qt::ToolTipRole)
                     .toString()
                     .contains(QString::fromStdString(
                         FormatChange(change.after - change.before, form, NumberSeparators::English()))),
                 qPrintable(cell.data(Qt::ToolTipRole).toString()));
        QVERIFY(window->isWindowModified());

        window->Document().UndoStack().undo();
        QTRY_VERIFY(!window->IsBusy());
        QCOMPARE(model.index(0, profile).data().toString(), QStringLiteral("766A500"));
        QCOMPARE(model.Economies().outcomes[0]->record, original.record);
        window->Document().UndoStack().redo();
        QCOMPARE(model.Economies().outcomes[0]->record, edited.record);

        // A bad row put right becomes a world.
        QVERIFY(model.setData(model.index(1, profile), QStringLiteral("76AA500"), Qt::EditRole));
        QVERIFY(model.Table().rows[1].World() != nullptr);
        QVERIFY(model.Economies().outcomes[1].has_value());
        QTRY_VERIFY(window->Totals().text().startsWith(QStringLiteral("Batch total of 5 worlds")));
        window->Document().UndoStack().undo();
        QVERIFY(model.Table().rows[1].Problem() != nullptr);
        QTRY_VERIFY(window->Totals().text().startsWith(QStringLiteral("Batch total of 4 worlds")));
    }

    // Edits are not dropped unasked: closing or opening another table asks,
    // and keeping them keeps the window; saving them first saves, then goes.
    void asksBeforeDroppingEdits() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        QVERIFY(window->close());  // nothing edited, nothing asked
        QCOMPARE(chooser_->editQuestions, 0);
        window->show();
        QVERIFY(model.setData(model.index(0, 2), QStringLiteral("8A7C934"), Qt::EditRole));
        QTRY_VERIFY(!window->IsBusy());

        chooser_->editAnswers.push_back(UnsavedEdits::Keep);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        chooser_->editAnswers.push_back(UnsavedEdits::Keep);
        chooser_->tables.push_back(Path(QStringLiteral("other.csv")));
        window->findChild<QAction*>(QStringLiteral("open"))->trigger();
        QCOMPARE(chooser_->tables.size(), std::size_t{1});  // no open dialog was shown
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("8A7C934"));
        QCOMPARE(chooser_->editQuestions, 2);

        // Save chosen but the save fails: the edits stay, the window too.
        chooser_->editAnswers.push_back(UnsavedEdits::Save);
        chooser_->saves.push_back({Path(QStringLiteral("no-such-folder/x.csv")), TableFormat::Csv});
        QVERIFY(!window->close());
        QVERIFY(window->isWindowModified());

        const QString saved = Path(QStringLiteral("edited.csv"));
        chooser_->editAnswers.push_back(UnsavedEdits::Save);
        chooser_->saves.push_back({saved, TableFormat::Csv});
        QVERIFY(window->close());
        QVERIFY(testing::ReadFile(saved).contains("8A7C934"));
    }

    // F2 on a profile, a new one typed, Enter, then F5: the edit is not
    // dropped unasked. Keeping it keeps the table, the edit and its Undo;
    // dropping it reads the file again.
    void reloadAsksBeforeDroppingEdits() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        QTableView& table = window->Table();
        QVERIFY(testing::TypeIntoCell(window->Table(), window->Proxy().index(0, 2), QStringLiteral("8A7C934")));
        QTRY_COMPARE(model.index(0, 2).data().toString(), QStringLiteral("8A7C934"));
        QTRY_VERIFY(!window->IsBusy());
        QVERIFY(window->isWindowModified());

        chooser_->editAnswers.push_back(UnsavedEdits::Keep);
        QTest::keyClick(&table, Qt::Key_F5);
        QCOMPARE(chooser_->editQuestions, 1);
        QVERIFY(!window->IsBusy());
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("8A7C934"));
        QVERIFY(window->isWindowModified());
        QVERIFY(window->Action(QStringLiteral("undo")).isEnabled());

        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        chooser_->editAnswers.push_back(UnsavedEdits::Discard);
        QTest::keyClick(&table, Qt::Key_F5);
        QCOMPARE(chooser_->editQuestions, 2);
        QVERIFY(WaitShown(*window, shown));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("766A500"));
        QVERIFY(!window->isWindowModified());
    }

    // The status bar counts worlds and bad rows in the user's digits.
    void countsWorldsInTheStatusBar() {
        auto window = OpenWindow();
        QCOMPARE(window->Counts().text(), QStringLiteral("4 worlds, 2 rows with problems"));
    }

    // The seed is shown, can be typed, and gives each world the economy the
    // core gives it with that seed; New Dice picks another.
    void changesTheSeed() {
        auto window = OpenWindow();
        auto* seed = window->findChild<QLineEdit*>(QStringLiteral("seed"));
        QCOMPARE(seed->text(), QString::number(kSeed));
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        seed->setFocus();
        seed->selectAll();
        QTest::keyClicks(seed, QStringLiteral("42"));
        QTest::keyClick(seed, Qt::Key_Return);
        QVERIFY(WaitShown(*window, shown));
        QCOMPARE(window->Seed(), 42u);
        const auto& world = *window->Model().Table().rows[0].World();
        QCOMPARE(window->Model().Economies().outcomes[0]->record, RollOneWorld(world, 42).record);
        window->Action(QStringLiteral("newDice")).trigger();
        QVERIFY(WaitShown(*window, shown, 2));
        QVERIFY(window->Seed() != 42u);
        QCOMPARE(seed->text(), QString::number(window->Seed()));
        QCOMPARE(window->Model().Economies().outcomes[0]->record, RollOneWorld(world, window->Seed()).record);
    }

    // With N runs per world the totals are kolvane-cli --stats's batch block.
    void totalsOverManyRuns() {
        auto window = OpenWindow();
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->Document().SetRunsPerWorld(25);
        QVERIFY(WaitShown(*window, shown));
        const TotalsSummary& totals = window->Model().Economies().totals;
        QCOMPARE(totals.runs, 25u);
        QVERIFY(window->Totals().text().contains(QStringLiteral("minimum, mean, median, maximum")));
        // The good rows alone, as kolvane-cli reads them.
        QByteArray good;
        for (const QByteArray& line : testing::kSubsector.split('\n')) {
            if (!line.contains("76XA500") && !line.contains("5435862")) good += line + (line.isEmpty() ? "" : "\n");
        }
        testing::WriteFile(Path(QStringLiteral("good-stats.csv")), good);
        const QByteArray cli =
            CliOutput({QStringLiteral("--input"), Path(QStringLiteral("good-stats.csv")), QStringLiteral("--seed"),
                       QString::number(kSeed), QStringLiteral("--count"), QStringLiteral("25"),
                       QStringLiteral("--stats"), QStringLiteral("--format"), QStringLiteral("csv")});
        // The batch's rows: scope,name,...,figure,minimum,mean,median,maximum.
        int matched = 0;
        for (const QByteArray& line : cli.split('\n')) {
            if (!line.startsWith("batch")) continue;
            const QList<QByteArray> cells = line.trimmed().split(',');
            const std::size_t member = line.contains("governmentBudget") ? 1 : 0;
            for (std::size_t i = 0; i < 4; ++i) {
                QCOMPARE(totals.figures[member][i], cells[cells.size() - 4 + static_cast<qsizetype>(i)].toDouble());
            }
            ++matched;
        }
        QCOMPARE(matched, 2);
    }

    // The file changed on disk: the window offers to reload, or reloads by
    // itself when asked to.
    void reloadsWhenTheFileChanges() {
        auto window = OpenWindow();
        window->SetReloadOnChange(false);
        QTest::qWait(1100);  // a later modification time than the first write
        testing::WriteFile(Path(QStringLiteral("subsector.csv")), testing::kSubsector + "0201,Extra,766A500,,A,\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(window->ReloadBar().isVisible(), 10000);
        QCOMPARE(window->Model().rowCount(), 6);
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->Reload();
        QVERIFY(WaitShown(*window, shown));
        QCOMPARE(window->Model().rowCount(), 7);
        QVERIFY(!window->ReloadBar().isVisible());

        window->SetReloadOnChange(true);
        QTest::qWait(1100);
        testing::WriteFile(Path(QStringLiteral("subsector.csv")), testing::kSubsector);
        QVERIFY(WaitShown(*window, shown, 2));
        QCOMPARE(window->Model().rowCount(), 6);
        window->SetReloadOnChange(false);
    }

    // The selected world up close: the report, every figure explained, and
    // the histogram, which can be saved as PNG and SVG.
    void showsTheWorldUpClose() {
        auto window = OpenWindow();
        window->Table().setCurrentIndex(window->Proxy().index(2, 0));
        WorldDetails& details = window->Details();
        const QString report = details.Report().toPlainText();
        QVERIFY(report.startsWith(QStringLiteral("ECONOMIC EXTENSIONS")));
        const auto& outcome = *window->Model().Economies().outcomes[2];
        QVERIFY(report.contains(QStringLiteral("Final Gross World Product: ") +
                                QString::fromStdString(FormatMoney(outcome.record.FinalGrossWorldProduct)) +
                                QStringLiteral(" RU")));
        const QByteArray explain = CliOutput(
            {QStringLiteral("8A7C934"), QStringLiteral("--name"), QStringLiteral("Boughene"), QStringLiteral("--codes"),
             QStringLiteral("In"), QStringLiteral("--starport"), QStringLiteral("A,B"), QStringLiteral("--seed"),
             QString::number(kSeed), QStringLiteral("--format"), QStringLiteral("explain")});
        // The explanation is written once its page is shown.
        QVERIFY(!details.Explanation().toPlainText().contains(QStringLiteral("Boughene")));
        window->Action(QStringLiteral("goToExplanation")).trigger();
        // Where each figure stands follows once every outcome is counted
        // (ExactPanesTest checks those lines); around them, the same text.
        QTRY_VERIFY_WITH_TIMEOUT(details.Explanation().toPlainText().contains(QStringLiteral("P(at most)")), 20000);
        QStringList lines = details.Explanation().toPlainText().split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("  P(")); });
        QCOMPARE(lines.join(QLatin1Char('\n')), QString::fromUtf8(explain));
        // Another world while the page is shown: written at once.
        window->Table().setCurrentIndex(window->Proxy().index(0, 0));
        QVERIFY(details.Explanation().toPlainText().startsWith(QStringLiteral("World Regina")));
        QTRY_VERIFY(details.Histogram().HasPicture());
        QVERIFY(details.Histogram().accessibleDescription().contains(QStringLiteral("outcomes of the dice, exact")));
        chooser_->pictures = {Path(QStringLiteral("h.png")), Path(QStringLiteral("h.svg"))};
        window->Action(QStringLiteral("savePicture")).trigger();
        window->Action(QStringLiteral("savePicture")).trigger();
        QVERIFY(testing::ReadFile(Path(QStringLiteral("h.png"))).startsWith("\x89PNG"));
        QVERIFY(testing::ReadFile(Path(QStringLiteral("h.svg"))).contains("<svg"));
        // A bad row says what is wrong instead.
        window->Table().setCurrentIndex(window->Proxy().index(1, 0));
        QVERIFY(details.Report().toPlainText().contains(QStringLiteral("law level 'X'")));
    }

    // Beside the histogram, the bar chart of every world's product follows
    // the table: its worlds in the table's order, the selected one marked;
    // a bar chosen by a click or the arrow keys selects its world; it is
    // saved as PNG and SVG, made again first when the table changed while
    // the chart was out of sight.
    void chartsEveryWorldInTheTablesOrder() {
        auto window = OpenWindow();
        ProductChartView& chart = window->Details().Chart();
        window->Action(QStringLiteral("goToChart")).trigger();
        QTRY_VERIFY(chart.isVisible());
        const auto bars = [&] {
            QStringList shown;
            for (const ProductBar& bar : chart.Chart().bars) shown << bar.name;
            return shown;
        };
        QCOMPARE(bars(), (QStringList{"Regina", "Boughene", "Ålborg", "Jewell"}));
        QCOMPARE(chart.Chart().bars[1].value, window->Model().Economies().outcomes[2]->record.FinalGrossWorldProduct);
        QVERIFY(chart.accessibleDescription().startsWith(QStringLiteral("Final gross world product of 4 worlds")));

        const int gwp = window->Model().ColumnOfField(23);
        window->Table().sortByColumn(gwp, Qt::DescendingOrder);
        const auto& sorted = chart.Chart().bars;
        QCOMPARE(sorted.size(), 4U);
        for (std::size_t bar = 1; bar < sorted.size(); ++bar) QVERIFY(sorted[bar - 1].value >= sorted[bar].value);

        // The table's row of a bar: the rows without a world come first in a
        // descending sort, and have no bar.
        const auto rowOfBar = [&](std::size_t bar) {
            for (int row = 0; row < window->Proxy().rowCount(); ++row) {
                if (window->Proxy().index(row, 1).data().toString() == sorted[bar].name) return row;
            }
            return -1;
        };
        // The selected world is marked; a click on another bar selects it.
        window->Table().setCurrentIndex(window->Proxy().index(rowOfBar(1), 0));
        QCOMPARE(chart.Marked(), std::optional<std::size_t>(1));
        const auto yOf = [&](std::size_t wanted) {
            for (int y = 0; y < chart.height(); ++y) {
                if (ProductBarAt(QRectF(chart.rect()), QFontMetricsF(chart.font(), &chart),
                                 BarSpan{.first = 0, .count = 4}, y) == wanted) {
                    return y + 2;
                }
            }
            return -1;
        };
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, yOf(3)));
        QCOMPARE(window->Table().currentIndex().row(), rowOfBar(3));
        QCOMPARE(chart.Marked(), std::optional<std::size_t>(3));
        QTest::keyClick(&chart, Qt::Key_Home);
        QCOMPARE(window->Table().currentIndex().row(), rowOfBar(0));
        QTest::keyClick(&chart, Qt::Key_Down);
        QCOMPARE(window->Table().currentIndex().row(), rowOfBar(1));
        QCOMPARE(chart.Marked(), std::optional<std::size_t>(1));

        chooser_->pictures = {Path(QStringLiteral("chart.png")), Path(QStringLiteral("chart.svg"))};
        window->Action(QStringLiteral("saveChart")).trigger();
        window->Action(QStringLiteral("saveChart")).trigger();
        QVERIFY(testing::ReadFile(Path(QStringLiteral("chart.png"))).startsWith("\x89PNG"));
        const QByteArray svg = testing::ReadFile(Path(QStringLiteral("chart.svg")));
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("Boughene"));

        // Sorted again while the report shows: the saved chart has the new order.
        window->Action(QStringLiteral("goToReport")).trigger();
        QTRY_VERIFY(!chart.isVisible());
        window->Table().sortByColumn(gwp, Qt::AscendingOrder);
        chooser_->pictures = {Path(QStringLiteral("ascending.svg"))};
        window->Action(QStringLiteral("saveChart")).trigger();
        const auto& ascending = chart.Chart().bars;
        QCOMPARE(ascending.size(), 4U);
        for (std::size_t bar = 1; bar < ascending.size(); ++bar) {
            QVERIFY(ascending[bar - 1].value <= ascending[bar].value);
        }
        const QByteArray saved = testing::ReadFile(Path(QStringLiteral("ascending.svg")));
        QVERIFY(saved.indexOf(ascending.front().name.toUtf8()) < saved.indexOf(ascending.back().name.toUtf8()));
    }

    // The table follows the user's number settings: those of the environment
    // (the suite runs this again under real German and French locales).
    void writesNumbersInTheLocaleForm() {
        const NumberSeparators& separators = NumberSeparators::FromEnvironment();
        SectorWindow window(separators, std::make_unique<ScriptedChooser>());
        testing::WriteFile(Path(QStringLiteral("big.csv")), "Name,Profile\nBig,AAAF900\n");
        QSignalSpy shown(&window, &SectorWindow::EconomiesShown);
        window.OpenFile(Path(QStringLiteral("big.csv")), kSeed);
        QVERIFY(WaitShown(window, shown));
        const int gwp = window.Model().ColumnOfField(23);
        const double value = window.Model().Economies().outcomes[0]->record.FinalGrossWorldProduct;
        const QString cell = window.Model().index(0, gwp).data().toString();
        QCOMPARE(cell, QString::fromStdString(FormatMoney(value, separators)));
        // Money always has decimals: the locale's decimal separator is there.
        QVERIFY2(cell.contains(QLatin1Char(separators.decimal)), qPrintable(cell));
        const QByteArray locale = qgetenv("LC_ALL");
        if (locale.startsWith("de_DE") || locale.startsWith("fr_FR")) QCOMPARE(separators.decimal, ',');
        QVERIFY(window.Totals().text().contains(QString::fromStdString(FormatMoney(value, separators))));
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::SectorWindowTest)
#include "SectorWindowTest.moc"
