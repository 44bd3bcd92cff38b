// The exact economies in the sector window: the histogram pane, the
// explanation's standings and the table's exact columns, each reached as a
// user reaches it and checked against the counts of exact/ itself.
#include "exact/ExactEconomy.h"
#include "exact/OutcomeCount.h"
#include "report/PercentText.h"
#include "sector/HistogramView.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "sector/WorldTableView.h"
#include "tests/sector/SectorTestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace kolvane {
namespace {

using testing::kTestSeed;

// The world and rolled economy of a row of the window's model.
struct RowWorld {
    // The world parsed from the table row.
    World world;
    // The economy that the row's run rolled for that world.
    EconomyRecord rolled;
};

// The row must be a row of the source model, not of the sorting proxy. It must also have a world
// and an outcome, because both are dereferenced without a check.
RowWorld WorldOfRow(SectorWindow& window, int row) {
    const auto at = static_cast<std::size_t>(row);
    return {window.Model().Table().rows[at].World()->world, window.Model().Economies().outcomes[at]->record};
}

// Percentages are written with English separators, as the window shows them.
QString Percent(std::uint64_t count, std::uint64_t outcomes) {
    return QString::fromStdString(FormatPercent(count, outcomes, NumberSeparators::English()));
}

// Q_OBJECT makes moc handle this class. Its generated code is included at the end of the file.
class ExactPanesTest : public testing::WindowTest {
    Q_OBJECT

private slots:
    // Runs once before all the test slots.
    void initTestCase() { Prepare(); }

    // Boughene (row 4 of the file) chosen with the arrow keys, its histogram
    // with Ctrl+4: every bar's outcomes are those of exact/'s distribution
    // in its range, the rolled economy placed by its counts, and nothing
    // sampled is left to choose.
    void theHistogramIsTheExactDistribution() {
        auto window = OpenWindow();
        WorldTableView& table = window->Table();
        // Selection starts on the first row, and two Down keys reach Boughene.
        QCOMPARE(table.currentIndex().row(), 0);
        QTest::keyClick(&table, Qt::Key_Down);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(window->Details().Heading(), QStringLiteral("Boughene (8A7C934), row 4"));
        QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
        HistogramView& view = window->Details().Histogram();
        QVERIFY(view.hasFocus());
        // The histogram is counted in the background, so the test waits up to 20 seconds for the
        // counts.
        QTRY_VERIFY_WITH_TIMEOUT(view.Counted().has_value(), 20000);
        // An exact distribution has no sample size to choose, so no spin box may exist.
        QVERIFY(window->Details().findChild<QSpinBox*>() == nullptr);

        // Sorting can reorder the view, so the current index is mapped back to its source row.
        const int row = window->Proxy().mapToSource(table.currentIndex()).row();
        const RowWorld boughene = WorldOfRow(*window, row);
        const FigureDistribution product = ExactDistribution(boughene.world, &EconomyRecord::FinalGrossWorldProduct);
        const WorldHistogram& shown = *view.Counted();
        QCOMPARE(shown.outcomes, OutcomeCount(boughene.world));
        QCOMPARE(shown.lowest, product.Minimum());
        QCOMPARE(shown.highest, product.Maximum());
        // The bins recomputed below divide by maximum minus minimum. That is only valid because
        // the distribution is not constant.
        QVERIFY(!shown.IsConstant());
        std::array<std::uint64_t, kHistogramBins> bars{};
        for (std::size_t i = 0; i < product.Values().size(); ++i) {
            const double share = (product.Values()[i] - product.Minimum()) / (product.Maximum() - product.Minimum());
            // A value's share of the range, times ten and truncated, gives its bin. For example,
            // 0.37 goes to bin 3. The maximum gives 10 and is clamped into bin 9, and each value
            // adds its number of outcomes.
            bars[std::min(kHistogramBins - 1, static_cast<std::size_t>(share * kHistogramBins))] += product.Counts()[i];
        }
        for (std::size_t bin = 0; bin < kHistogramBins; ++bin) QCOMPARE(shown.counts[bin], bars[bin]);
        QCOMPARE(shown.own, boughene.rolled.FinalGrossWorldProduct);
        const FigureStanding standing =
            StandingOf(boughene.world, boughene.rolled, &EconomyRecord::FinalGrossWorldProduct);
        // The rolled product is placed by how many outcomes fall below it and how many equal it.
        QCOMPARE(shown.ownBelow, standing.below);
        QCOMPARE(shown.ownExactly, standing.exactly);

        // What a screen reader hears: exact, the own range's probability, the percentile.
        const QString description = view.accessibleDescription();
        QVERIFY2(description.contains(
                     QStringLiteral("over all %1 outcomes of the dice, exact")
                         .arg(QString::fromStdString(FormatCount(shown.outcomes, NumberSeparators::English())))),
                 qPrintable(description));
        // The probability of the range holding the rolled value is that range's outcome count over
        // all outcomes.
        QVERIFY2(description.contains(QStringLiteral("with a probability of ") +
                                      Percent(bars[shown.OwnBin()], shown.outcomes)),
                 qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral("higher than in %1 of this world's economies")
                                          .arg(Percent(standing.below, standing.Outcomes()))),
                 qPrintable(description));
        // Nothing is sampled, so the description must not speak of runs.
        QVERIFY(!description.contains(QStringLiteral("run")));
    }

