#include "charts/ColourScale.h"
#include "charts/HexMap.h"
#include "charts/HexMapDrawing.h"
#include "charts/PictureBytes.h"
#include "generator/RecordFields.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// One row of a known table: its place cell, name, starports and figures.
struct KnownRow {
    std::string hex;
    std::string name;
    std::string starports;
    double product;
    const char* balance;
};

// The table's worlds as the map is made from them: a place column first,
// then the name; each record holds the row's figures and nothing else.
class KnownTable {
public:
    explicit KnownTable(const std::vector<KnownRow>& rows) {
        worlds_.reserve(rows.size());
        records_.reserve(rows.size());
        for (const KnownRow& row : rows) {
            InputWorld world;
            world.world.profile = *ParseProfile("766A500");
            world.world.starports = *ParseStarports(row.starports);
            world.name = row.name;
            world.cells = {row.hex, row.name};
            worlds_.push_back(world);
            EconomyRecord record;
            record.FinalGrossWorldProduct = row.product;
            record.GovernmentBudget = row.product / 10;
            record.TradeBalanceLabel = row.balance;
            records_.push_back(record);
        }
    }

    HexMap Map(std::size_t field = DefaultMapField(), MapReader reader = MapReader::Referee) const {
        std::vector<MapInput> inputs;
        for (std::size_t i = 0; i < worlds_.size(); ++i) {
            // Rows numbered as a spreadsheet shows them, under the header.
            inputs.push_back({.index = i, .number = i + 2, .world = &worlds_[i], .record = &records_[i]});
        }
        // Worded as the program words a row's problem.
        const auto wording = [](const InputProblem& problem) {
            return QStringLiteral("Row %1: ").arg(problem.number) +
                   QString::fromStdString(ProblemSubject(problem) + problem.reason);
        };
        return MakeHexMap(inputs, 0, "Hex", field, NumberSeparators::English(), reader, wording);
    }

private:
    std::vector<InputWorld> worlds_;
    std::vector<EconomyRecord> records_;
};

QFont MapFont() {
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(11);
    return font;
}

const QSize kPicture(900, 700);

QImage Drawn(const HexMap& map, std::optional<std::size_t> marked = std::nullopt) {
    return PictureImage(kPicture, 1.0, MapFont(), [&](QPainter& painter, const QRectF& area) {
        PaintHexMap(painter, area, map, QStringLiteral("The worlds"), QPalette(), marked);
    });
}

// The layout the drawing above used, from the same font on the same kind of device.
HexMapLayout LayoutOf(const HexMap& map) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return LayOutHexMap(QRectF(QPointF(0, 0), QSizeF(kPicture)), map, QFontMetricsF(MapFont(), &device));
}

std::optional<std::size_t> WorldAt(const HexMap& map, const QPointF& point) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return HexMapWorldAt(QRectF(QPointF(0, 0), QSizeF(kPicture)), map, QFontMetricsF(MapFont(), &device), point);
}

