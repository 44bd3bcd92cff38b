// What the README and the menus say a referee does in the sector window,
// done as a referee does it: a click on a heading, the documented keys, a
// file dropped on the window.
#include "charts/HistogramPicture.h"
#include "sector/HistogramView.h"
#include "sector/Jobs.h"
#include "sector/RecentFiles.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "tests/sector/SectorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>

namespace kolvane {
namespace {

using testing::ScriptedChooser;
using testing::WaitShown;

constexpr std::uint64_t kSeed = testing::kTestSeed;

// Where a heading's section is, in its viewport, for a click.
QPoint SectionCentre(QHeaderView& heading, int column) {
    return {heading.sectionViewportPosition(column) + heading.sectionSize(column) / 2, heading.height() / 2};
}

class SectorActionsTest : public testing::WindowTest {
    Q_OBJECT

private:
    // The values of a column, top to bottom, as the table shows them.
    static QStringList ShownColumn(SectorWindow& window, int column) {
        QStringList shown;
        for (int row = 0; row < window.Proxy().rowCount(); ++row) {
            shown << window.Proxy().index(row, column).data().toString();
        }
        return shown;
    }

    static std::vector<double> ShownFigures(SectorWindow& window, int column) {
        std::vector<double> figures;
        for (int row = 0; row < window.Proxy().rowCount(); ++row) {
            const QVariant key = window.Proxy().index(row, column).data(SectorModel::SortRole);
            if (key.typeId() == QMetaType::Double) figures.push_back(key.toDouble());
        }
        return figures;
    }

private slots:
    void initTestCase() { Prepare(); }

    // A click on a figure's heading sorts by it, numbers as numbers, with the
    // arrow shown; a second click reverses; the frozen Name heading sorts too.
    void clickingAHeadingSorts() {
        auto window = OpenWindow();
        QHeaderView& heading = *window->Table().horizontalHeader();
        const int gwp = window->Model().ColumnOfField(23);
        window->Table().scrollTo(window->Proxy().index(0, gwp));
        QTest::mouseClick(heading.viewport(), Qt::LeftButton, {}, SectionCentre(heading, gwp));
        QVERIFY(heading.isSortIndicatorShown());
        QCOMPARE(heading.sortIndicatorSection(), gwp);
        QCOMPARE(heading.sortIndicatorOrder(), Qt::AscendingOrder);
        auto ascending = ShownFigures(*window, gwp);
        QCOMPARE(ascending.size(), std::size_t{4});
        QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
        QVERIFY(ascending.front() < ascending.back());

        QTest::mouseClick(heading.viewport(), Qt::LeftButton, {}, SectionCentre(heading, gwp));
        QCOMPARE(heading.sortIndicatorOrder(), Qt::DescendingOrder);
        auto descending = ShownFigures(*window, gwp);
        QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));

        // The Name heading lies in the frozen column, over the table's own.
        const int name = window->Model().NameColumn();
        QCOMPARE(window->Table().FrozenColumn(), name);
        QHeaderView& frozenHeading = *window->Table().Frozen().horizontalHeader();
        QTest::mouseClick(frozenHeading.viewport(), Qt::LeftButton, {}, SectionCentre(frozenHeading, name));
        QCOMPARE(heading.sortIndicatorSection(), name);
        // Where Å goes is the locale's to say; the rest is in alphabetical order.
        QStringList names = ShownColumn(*window, name);
        QVERIFY(names.removeOne(QStringLiteral("Ålborg")));
        QCOMPARE(names, (QStringList{"Boughene", "Efate", "Jewell", "Mora", "Regina"}));
    }

