// The sector window when things go wrong: a named pipe given as a table, a
// save that fails after one that did not, a roll cancelled half-way, the
// file changed on disk while a cell is being typed in.
#include "sector/Jobs.h"
#include "sector/Recovery.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "tests/sector/SectorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace kolvane {
namespace {

using testing::ScriptedChooser;
using testing::WaitShown;

constexpr std::uint64_t kSeed = testing::kTestSeed;

class SectorFaultsTest : public testing::WindowTest {
    Q_OBJECT

private:
    QString NamedPipe(const QString& name) const {
        const QString path = Path(name);
        ::mkfifo(QFile::encodeName(path).constData(), 0644);
        return path;
    }

private slots:
    void initTestCase() { Prepare(); }

    // A named pipe nobody writes to: opening it shows progress and Esc
    // stops it at once; the table shown before stays.
    void aNamedPipeCanBeCancelled() {
        auto window = OpenWindow();
        const QString pipe = NamedPipe(QStringLiteral("in.csv"));
        window->OpenFile(pipe);
        QTRY_VERIFY(window->IsBusy());
        QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("jobStatus"))->isVisible());
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&window->Table(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsBusy(), 3000);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(window->Message().text(), QStringLiteral("Opening was cancelled; nothing changed."));
        QCOMPARE(window->Model().rowCount(), 6);
    }

    // Closed while it waits on the pipe, the window does not wait: the
    // reading stops by itself and leaves no thread behind.
    void closingStopsTheReadingOfAPipe() {
        const QString pipe = NamedPipe(QStringLiteral("waiting.csv"));
        {
            SectorWindow window(NumberSeparators::English(), std::make_unique<ScriptedChooser>());
            window.show();
            window.OpenFile(pipe);
            QTRY_VERIFY(window.IsBusy());
            QElapsedTimer clock;
            clock.start();
            QVERIFY(window.close());
            QVERIFY(clock.elapsed() < 1000);
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(3000));
    }

    // A pipe whose writer comes later: its table is read once written.
    void aPipeIsReadWhenItsWriterComes() {
        const QString pipe = NamedPipe(QStringLiteral("fed.csv"));
        SectorWindow window(NumberSeparators::English(), std::make_unique<ScriptedChooser>());
        window.show();
        QSignalSpy shown(&window, &SectorWindow::EconomiesShown);
        window.OpenFile(pipe, kSeed);
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            const QByteArray table = "Name,Profile\nRegina,766A500\n";
            [[maybe_unused]] const auto written =
                ::write(fd, table.constData(), static_cast<std::size_t>(table.size()));
            ::close(fd);
        });
        const bool wasShown = WaitShown(window, shown);
        writer.join();
        QVERIFY(wasShown);
        QCOMPARE(window.Model().rowCount(), 1);
    }

    // A failed save's message replaces an earlier success in the status
    // line, and a later success replaces the failure.
    void theLatestSaveIsWhatIsSaid() {
        auto window = OpenWindow();
        chooser_->saves.push_back({Path(QStringLiteral("ok.csv")), TableFormat::Csv});
        window->SaveAs();
        QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Saved ")));
        chooser_->saves.push_back({Path(QStringLiteral("no/such/folder/x.csv")), TableFormat::Csv});
        window->SaveAs();
        QVERIFY(window->statusBar()->currentMessage().isEmpty());
        QVERIFY(window->Message().isVisible());
        QVERIFY(window->Message().text().startsWith(QStringLiteral("Could not save")));
        chooser_->saves.push_back({Path(QStringLiteral("ok.csv")), TableFormat::Csv});
        window->SaveAs();
        QVERIFY(!window->Message().isVisible());
        QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Saved ")));
    }

    // Runs per world raised, then the roll cancelled with Esc: the spin box
    // shows the runs the totals were made with, not the ones asked for.
    void aCancelledRollLeavesTheRunsShown() {
        QByteArray many = "Name,Profile,Starport\n";
        for (int i = 0; i < 400; ++i) many += "W" + QByteArray::number(i) + ",766A500,A\n";
        auto window = OpenWindow(many, QStringLiteral("many.csv"));
        auto* runs = window->findChild<QSpinBox*>(QStringLiteral("runsPerWorld"));
        runs->setValue(100000);
        QTRY_VERIFY(window->IsBusy());
        QTest::keyClick(&window->Table(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsBusy(), 5000);
        QCOMPARE(runs->value(), 1);
        QCOMPARE(window->Model().Economies().totals.runs, 1u);
    }

    // Edits not saved, and the window gone without closing (killed, crashed):
    // the same table opened again offers them back, with their seed, as
    // edits that can be undone; a clean close leaves nothing behind.
    void unsavedEditsSurviveAKill() {
        const QString path = Path(QStringLiteral("kept.csv"));
        std::uint64_t seed = 0;
        {
            auto window = OpenWindow(testing::kSubsector, QStringLiteral("kept.csv"));
            QVERIFY(testing::TypeIntoCell(window->Table(), window->Proxy().index(0, 2), QStringLiteral("8A7C934")));
            QTest::keyClick(&window->Table(), Qt::Key_D, Qt::ControlModifier);
            QTRY_VERIFY(!window->IsBusy());
            seed = window->Seed();
            QTRY_VERIFY_WITH_TIMEOUT(FindRecovery(path).has_value(), 10000);
            QCOMPARE(FindRecovery(path)->edits.size(), std::size_t{1});
        }  // gone without closing: no question, no clean-up

        auto answers = std::make_unique<ScriptedChooser>();
        ScriptedChooser& chooser = *answers;
        chooser.recoveryAnswers.push_back(RecoveryAnswer::Restore);
        SectorWindow window(NumberSeparators::English(), std::move(answers));
        window.show();
        QSignalSpy shown(&window, &SectorWindow::EconomiesShown);
        window.OpenFile(path);
        // Shown, then rolled again with the edits brought back.
        QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 2 && !window.IsBusy(), 20000);
        QCOMPARE(chooser.recoveryQuestions, 1);
        QCOMPARE(chooser.recoveredEdits, std::size_t{1});
        QCOMPARE(window.Model().index(0, 2).data().toString(), QStringLiteral("8A7C934"));
        QCOMPARE(window.Seed(), seed);
        QVERIFY(window.isWindowModified());
        QApplication::setActiveWindow(&window);
        window.Table().setFocus();
        QTest::keyClick(&window.Table(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(window.Model().index(0, 2).data().toString(), QStringLiteral("766A500"));
        QTest::keyClick(&window.Table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        chooser.editAnswers.push_back(UnsavedEdits::Discard);
        QVERIFY(window.close());
        QVERIFY(!FindRecovery(path).has_value());
    }

    // The file changes on disk while a cell is being typed in: even with
    // reloading by itself on, the typing is not thrown away; the bar offers
    // the reload instead.
    void typingIsNotDroppedByAReload() {
        auto window = OpenWindow();
        window->SetReloadOnChange(true);
        QLineEdit* editor = testing::StartTyping(window->Table(), window->Proxy().index(0, 2), QStringLiteral("8A7C"));
        QVERIFY(editor != nullptr);
        QTest::qWait(1100);  // a later modification time than the first write
        testing::WriteFile(Path(QStringLiteral("subsector.csv")), testing::kSubsector + "0201,Extra,766A500,,A,\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(window->ReloadBar().isVisible(), 10000);
        QCOMPARE(editor->text(), QStringLiteral("8A7C"));
        QCOMPARE(window->Model().rowCount(), 6);
        window->SetReloadOnChange(false);
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::SectorFaultsTest)
#include "SectorFaultsTest.moc"