QColor PixelAt(const QImage& image, const QPointF& point) {
    return image.pixelColor(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

// A subsector whose products run from nothing to thousands of credits.
const std::vector<KnownRow> kSubsector = {
    {"0101", "Asterhold", "A", 0.0001, " Excess"}, {"0102", "Brannock", "B", 0.02, " Deficit"},
    {"0201", "Cindral", "C,D", 3.5, " Excess"},    {"0202", "Dovre", "", 0, " Deficit"},
    {"0405", "Eskel", "D", 120, " Deficit"},       {"0810", "Falk", "A,B", 14593, " Excess"},
    {"0306", "Glint", "B", 47.25, " Excess"},      {"0710", "Helm", "C", 0, " Deficit"},
    {"0801", "Isk", "B", 1.0, " Excess"},
};

// Every world is in its hex: the hex under its centre is its place, a
// point there finds the world, and its mark at the centre has the colour of
// its product on a log scale from the lowest product to the highest, a zero
// marked apart in a colour of no value on the scale.
TEST(HexMapTest, EveryWorldIsInItsHexColouredByItsProductOnALogScale) {
    const HexMap map = KnownTable(kSubsector).Map();
    ASSERT_EQ(map.worlds.size(), kSubsector.size());
    EXPECT_EQ(map.columns, kSubsectorColumns);
    EXPECT_EQ(map.rows, kSubsectorRows);
    ASSERT_EQ(map.scale.kind, MapScale::Kind::Log);
    EXPECT_TRUE(map.scale.zeros);
    const QImage image = Drawn(map);
    const HexMapLayout layout = LayoutOf(map);
    const double lowest = std::log10(0.0001);
    const double highest = std::log10(14593);
    for (std::size_t i = 0; i < kSubsector.size(); ++i) {
        const KnownRow& row = kSubsector[i];
        const MapWorld& world = map.worlds[i];
        EXPECT_EQ(world.index, i);
        EXPECT_EQ(world.place.Text(), row.hex);
        const QPointF centre = layout.Centre(world.place);
        EXPECT_EQ(layout.HexAt(centre), world.place) << row.name;
        EXPECT_EQ(WorldAt(map, centre), i) << row.name;
        const QColor expected =
            row.product > 0 ? ScaleColour((std::log10(row.product) - lowest) / (highest - lowest)) : ZeroMarkColour();
        EXPECT_EQ(PixelAt(image, centre).rgb(), expected.rgb())
            << row.name << " at " << centre.x() << "," << centre.y();
    }
    // The scale's ends are the viridis ends: the poorest world dark, the richest light.
    EXPECT_EQ(map.ColourOf(map.worlds[0]).rgb(), QColor(0x44, 0x01, 0x54).rgb());
    EXPECT_EQ(map.ColourOf(map.worlds[5]).rgb(), QColor(0xfd, 0xe7, 0x25).rgb());
    // The legend labels the scale's decades.
    QStringList ticks;
    for (const MapTick& tick : map.scale.ticks) ticks << tick.text;
    EXPECT_EQ(ticks, (QStringList{"0.0001", "0.001", "0.01", "0.1", "1", "10", "100", "1,000", "10,000"}));
}

// The geometry of flat-topped hexes in columns: 0101 at the top left, each
// even column half a hex lower, and nothing outside the grid.
TEST(HexMapTest, EvenColumnsStandHalfAHexLowerAndPointsOffTheGridHitNothing) {
    const HexMap map = KnownTable(kSubsector).Map();
    const HexMapLayout layout = LayoutOf(map);
    const QPointF first = layout.Centre({1, 1});
    const QPointF below = layout.Centre({1, 2});
    const QPointF right = layout.Centre({2, 1});
    const double height = below.y() - first.y();
    EXPECT_NEAR(right.y() - first.y(), height / 2, 1e-9);
    EXPECT_NEAR(right.x() - first.x(), 1.5 * layout.size, 1e-9);
    EXPECT_NEAR(layout.Centre({3, 1}).y(), first.y(), 1e-9);
    EXPECT_LT(first.x(), layout.Centre({8, 10}).x());
    EXPECT_FALSE(layout.HexAt(first - QPointF(layout.size * 1.2, 0)));
    EXPECT_FALSE(layout.HexAt(layout.Centre({8, 10}) + QPointF(0, height)));
    // A point between hexes falls in the hex whose edge it is inside of.
    EXPECT_EQ(layout.HexAt(first + QPointF(layout.size * 0.9, 0)), (HexPlace{1, 1}));
    EXPECT_EQ(layout.HexAt(first + QPointF(layout.size * 1.1, 0)), (HexPlace{2, 1}));
    // An empty hex holds no world.
    EXPECT_FALSE(WorldAt(map, layout.Centre({5, 5})));
}

// The trade balance colours each world by its word, the two words far apart
// on the scale; and the marked world's hex is outlined.
TEST(HexMapTest, TheTradeBalanceColoursByItsWordAndTheMarkedHexIsOutlined) {
    const std::size_t balance =
        static_cast<std::size_t>(std::find_if(kRecordFields.begin(), kRecordFields.end(),
                                              [](const RecordField& field) { return field.kind == FieldKind::Label; }) -
                                 kRecordFields.begin());
    const HexMap map = KnownTable(kSubsector).Map(balance);
    ASSERT_EQ(map.scale.kind, MapScale::Kind::Categories);
    EXPECT_EQ(map.scale.categories, (QStringList{"Deficit", "Excess"}));
    const QColor deficit = map.scale.ColourOf(QStringLiteral("Deficit"));
    const QColor excess = map.scale.ColourOf(QStringLiteral("Excess"));
    EXPECT_GT(std::abs(qGray(deficit.rgb()) - qGray(excess.rgb())), 80) << "the words must differ in grey print too";
    const QImage image = Drawn(map, 4);
    const HexMapLayout layout = LayoutOf(map);
    for (std::size_t i = 0; i < kSubsector.size(); ++i) {
        const bool isExcess = std::string(kSubsector[i].balance) == " Excess";
        EXPECT_EQ(PixelAt(image, layout.Centre(map.worlds[i].place)).rgb(), (isExcess ? excess : deficit).rgb())
            << kSubsector[i].name;
    }
    EXPECT_EQ(map.HoverText(map.worlds[5]), QStringLiteral("Falk (0810), starport A: trade balance Excess"));
    // Eskel's hex (0405) outlined in the highlight colour near its corner; an unmarked hex not.
    const auto cornerInside = [&](const HexPlace& place) {
        return layout.Centre(place) + QPointF(-layout.size * 0.92, 0);
    };
    EXPECT_EQ(PixelAt(image, cornerInside({4, 5})).rgb(), QPalette().color(QPalette::Highlight).rgb());
    EXPECT_NE(PixelAt(image, cornerInside({3, 6})).rgb(), QPalette().color(QPalette::Highlight).rgb());
}

// A row without a place, or with one that cannot be read, is listed beside
// the map with its row and reason; two worlds in one hex are both drawn, each
// found where its mark is, and named as a problem. The players are told only
// which worlds are not on the map.
TEST(HexMapTest, RowsWithoutAPlaceAreListedAndWorldsSharingAHexAreBothShownAndNamed) {
    const KnownTable table({{"0101", "Asterhold", "A", 10, " Excess"},
                            {"", "Brannock", "B", 20, " Excess"},
                            {"09X1", "Cindral", "C", 30, " Excess"},
                            {"0305", "Dovre", "A", 40, " Excess"},
                            {"0305", "Eskel", "B", 50, " Deficit"}});
    const HexMap map = table.Map();
    ASSERT_EQ(map.worlds.size(), 3U);
    ASSERT_EQ(map.aside.size(), 3);
    EXPECT_EQ(map.aside[0], QStringLiteral("Row 3: world 'Brannock': the world has no place in column 'Hex'"));
    EXPECT_TRUE(map.aside[1].startsWith(QStringLiteral("Row 4: world 'Cindral', column 'Hex': place '09X1'")))
        << map.aside[1].toStdString();
    EXPECT_EQ(map.aside[2],
              QStringLiteral("Row 6: column 'Hex': hex 0305 holds 2 worlds: 'Dovre' (row 5) and 'Eskel' (row 6)"));

    const QImage image = Drawn(map);
    const HexMapLayout layout = LayoutOf(map);
    const MapWorld& dovre = map.worlds[1];
    const MapWorld& eskel = map.worlds[2];
    EXPECT_EQ(dovre.place, eskel.place);
    EXPECT_NE(layout.MarkCentre(dovre), layout.MarkCentre(eskel));
    EXPECT_EQ(WorldAt(map, layout.MarkCentre(dovre)), 1U);
    EXPECT_EQ(WorldAt(map, layout.MarkCentre(eskel)), 2U);
    EXPECT_EQ(PixelAt(image, layout.MarkCentre(dovre)).rgb(), map.ColourOf(dovre).rgb());
    EXPECT_EQ(PixelAt(image, layout.MarkCentre(eskel)).rgb(), map.ColourOf(eskel).rgb());
    EXPECT_NE(map.ColourOf(dovre).rgb(), map.ColourOf(eskel).rgb());

    const HexMap handout = table.Map(DefaultMapField(), MapReader::Players);
    EXPECT_EQ(handout.aside, QStringList{QStringLiteral("Brannock, Cindral")});
    EXPECT_EQ(handout.asideTitle, QStringLiteral("Not on the map"));
}

// Places past 0810 make the map a sector of 32 by 40 hexes, its subsectors
// lettered A-P; every world still in its hex and coloured by its figure.
TEST(HexMapTest, PlacesPastTheFirstSubsectorMakeASectorMap) {
    std::vector<KnownRow> rows;
    for (int i = 0; i < 16; ++i) {
        const int column = (i % 4) * 8 + 1 + i % 7;
        const int row = (i / 4) * 10 + 1 + i % 9;
        char hex[5];
        std::snprintf(hex, sizeof hex, "%02d%02d", column, row);
        rows.push_back({hex, "World " + std::to_string(i), "A", 1.0 + i * 3.0, " Excess"});
    }
    const HexMap map = KnownTable(rows).Map();
    EXPECT_TRUE(map.IsSector());
    EXPECT_EQ(map.columns, kSectorColumns);
    EXPECT_EQ(map.rows, kSectorRows);
    EXPECT_EQ(map.scale.kind, MapScale::Kind::Linear);  // 1 to 46: less than two decades
    const QImage image = Drawn(map);
    const HexMapLayout layout = LayoutOf(map);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MapWorld& world = map.worlds[i];
        EXPECT_EQ(SubsectorLetter(world.place), static_cast<char>('A' + i));
        const QPointF centre = layout.Centre(world.place);
        EXPECT_EQ(layout.HexAt(centre), world.place);
        EXPECT_EQ(WorldAt(map, centre), i);
        EXPECT_EQ(PixelAt(image, centre).rgb(), ScaleColour(static_cast<double>(i) / 15).rgb()) << rows[i].hex;
    }
}

// The drawing is lines, polygons and text: an SVG of it holds no picture.
TEST(HexMapTest, TheDrawingIsVector) {
    const HexMap map = KnownTable(kSubsector).Map();
    const QByteArray svg =
        SvgBytes(kPicture, QStringLiteral("Map"), map.Summary(), MapFont(), [&](QPainter& painter, const QRectF& area) {
            PaintHexMap(painter, area, map, QStringLiteral("The worlds"), QPalette(), std::nullopt);
        });
    EXPECT_FALSE(svg.contains("<image")) << "a bitmap in the map's SVG";
    EXPECT_TRUE(svg.contains("Asterhold"));
    EXPECT_TRUE(svg.contains("0810"));
    EXPECT_TRUE(map.Summary().startsWith(QStringLiteral("Map of 9 worlds on a 8 by 10 grid of hexes")));
}

}  // namespace
}  // namespace kolvane

int main(int argc, char** argv) {
    // Drawn without a display, also when the build lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