    // The documented keys: Ctrl+Shift+S saves as, also where the platform's
    // standard Save As keys are empty; the menu shows it.
    void saveAsHasItsKeys() {
        auto window = OpenWindow();
        QAction& saveAs = window->Action(QStringLiteral("saveAs"));
        QVERIFY(saveAs.shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
        const QString saved = Path(QStringLiteral("by-keys.tsv"));
        chooser_->saves.push_back({saved, TableFormat::Tsv});
        QTest::keyClick(&window->Table(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(chooser_->saves.empty());
        QVERIFY(testing::ReadFile(saved).startsWith("Hex\tName\tProfile"));
    }

    // New Dice (Ctrl+D) and a typed seed are changes like edits: Ctrl+Z
    // takes them back, with their economies, and Ctrl+Shift+Z brings them again.
    void newDiceAndTypedSeedsAreUndoable() {
        auto window = OpenWindow();
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        const auto first = window->Model().Economies().outcomes[0]->record;
        QTest::keyClick(&window->Table(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(WaitShown(*window, shown));
        const std::uint64_t newSeed = window->Seed();
        QVERIFY(newSeed != kSeed);
        QVERIFY(window->windowTitle().contains(QStringLiteral("(seed %1)").arg(newSeed)));

        auto* seed = window->findChild<QLineEdit*>(QStringLiteral("seed"));
        QTest::keyClick(&window->Table(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(seed->hasFocus());
        QTest::keyClicks(seed, QStringLiteral("42"));
        QTest::keyClick(seed, Qt::Key_Return);
        QVERIFY(WaitShown(*window, shown, 2));
        QCOMPARE(window->Seed(), 42u);

        window->Table().setFocus();
        QTest::keyClick(&window->Table(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitShown(*window, shown, 3));
        QCOMPARE(window->Seed(), newSeed);
        QTest::keyClick(&window->Table(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitShown(*window, shown, 4));
        QCOMPARE(window->Seed(), kSeed);
        QCOMPARE(seed->text(), QString::number(kSeed));
        QCOMPARE(window->Model().Economies().outcomes[0]->record, first);
        QTest::keyClick(&window->Table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(WaitShown(*window, shown, 5));
        QCOMPARE(window->Seed(), newSeed);
    }

    // The seed belongs to the file: opened again, by Open, by the recent
    // menu or by a drop, the table gets the seed it last had here, and says so.
    void theSeedIsKeptWithTheFile() {
        std::uint64_t kept = 0;
        {
            auto window = OpenWindow();
            QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
            window->Action(QStringLiteral("newDice")).trigger();
            QVERIFY(WaitShown(*window, shown));
            kept = window->Seed();
            chooser_->editAnswers.push_back(UnsavedEdits::Discard);
            QVERIFY(window->close());
        }
        QCOMPARE(RecentFiles::SeedOf(Path(QStringLiteral("subsector.csv"))), std::optional<std::uint64_t>(kept));
        const auto reopened = [&](const std::function<void(SectorWindow&)>& open) {
            auto answers = std::make_unique<ScriptedChooser>();
            answers->tables.push_back(Path(QStringLiteral("subsector.csv")));
            SectorWindow window(NumberSeparators::English(), std::move(answers));
            window.show();
            QSignalSpy shown(&window, &SectorWindow::EconomiesShown);
            open(window);
            if (!WaitShown(window, shown)) return QStringLiteral("never shown");
            if (window.Seed() != kept) return QStringLiteral("seed %1").arg(window.Seed());
            return window.statusBar()->currentMessage();
        };
        const QString said = QStringLiteral("Seed %1, as subsector.csv last had in this window").arg(kept);
        QVERIFY(
            reopened([](SectorWindow& window) { window.Action(QStringLiteral("open")).trigger(); }).startsWith(said));
        QVERIFY(reopened([](SectorWindow& window) {
                    auto* recent = window.findChild<QMenu*>(QStringLiteral("recentMenu"));
                    emit recent->aboutToShow();
                    recent->actions().front()->trigger();
                }).startsWith(said));
        QVERIFY(reopened([this](SectorWindow& window) {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(Path(QStringLiteral("subsector.csv")))});
                    const QPoint middle = window.rect().center();
                    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&window, &enter);
                    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&window, &drop);
                }).startsWith(said));
        // A seed given with the file wins.
        QCOMPARE(reopened([this](SectorWindow& window) { window.OpenFile(Path(QStringLiteral("subsector.csv")), 7); }),
                 QStringLiteral("seed 7"));
    }

    // Scrolled to the economy's last column, the table still says which
    // world each row is: the Name column stays in view.
    void theNameStaysInViewWhenScrollingRight() {
        auto window = OpenWindow();
        window->resize(700, 500);
        QTest::keyClick(&window->Table(), Qt::Key_End);
        QTRY_COMPARE(window->Table().horizontalScrollBar()->value(), window->Table().horizontalScrollBar()->maximum());
        QVERIFY(window->Table().horizontalScrollBar()->maximum() > 0);
        QTableView& frozen = window->Table().Frozen();
        QVERIFY(frozen.isVisible());
        const QModelIndex name = window->Proxy().index(0, window->Model().NameColumn());
        const QRect shownName = frozen.visualRect(name);
        QVERIFY(frozen.viewport()->rect().contains(shownName.center()));
        QCOMPARE(name.data().toString(), QStringLiteral("Regina"));
        // The table's own Name cell has scrolled away under it.
        QVERIFY(window->Table().visualRect(name).right() < shownName.width());
        QCOMPARE(frozen.x(), window->Table().verticalHeader()->width() + window->Table().frameWidth());
    }

    // A bad row mended in place: the status bar's count, the totals and the
    // problems list all say the same at once.
    void theCountsFollowAMend() {
        auto window = OpenWindow();
        QCOMPARE(window->Counts().text(), QStringLiteral("4 worlds, 2 rows with problems"));
        QVERIFY(testing::TypeIntoCell(window->Table(), window->Proxy().index(1, 2), QStringLiteral("76AA500")));
        QTRY_COMPARE(window->Counts().text(), QStringLiteral("5 worlds, 1 row with problems"));
        QTRY_VERIFY(window->Totals().text().startsWith(QStringLiteral("Batch total of 5 worlds")));
        QCOMPARE(window->findChild<QListView*>(QStringLiteral("problems"))->model()->rowCount(), 1);
    }

    // The panes say which world they show; a product that never varies gets
    // one bar with its value and the marker on it.
    void thePanesNameTheirWorld() {
        auto window = OpenWindow();
        window->Table().setCurrentIndex(window->Proxy().index(2, 0));
        WorldDetails& details = window->Details();
        QCOMPARE(details.Heading(), QStringLiteral("Boughene (8A7C934), row 4"));
        QVERIFY(details.Report().accessibleName().contains(QStringLiteral("Boughene")));
        window->Table().setCurrentIndex(window->Proxy().index(1, 0));
        QCOMPARE(details.Heading(), QStringLiteral("No world: row 3 holds a problem"));
    }

    void aFigureThatNeverVariesIsOneBar() {
        // No starport: every run's final product is 0.
        auto window = OpenWindow("Name,Profile\nBare,766A500\n", QStringLiteral("bare.csv"));
        window->Details().ShowPage(2);
        HistogramView& histogram = window->Details().Histogram();
        QTRY_VERIFY(histogram.HasPicture());
        QVERIFY2(histogram.accessibleDescription().contains(QStringLiteral("0.0 RU in every outcome")),
                 qPrintable(histogram.accessibleDescription()));
        const QImage picture = histogram.Picture();
        // One bar in the middle, in the highlight colour, with the marker on it.
        const QColor highlight = histogram.palette().color(QPalette::Highlight);
        const int middleRow = picture.height() / 2;
        int firstHighlighted = -1;
        int lastHighlighted = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, middleRow) == highlight) {
                if (firstHighlighted < 0) firstHighlighted = x;
                lastHighlighted = x;
            }
        }
        QVERIFY(firstHighlighted > 0);
        const int barMiddle = (firstHighlighted + lastHighlighted) / 2;
        QVERIFY2(std::abs(barMiddle - picture.width() / 2) < picture.width() / 10,
                 qPrintable(QStringLiteral("the bar's middle is at %1 of %2").arg(barMiddle).arg(picture.width())));
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::SectorActionsTest)
#include "SectorActionsTest.moc"
