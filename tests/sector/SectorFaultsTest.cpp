// The sector window when things go wrong: a named pipe given as a table, a
// save that fails after one that did not, a roll cancelled half-way, the
// file changed on disk while a cell is being typed in.
#include "sector/Jobs.h"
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

constexpr std::uint64_t kSeed = 1105;

class SectorFaultsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    ScriptedChooser* chooser_ = nullptr;

    QString Path(const QString& name) const { return folder_.filePath(name); }

    QString NamedPipe(const QString& name) const {
        const QString path = Path(name);
        ::mkfifo(QFile::encodeName(path).constData(), 0644);
        return path;
    }

    std::unique_ptr<SectorWindow> OpenWindow(const QByteArray& bytes = testing::kSubsector,
                                             const QString& name = QStringLiteral("subsector.csv")) {
        auto window = testing::OpenedWindow(Path(name), bytes, kSeed, &chooser_);
        QApplication::setActiveWindow(window.get());
        window->Table().setFocus();
        return window;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder_.isValid());
    }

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

    // The file changes on disk while a cell is being typed in: even with
    // reloading by itself on, the typing is not thrown away; the bar offers
    // the reload instead.
    void typingIsNotDroppedByAReload() {
        auto window = OpenWindow();
        window->SetReloadOnChange(true);
        window->Table().setCurrentIndex(window->Proxy().index(0, 2));
        QTest::keyClick(&window->Table(), Qt::Key_F2);
        auto* editor = window->Table().findChild<QLineEdit*>(QStringLiteral("cellEditor"));
        QVERIFY(editor != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("8A7C"));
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
