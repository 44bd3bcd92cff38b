// The map pane of the sector window, used as a referee uses it: Ctrl+7 to
// reach it, a click on a hex, the arrow keys, hovering, copying and saving;
// and the map following the table as it is sorted, edited and rolled again.
#include "charts/HexMapDrawing.h"
#include "generator/RecordFields.h"
#include "report/FieldHeadings.h"
#include "sector/MapView.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/WorldDetails.h"
#include "tests/sector/SectorTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolTip>

#include <cmath>

namespace kolvane {
namespace {

using testing::WaitShown;

// Six worlds on a subsector's hexes, two of them in one hex; a world
// without a place; a row that holds no world.
const QByteArray kPlaces =
    "Hex,Name,Profile,Starport\r\n"
    "0101,Alpha,766A500,A\r\n"
    "0103,Beta,5435322,B\r\n"
    "0201,Gamma,8A7C934,C\r\n"
    "0505,Delta,7690322,D\r\n"
    "0505,Eps,3287405,B\r\n"
    "0810,Omega,9459420,A\r\n"
    ",Nowhere,0156100,C\r\n"
    "0102,Broken,76XA500,A\r\n";

class MapPaneTest : public testing::WindowTest {
    Q_OBJECT

private:
    // A window showing the table, its map reached with Ctrl+7.
    std::unique_ptr<SectorWindow> OpenOnTheMap(const QByteArray& bytes = kPlaces) {
        auto window = OpenWindow(bytes, QStringLiteral("places.csv"));
        QTest::keyClick(window.get(), Qt::Key_7, Qt::ControlModifier);
        return window;
    }

    static MapView& Map(SectorWindow& window) { return window.Details().Map(); }

    // The map's world of a name.
    static std::size_t WorldNamed(MapView& map, const QString& name) {
        const auto& worlds = map.Map().worlds;
        for (std::size_t world = 0; world < worlds.size(); ++world) {
            if (worlds[world].name == name) return world;
        }
        qFatal("no world %s on the map", qPrintable(name));
    }

    static QPoint MarkOf(MapView& map, const QString& name) {
        const MapWorld& world = map.Map().worlds[WorldNamed(map, name)];
        return map.Layout().MarkCentre(world).toPoint();
    }

    // The name in the table's current row.
    static QString CurrentName(SectorWindow& window) {
        const QModelIndex current = window.Table().currentIndex();
        if (!current.isValid()) return {};
        return window.Proxy().index(current.row(), 1).data().toString();
    }

    static QModelIndex RowNamed(SectorWindow& window, const QString& name) {
        for (int row = 0; row < window.Proxy().rowCount(); ++row) {
            if (window.Proxy().index(row, 1).data().toString() == name) return window.Proxy().index(row, 2);
        }
        return {};
    }

    static QStringList NamesOnTheMap(MapView& map) {
        QStringList names;
        for (const MapWorld& world : map.Map().worlds) names << world.name;
        return names;
    }

private slots:
    void initTestCase() { Prepare(); }