    // Ctrl+3 shows the explanation; each figure's steps end in where its
    // rolled value stands, as StandingOf counts it, and the text around
    // them is the explanation kolvane-cli gives.
    void theExplanationSaysWhereEachFigureStands() {
        auto window = OpenWindow();
        QTest::keyClick(&window->Table(), Qt::Key_Down);
        QTest::keyClick(&window->Table(), Qt::Key_Down);
        QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
        QPlainTextEdit& explanation = window->Details().Explanation();
        // The explanation is filled in the background. The test waits until the standings' first
        // line has appeared.
        QTRY_VERIFY_WITH_TIMEOUT(explanation.toPlainText().contains(QStringLiteral("P(at most)")), 20000);
        const RowWorld boughene =
            WorldOfRow(*window, window->Proxy().mapToSource(window->Table().currentIndex()).row());
        const EconomyStanding standing = StandingOf(boughene.world, boughene.rolled);
        const QStringList lines = explanation.toPlainText().split(QLatin1Char('\n'));
        const struct {
            const char* figure;
            FigureMember member;
        } figures[] = {{"Resources: ", &EconomyRecord::Resources},
                       {"Planetary Demand: ", &EconomyRecord::PlanetaryDemand},
                       {"Final Gross World Product: ", &EconomyRecord::FinalGrossWorldProduct},
                       {"Government Budget: ", &EconomyRecord::GovernmentBudget}};
        for (const auto& figure : figures) {
            const auto heading = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
                return line.startsWith(QString::fromLatin1(figure.figure));
            });
            QVERIFY2(heading != lines.end(), figure.figure);
            // The search starts at the figure's heading, so it finds that figure's standing line
            // and not an earlier figure's.
            const auto said = std::find_if(heading, lines.end(), [](const QString& line) {
                return line.startsWith(QStringLiteral("  P(at most)"));
            });
            QVERIFY(said != lines.end());
            const FigureStanding& of = standing.Of(figure.member);
            // P(at most) counts outcomes below plus equal to the rolled value, and P(at least)
            // counts equal plus above. Both are shares of that figure's outcomes.
            const QString expected =
                QStringLiteral("  P(at most) %1, P(exactly) %2, P(at least) %3 of all %4 outcomes")
                    .arg(Percent(of.below + of.exactly, of.Outcomes()), Percent(of.exactly, of.Outcomes()),
                         Percent(of.exactly + of.above, of.Outcomes()),
                         QString::fromStdString(FormatCount(standing.outcomes, NumberSeparators::English())));
            QCOMPARE(*said, expected);
        }
        // The deficit line gets its closing remark only when the rolled economy has a Deficit.
        QVERIFY(lines.contains(QStringLiteral("  P(Deficit) ") + Percent(standing.deficitOutcomes, standing.outcomes) +
                               (standing.deficit ? QStringLiteral(", a Deficit as here") : QString())));
        // Without the standings, the explanation is the one kolvane-cli gives.
        QStringList plain;
        for (const QString& line : lines) {
            // Dropping every standing line must leave the CLI's explanation, starting with its
            // heading.
            if (!line.startsWith(QStringLiteral("  P("))) plain << line;
        }
        QVERIFY(plain.join(QLatin1Char('\n'))
                    .startsWith(QStringLiteral("World Boughene (8A7C934), trade codes: In, starports: A,B\n")));
    }

    // Ctrl+Shift+X adds P(Deficit) and the percentile of the rolled final
    // product, counted in the background for every world; each equals
    // exact/'s counts. The View menu's item takes them away again.
    void theExactColumnsComeByShortcutAndGoByMenu() {
        auto window = OpenWindow();
        SectorModel& model = window->Model();
        const int columns = model.columnCount();
        QTest::keyClick(window.get(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        // The shortcut adds exactly two columns, P(Deficit) and the percentile.
        QCOMPARE(model.columnCount(), columns + 2);
        QCOMPARE(model.headerData(model.DeficitColumn(), Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("P(Deficit)"));
        QCOMPARE(model.headerData(model.PercentileColumn(), Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Final GWP percentile"));
        QVERIFY(!window->Table().isColumnHidden(model.PercentileColumn()));
        // The exact columns are counted in the background. The test waits up to 30 seconds until
        // no row is left to count.
        QTRY_VERIFY_WITH_TIMEOUT(model.RowsToCount().empty(), 30000);
        int counted = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex deficit = model.index(row, model.DeficitColumn());
            const QModelIndex percentile = model.index(row, model.PercentileColumn());
            // A row without a world shows an empty cell and is skipped.
            if (!model.Table().rows[static_cast<std::size_t>(row)].World()) {
                QVERIFY(deficit.data().toString().isEmpty());
                continue;
            }
            const RowWorld world = WorldOfRow(*window, row);
            const std::uint64_t outcomes = OutcomeCount(world.world);
            const std::uint64_t deficits = DeficitOutcomes(world.world);
            const std::uint64_t below =
                StandingOf(world.world, world.rolled, &EconomyRecord::FinalGrossWorldProduct).below;
            // The sort role holds the fraction as a number, and the display role holds the same
            // fraction written as a percentage.
            QCOMPARE(deficit.data(SectorModel::SortRole).toDouble(),
                     static_cast<double>(deficits) / static_cast<double>(outcomes));
            QCOMPARE(deficit.data().toString(), Percent(deficits, outcomes));
            QCOMPARE(percentile.data(SectorModel::SortRole).toDouble(),
                     static_cast<double>(below) / static_cast<double>(outcomes));
            QCOMPARE(percentile.data().toString(), Percent(below, outcomes));
            ++counted;
        }
        // Four rows of the test file have worlds.
        QCOMPARE(counted, 4);

        // Another seed moves every economy: the percentiles are counted again.
        window->Document().ChangeSeed(kTestSeed + 1);
        // The test waits until the seed has taken effect, every row is counted and the window is
        // no longer busy.
        QTRY_VERIFY(window->Seed() == kTestSeed + 1 && model.RowsToCount().empty() && !window->IsBusy());
        const RowWorld regina = WorldOfRow(*window, 0);
        QCOMPARE(
            model.index(0, model.PercentileColumn()).data(SectorModel::SortRole).toDouble(),
            static_cast<double>(StandingOf(regina.world, regina.rolled, &EconomyRecord::FinalGrossWorldProduct).below) /
                static_cast<double>(OutcomeCount(regina.world)));

        QMenu* view = nullptr;
        for (QAction* menu : window->menuBar()->actions()) {
            // Menu texts carry their ampersand mnemonics, so they are matched with the ampersands.
            if (menu->text() == QStringLiteral("&View")) view = menu->menu();
        }
        QVERIFY(view != nullptr);
        QAction* item = nullptr;
        for (QAction* action : view->actions()) {
            if (action->text() == QStringLiteral("E&xact Columns")) item = action;
        }
        // The shortcut and this menu item share one checked state. Triggering the item removes the
        // two columns again.
        QVERIFY(item != nullptr && item->isChecked());
        item->trigger();
        QCOMPARE(model.columnCount(), columns);
        QVERIFY(!item->isChecked());
    }
};

}  // namespace
}  // namespace kolvane

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(kolvane::ExactPanesTest)
#include "ExactPanesTest.moc"