    // Ctrl+7 shows the map and gives it the focus; the View menu offers it.
    // The worlds with a place are on it; the one without is said beside it.
    void ctrl7GoesToTheMap() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_VERIFY(map.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), &map);
        QAction& goToMap = window->Action(QStringLiteral("goToMap"));
        QCOMPARE(goToMap.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_7));
        bool inViewMenu = false;
        for (QAction* menu : window->menuBar()->actions()) {
            if (menu->text() == QStringLiteral("&View")) inViewMenu = menu->menu()->actions().contains(&goToMap);
        }
        QVERIFY(inViewMenu);
        QCOMPARE(NamesOnTheMap(map), (QStringList{"Alpha", "Beta", "Gamma", "Delta", "Eps", "Omega"}));
        QVERIFY(!map.Map().IsSector());
        // Said beside it: the world without a place, the hex two worlds share.
        QCOMPARE(map.Map().aside.size(), 2);
        QVERIFY2(map.Map().aside[0].contains(QStringLiteral("Nowhere")), qPrintable(map.Map().aside[0]));
        QVERIFY2(map.Map().aside[1].contains(QStringLiteral("hex 0505 holds 2 worlds: 'Delta' (row 5) and 'Eps'")),
                 qPrintable(map.Map().aside[1]));
        QCOMPARE(map.Map().scale.figure, QStringLiteral("Final gross world product"));
        QVERIFY(map.accessibleDescription().startsWith(QStringLiteral("Map of 6 worlds on a 8 by 10 grid")));
        // Every hex is in sight, whatever the window's size.
        for (const QSize size : {QSize(1100, 700), QSize(1400, 900), QSize(900, 600)}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            const HexMapLayout layout = map.Layout();
            const QRectF inSight = QRectF(map.visibleRegion().boundingRect());
            QVERIFY2(inSight.contains(layout.grid),
                     qPrintable(QStringLiteral("%1x%2: grid %3,%4 %5x%6 in %7x%8 (map %9x%10)")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(layout.grid.left())
                                    .arg(layout.grid.top())
                                    .arg(layout.grid.width())
                                    .arg(layout.grid.height())
                                    .arg(inSight.width())
                                    .arg(inSight.height())
                                    .arg(map.width())
                                    .arg(map.height())));
        }
    }

    // A click on a world's hex selects its row in the table; a row selected
    // in the table marks its world's hex, and a row off the map marks none.
    void aClickSelectsTheRowAndARowMarksItsHex() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_VERIFY(map.isVisible());
        window->Table().setCurrentIndex(window->Proxy().index(0, 2));
        for (const char* raw : {"Gamma", "Omega", "Eps", "Delta", "Alpha"}) {
            const QString name = QString::fromLatin1(raw);
            QTest::mouseClick(&map, Qt::LeftButton, {}, MarkOf(map, name));
            QCOMPARE(CurrentName(*window), name);
            QCOMPARE(map.Marked(), std::optional<std::size_t>(WorldNamed(map, name)));
        }
        // The referee stays in the column they were in.
        QCOMPARE(window->Table().currentIndex().column(), 2);
        // An empty hex and the legend choose nothing.
        const HexMapLayout layout = map.Layout();
        QTest::mouseClick(&map, Qt::LeftButton, {}, layout.Centre({3, 7}).toPoint());
        QTest::mouseClick(&map, Qt::LeftButton, {}, layout.panel.center().toPoint());
        QCOMPARE(CurrentName(*window), QStringLiteral("Alpha"));

        window->Table().setCurrentIndex(RowNamed(*window, QStringLiteral("Beta")));
        QCOMPARE(map.Marked(), std::optional<std::size_t>(WorldNamed(map, QStringLiteral("Beta"))));
        // The marked hex is outlined in the highlight colour, on the screen as drawn.
        const QImage shown = map.grab().toImage();
        const QPointF centre = layout.Centre({1, 3});
        const QPointF edge(centre.x() - 0.96 * layout.size, centre.y());
        const QColor highlight = map.palette().color(QPalette::Highlight);
        const QColor drawn = shown.pixelColor((edge * shown.devicePixelRatio()).toPoint());
        QVERIFY2(std::abs(drawn.hue() - highlight.hue()) < 12 && drawn.saturation() > 60,
                 qPrintable(drawn.name() + QStringLiteral(" is not ") + highlight.name()));
        for (const QString& off : {QStringLiteral("Nowhere"), QStringLiteral("Broken")}) {
            window->Table().setCurrentIndex(RowNamed(*window, off));
            QCOMPARE(map.Marked(), std::nullopt);
        }
    }

    // The arrow keys move to the nearest world that way, Home and End to the
    // first and last in the order of the hexes; each selects its row.
    void arrowKeysMoveBetweenWorlds() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_COMPARE(QApplication::focusWidget(), &map);
        const struct {
            Qt::Key key;
            const char* name;
        } steps[] = {
            {Qt::Key_Home, "Alpha"},  {Qt::Key_Down, "Beta"}, {Qt::Key_Up, "Alpha"},
            {Qt::Key_Right, "Gamma"}, {Qt::Key_End, "Omega"}, {Qt::Key_Up, "Eps"},
            {Qt::Key_Left, "Delta"},  {Qt::Key_Left, "Beta"}, {Qt::Key_Left, "Beta"},  // nothing further left
        };
        for (const auto& step : steps) {
            QTest::keyClick(&map, step.key);
            QCOMPARE(CurrentName(*window), QString::fromUtf8(step.name));
            QCOMPARE(map.Marked(), std::optional<std::size_t>(WorldNamed(map, QString::fromUtf8(step.name))));
            QCOMPARE(QApplication::focusWidget(), &map);  // the map keeps the keys
        }
    }

    // The map follows the table: its order after a sort, a row mended, new
    // dice, and the figure chosen; made again when shown after changing out of sight.
    void followsSortEditsAndNewDice() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        SectorModel& model = window->Model();
        QTRY_VERIFY(map.isVisible());
        const auto valuesMatchTheTable = [&] {
            for (const MapWorld& world : map.Map().worlds) {
                const double product = model.Economies().outcomes[world.index]->record.FinalGrossWorldProduct;
                if (world.value != product) return false;
            }
            return !map.Map().worlds.empty();
        };
        QVERIFY(valuesMatchTheTable());

        window->Table().setCurrentIndex(RowNamed(*window, QStringLiteral("Beta")));
        window->Table().sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(NamesOnTheMap(map), (QStringList{"Omega", "Gamma", "Eps", "Delta", "Beta", "Alpha"}));
        QCOMPARE(map.Map().worlds[WorldNamed(map, QStringLiteral("Eps"))].slot, 0);  // the table's order in a hex
        QCOMPARE(map.Marked(), std::optional<std::size_t>(WorldNamed(map, QStringLiteral("Beta"))));

        // New dice: other economies, the map's among them.
        std::vector<double> before;
        for (const MapWorld& world : map.Map().worlds) before.push_back(world.value);
        QSignalSpy shown(window.get(), &SectorWindow::EconomiesShown);
        window->Action(QStringLiteral("newDice")).trigger();
        QVERIFY(WaitShown(*window, shown));
        QVERIFY(valuesMatchTheTable());
        std::vector<double> after;
        for (const MapWorld& world : map.Map().worlds) after.push_back(world.value);
        QVERIFY(after != before);

        // A bad row mended (typed into its cell) becomes a world at its hex.
        window->Table().setFocus();
        QVERIFY(testing::TypeIntoCell(window->Table(), RowNamed(*window, QStringLiteral("Broken")),
                                      QStringLiteral("76AA500")));
        QTRY_VERIFY(NamesOnTheMap(map).contains(QStringLiteral("Broken")));
        QCOMPARE(map.Map().worlds[WorldNamed(map, QStringLiteral("Broken"))].place, (HexPlace{1, 2}));
        QTRY_VERIFY(!window->IsBusy());
        QVERIFY(valuesMatchTheTable());

        // The figure chosen colours the map: the trade balance by its words.
        QComboBox& figure = window->Details().MapFigure();
        const int balance = figure.findText(QStringLiteral("Trade balance"));
        QVERIFY(balance >= 0);
        figure.setCurrentIndex(balance);
        QCOMPARE(map.Map().scale.kind, MapScale::Kind::Categories);
        QCOMPARE(map.Map().scale.figure, QStringLiteral("Trade balance"));

        // Sorted while out of sight: the map is made again once shown.
        window->Action(QStringLiteral("goToReport")).trigger();
        QTRY_VERIFY(!map.isVisible());
        window->Table().sortByColumn(1, Qt::AscendingOrder);
        window->Action(QStringLiteral("goToMap")).trigger();
        QTRY_VERIFY(map.isVisible());
        QCOMPARE(NamesOnTheMap(map).front(), QStringLiteral("Alpha"));
    }

    // Hovering over a world tells its name, hex, starport and figure.
    void hoverTellsTheWorldAndItsValue() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_VERIFY(map.isVisible());
        const MapWorld& gamma = map.Map().worlds[WorldNamed(map, QStringLiteral("Gamma"))];
        const QPoint at = MarkOf(map, QStringLiteral("Gamma"));
        QHelpEvent hover(QEvent::ToolTip, at, map.mapToGlobal(at));
        QApplication::sendEvent(&map, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), map.Map().HoverText(gamma));
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("Gamma (0201), starport C: final gross world product ")));
        QVERIFY(QToolTip::text().endsWith(gamma.valueText));
    }

    // Copy puts the map on the clipboard; Save writes it as PNG or SVG, each
    // the picture on the screen: every world's mark in its colour, every name.
    void copiesAndSavesThePicture() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_VERIFY(map.isVisible());
        window->Action(QStringLiteral("copyMap")).trigger();
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QVERIFY(copied.width() >= 1000);

        chooser_->pictures = {Path(QStringLiteral("map.png")), Path(QStringLiteral("map.svg"))};
        window->Action(QStringLiteral("saveMap")).trigger();
        window->Action(QStringLiteral("saveMap")).trigger();
        QVERIFY(chooser_->pictures.empty());
        QImage png;
        QVERIFY(png.loadFromData(testing::ReadFile(Path(QStringLiteral("map.png"))), "PNG"));
        QCOMPARE(png.size(), copied.size());
        // Where each mark is in the saved picture, laid out as it was drawn.
        QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
        const qreal ratio = png.width() / 1000.0;
        const QRectF bounds = MapView::MapBounds(QRectF(0, 0, 1000, png.height() / ratio));
        const HexMapLayout layout = LayOutHexMap(bounds, map.Map(), QFontMetricsF(map.font(), &device));
        for (const MapWorld& world : map.Map().worlds) {
            const QPointF mark = layout.MarkCentre(world) * ratio;
            QCOMPARE(png.pixelColor(mark.toPoint()).rgb(), map.Map().ColourOf(world).rgb());
        }
        const QByteArray svg = testing::ReadFile(Path(QStringLiteral("map.svg")));
        QVERIFY(svg.contains("<svg"));
        QVERIFY(!svg.contains("<image"));
        for (const MapWorld& world : map.Map().worlds)
            QVERIFY2(svg.contains(world.name.toUtf8()), qPrintable(world.name));
        QVERIFY(svg.contains("Map of 6 worlds"));
    }

    // A screen reader finds each world on the map by name, where its hex is
    // drawn, the selected one selected; its press action selects its row.
    void eachWorldIsAnAccessibleChild() {
        auto window = OpenOnTheMap();
        MapView& map = Map(*window);
        QTRY_VERIFY(map.isVisible());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&map);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Map of the worlds"));
        QCOMPARE(accessible->childCount(), 6);
        const QRect shown(map.mapToGlobal(QPoint(0, 0)), map.size());
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* world = accessible->child(i);
            QVERIFY(world != nullptr);
            QCOMPARE(world->text(QAccessible::Name), map.Map().worlds[static_cast<std::size_t>(i)].name);
            QCOMPARE(accessible->indexOfChild(world), i);
            QCOMPARE(world->parent(), accessible);
            QVERIFY(shown.contains(world->rect().center()));
            // A hex of one world: the point at its centre is that world's.
            if (map.Map().worlds[static_cast<std::size_t>(i)].sharing == 1) {
                QCOMPARE(accessible->childAt(world->rect().center().x(), world->rect().center().y()), world);
            }
        }
        QAccessibleInterface* omega = accessible->child(static_cast<int>(WorldNamed(map, QStringLiteral("Omega"))));
        QVERIFY(omega->text(QAccessible::Description).startsWith(QStringLiteral("Omega (0810), starport A")));
        QVERIFY(!omega->state().selected);
        omega->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(CurrentName(*window), QStringLiteral("Omega"));
        QVERIFY(omega->state().selected);
        QVERIFY(omega->state().focused);
        QCOMPARE(accessible->focusChild(), omega);

        // Another table: the worlds are read anew.
        window->Table().sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(accessible->childCount(), 6);
        QCOMPARE(accessible->child(0)->text(QAccessible::Name), QStringLiteral("Omega"));
    }

    // A table without a place column, and a file of lines, say why there is
    // no map and how to have one.
    void saysWhyThereIsNoMap() {
        const struct {
            QByteArray bytes;
            QString name;
            QString says;
        } cases[] = {
            {"Name,Profile\nRegina,766A500\n", QStringLiteral("noplaces.csv"), QStringLiteral("headed Hex")},
            {"Regina: 766A500\n", QStringLiteral("worlds.txt"), QStringLiteral("one world per line")},
            {"Hex,Location,Name,Profile\n0101,0202,Regina,766A500\n", QStringLiteral("two.csv"),
             QStringLiteral("two place columns")},
        };
        for (const auto& c : cases) {
            auto window = OpenWindow(c.bytes, c.name);
            window->Action(QStringLiteral("goToMap")).trigger();
            MapView& map = Map(*window);
            QTRY_VERIFY(map.isVisible());
            QVERIFY(!map.HasPicture());
            QVERIFY2(map.accessibleDescription().contains(c.says), qPrintable(map.accessibleDescription()));
            QCOMPARE(QAccessible::queryAccessibleInterface(&map)->childCount(), 0);
            window->Action(QStringLiteral("saveMap")).trigger();  // nothing to save, nothing asked
        }
    }
};

}  // namespace
}  // namespace kolvane

QTEST_MAIN(kolvane::MapPaneTest)
#include "MapPaneTest.moc"
