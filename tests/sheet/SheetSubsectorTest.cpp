#include "charts/HexMapDrawing.h"
#include "report/FormatReport.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kolvane::testing {
namespace {

// A referee's subsector as a spreadsheet holds it: 40 worlds at their hexes
// (one place mistyped, two worlds in one hex), notes long and short, three
// rows that hold no world; products from nothing to thousands of credits.
const QString kSubsector = QStringLiteral(KOLVANE_TABLES "/subsector-40.csv");
constexpr std::size_t kWorlds = 40;

struct SubsectorCase {
    const char* name;
    SheetKind kind;
    QPageSize::PageSizeId paper;
    NumberSeparators separators;
    int mostPages;
};

void PrintTo(const SubsectorCase& subsectorCase, std::ostream* out) {
    *out << subsectorCase.name;
}

const SubsectorCase kCases[] = {
    {"RefereeA4", SheetKind::Referee, QPageSize::A4, NumberSeparators::English(), 12},
    {"RefereeLetter", SheetKind::Referee, QPageSize::Letter, NumberSeparators::English(), 12},
    {"RefereeA4German", SheetKind::Referee, QPageSize::A4, NumberSeparators{',', '.'}, 12},
    {"HandoutA4", SheetKind::Handout, QPageSize::A4, NumberSeparators::English(), 4},
    {"HandoutLetter", SheetKind::Handout, QPageSize::Letter, NumberSeparators{',', '.'}, 4},
};

// A case's sheet with the bar chart, as built, laid out and rendered once.
struct Rendered {
    Sheet sheet;
    SheetLayout layout;
    QString path;
    int pages = 0;
    ReadBack whole;
    ReadBack columns;
};

class SheetSubsectorTest : public ::testing::TestWithParam<SubsectorCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        source_ = new SheetSource(SourceOfFile(kSubsector));
        ASSERT_EQ(source_->worlds.size(), kWorlds);
    }
    static void TearDownTestSuite() {
        delete source_;
        delete folder_;
        rendered_.clear();
    }

    const Rendered& Render() {
        const SubsectorCase& c = GetParam();
        auto found = rendered_.find(c.name);
        if (found != rendered_.end()) return found->second;
        Rendered& made = rendered_[c.name];
        SheetOptions options;
        options.kind = c.kind;
        options.productChart = true;
        made.sheet = BuildSheet(*source_, options, c.separators, [](auto, auto) { return true; });
        made.layout = LayOutSheet(made.sheet, SheetStyle::Standard(), Printable().size());
        const SheetPdf pdf = RenderSheetPdf(made.sheet, SheetPageLayout(c.paper), [](auto, auto) { return true; });
        made.path = folder_->filePath(QString::fromLatin1(c.name) + ".pdf");
        EXPECT_TRUE(WriteAll(made.path, pdf.bytes));
        made.pages = pdf.pages;
        made.whole = ReadBack::Of(made.path);
        made.columns = ReadBack::OfColumns(made.path);
        EXPECT_TRUE(made.whole.error.isEmpty()) << made.whole.error.toStdString();
        return made;
    }

    // The page's printable area, in points from its corner.
    QRectF Printable() const { return SheetPageLayout(GetParam().paper).paintRect(QPageLayout::Point); }

    QString Money(double value) const { return testing::Money(value, GetParam().separators); }

    static QTemporaryDir* folder_;
    static SheetSource* source_;
    static std::map<std::string, Rendered> rendered_;
};

QTemporaryDir* SheetSubsectorTest::folder_ = nullptr;
SheetSource* SheetSubsectorTest::source_ = nullptr;
std::map<std::string, Rendered> SheetSubsectorTest::rendered_;

// The referee's sheet of a 40-world subsector on at most 12 pages, the
// handout on at most 4, on A4 and US Letter alike.
TEST_P(SheetSubsectorTest, FitsItsPages) {
    const Rendered& sheet = Render();
    EXPECT_EQ(sheet.whole.PageCount(), sheet.pages);
    EXPECT_EQ(static_cast<int>(sheet.layout.pages.size()), sheet.pages);
    EXPECT_LE(sheet.pages, GetParam().mostPages);
    EXPECT_GE(sheet.pages, 2);
    std::printf("%s: %d pages\n", GetParam().name, sheet.pages);
}

// Every world has its row in the table with its hex, name and figures; on
// the referee's sheet each world's block holds every line of its report
// down to the last figure, on one page: no block is cut.
TEST_P(SheetSubsectorTest, EveryWorldAndFigureIsThereAndNoBlockIsCut) {
    const Rendered& sheet = Render();
    LinePlace after{1, 0};
    for (const SheetWorld& world : source_->worlds) {
        const QString hex = QString::fromStdString(world.input.cells[0]);
        const QString name = QString::fromStdString(world.input.name);
        const EconomyRecord& record = world.outcome.record;
        const auto row = FindLine(sheet.whole, after, [&](const QString& line) {
            return line.startsWith(hex + ' ' + name + ' ') &&
                   line.endsWith(Money(record.FinalGrossWorldProduct) + ' ' + Money(record.GovernmentBudget));
        });
        ASSERT_TRUE(row) << name.toStdString() << " has no row with its figures after page " << after.page;
        after = {row->page, row->line + 1};
    }
    if (GetParam().kind == SheetKind::Handout) return;
    after = {1, 0};
    for (const SheetWorld& world : source_->worlds) {
        const QString title = QString::fromStdString(world.input.Title());
        const auto found = FindLine(sheet.columns, after, [&](const QString& line) { return line == title; });
        ASSERT_TRUE(found) << title.toStdString();
        LinePlace line{found->page, found->line + 1};
        const QStringList report = NonBlankSimplified(
            QString::fromStdString(FormatReport(world.outcome.record, GetParam().separators, "\n")).split('\n'));
        for (const QString& expected : report.mid(0, report.indexOf(QString::fromLatin1(kCreatedUsingLine.data())))) {
            const auto at = FindLine(sheet.columns, line, [&](const QString& text) { return text == expected; });
            ASSERT_TRUE(at) << title.toStdString() << ": no line " << expected.toStdString();
            EXPECT_EQ(at->page, found->page) << title.toStdString() << " is cut at " << expected.toStdString();
            line = {at->page, at->line + 1};
        }
        after = line;
    }
    // And in the layout: each world's block once, whole, side by side with another where the page allows.
    std::size_t blocks = 0;
    std::set<double> columns;
    for (const SheetPage& page : sheet.layout.pages) {
        for (const Piece& piece : page.pieces) {
            if (piece.kind != Piece::Kind::WorldBlock) continue;
            EXPECT_EQ(piece.index, blocks++);
            EXPECT_LE(piece.top + piece.height, sheet.layout.contentBottom + 1e-9);
            columns.insert(piece.left);
        }
    }
    EXPECT_EQ(blocks, kWorlds);
    EXPECT_EQ(columns.size(), 2U) << "the blocks stand in two columns";
}

// The map on the first page: every placed world's mark at its hex in the
// colour of its product, as the rendered page shows it; the mistyped place
// and the shared hex said beside it (to the players, only which world is
// not on the map).
TEST_P(SheetSubsectorTest, TheMapIsOnTheFirstPage) {
    const Rendered& sheet = Render();
    ASSERT_TRUE(sheet.sheet.map);
    const HexMap& map = *sheet.sheet.map;
    EXPECT_EQ(map.worlds.size(), kWorlds - 1);  // Falk's place cannot be read
    EXPECT_EQ(map.scale.kind, MapScale::Kind::Log);
    const auto& first = sheet.layout.pages.front().pieces;
    const auto piece =
        std::find_if(first.begin(), first.end(), [](const Piece& p) { return p.kind == Piece::Kind::Map; });
    ASSERT_NE(piece, first.end()) << "no map on page 1";
    const QRectF area(Printable().topLeft() + QPointF(piece->left, piece->top), QSizeF(piece->width, piece->height));
    EXPECT_GT(area.height(), Printable().height() / 2) << "the map is sized to the page";

    constexpr int kDpi = 100;
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", QString::number(kDpi), "-f", "1", "-l", "1", "-singlefile", sheet.path,
                              folder_->filePath(QString::fromLatin1(GetParam().name) + "-page1")});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << render.readAllStandardError().toStdString();
    const QImage page(folder_->filePath(QString::fromLatin1(GetParam().name) + "-page1.png"));
    ASSERT_FALSE(page.isNull());
    const HexMapLayout layout = LayOutHexMap(area, map, QFontMetricsF(SheetStyle::Standard().chart));
    for (const MapWorld& world : map.worlds) {
        const QPointF mark = layout.MarkCentre(world) * (kDpi / 72.0);
        const QColor seen = page.pixelColor(static_cast<int>(mark.x()), static_cast<int>(mark.y()));
        const QColor expected = map.ColourOf(world);
        EXPECT_NEAR(seen.red(), expected.red(), 8) << world.name.toStdString();
        EXPECT_NEAR(seen.green(), expected.green(), 8) << world.name.toStdString();
        EXPECT_NEAR(seen.blue(), expected.blue(), 8) << world.name.toStdString();
    }
    const QString beside = TextIn(sheet.path, 1, layout.panel).join(' ');
    if (GetParam().kind == SheetKind::Referee) {
        EXPECT_TRUE(beside.contains("Row 31: world 'Falk', column 'Hex': place '06O3'")) << beside.toStdString();
        EXPECT_TRUE(beside.contains("hex 0702 holds 2 worlds: 'Brannock' (row 36) and 'Glint' (row 40)"))
            << beside.toStdString();
    } else {
        EXPECT_TRUE(beside.contains("Not on the map: Falk")) << beside.toStdString();
        EXPECT_FALSE(beside.contains("Row")) << beside.toStdString();
    }
    const QString grid = TextIn(sheet.path, 1, layout.grid).join(' ');
    for (const char* hex : {"0101", "0810", "0405"}) EXPECT_TRUE(grid.contains(hex)) << hex;
}

// The handout holds no referee bookkeeping: no seed, dice, rows left out or
// row problems; the referee's sheet has them all.
TEST_P(SheetSubsectorTest, OnlyTheRefereeSeesTheBookkeeping) {
    const Rendered& sheet = Render();
    QString all;
    for (const QStringList& page : sheet.whole.pages) all += page.join('\n') + '\n';
    const bool referee = GetParam().kind == SheetKind::Referee;
    for (const char* word :
         {"Seed", "1105", "Dice drawn", "left out", "Left out", "Row 21", "Row 31", "rows without"}) {
        EXPECT_EQ(all.contains(QString::fromLatin1(word)), referee) << word;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Worlds 40\n")) != referee);
}

// The bar chart: on a log scale (the products span ten decades), its
// decades labelled; whole where it fits a page, else broken only between
// whole groups of bars.
TEST_P(SheetSubsectorTest, TheBarChartIsOnALogScaleAndBrokenOnlyBetweenGroups) {
    const Rendered& sheet = Render();
    ASSERT_TRUE(sheet.sheet.chart);
    EXPECT_TRUE(sheet.sheet.chart->LogScale());
    std::vector<Piece> parts;
    int page = 0;
    int chartPage = 0;
    for (const SheetPage& laid : sheet.layout.pages) {
        ++page;
        for (const Piece& piece : laid.pieces) {
            if (piece.kind != Piece::Kind::Chart) continue;
            parts.push_back(piece);
            chartPage = page;
        }
    }
    ASSERT_FALSE(parts.empty());
    std::size_t bars = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].index, bars);
        if (i + 1 < parts.size()) {
            EXPECT_EQ(parts[i].count % SheetMeasures::kChartGroup, 0U);
        }
        bars += parts[i].count;
    }
    EXPECT_EQ(bars, kWorlds);
    const QFontMetricsF metrics(SheetStyle::Standard().chart);
    const double whole = ProductFrameHeight(metrics) + static_cast<double>(bars) * ProductRowHeight(metrics);
    if (whole <= sheet.layout.contentBottom - sheet.layout.contentTop) {
        EXPECT_EQ(parts.size(), 1U) << "a chart that fits a page is kept whole";
    }
    const QString text = sheet.whole.pages[static_cast<std::size_t>(chartPage - 1)].join('\n');
    const QString decimal(QChar::fromLatin1(GetParam().separators.decimal));
    const QString thousands(QChar::fromLatin1(GetParam().separators.thousands.value_or(' ')));
    const QString decades = "0" + decimal + "001 0" + decimal + "01 0" + decimal + "1 1 10 100";
    EXPECT_TRUE(text.contains(decades)) << decades.toStdString() << " in\n" << text.toStdString();
    EXPECT_TRUE(text.contains("10" + thousands + "000 RU")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Subsector, SheetSubsectorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SubsectorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::testing

namespace kolvane::testing {
namespace {

Sheet SheetWith(const SheetSource& source, SheetOptions options) {
    return BuildSheet(source, options, NumberSeparators::English(), [](auto, auto) { return true; });
}

// The table's columns are chosen by name, in the order given, without
// regard to case; the dice are the referee's alone; a name the table does
// not have is said.
TEST(SheetColumnsTest, TheTableShowsTheColumnsNamedInTheirOrder) {
    const SheetSource source = SourceOfFile(kSubsector);
    SheetOptions options;
    options.columns = SheetColumnsNamed({"name", "HEX", "finalGrossWorldProduct", "dice", "Notes", "TradeBalanceLabel"},
                                        source.sourceColumns);
    const Sheet referee = SheetWith(source, options);
    EXPECT_EQ(referee.summary.header, (QStringList{"Name", "Hex", "Final GWP (RU)", "Dice", "Notes", "Trade balance"}));
    const SheetWorld& sable = *std::find_if(source.worlds.begin(), source.worlds.end(),
                                            [](const SheetWorld& world) { return world.input.name == "Sable"; });
    const QStringList& row = referee.summary.rows[static_cast<std::size_t>(&sable - source.worlds.data())];
    EXPECT_EQ(row[0], "Sable");
    EXPECT_EQ(row[1], "0303");
    EXPECT_EQ(row[2], Money(sable.outcome.record.FinalGrossWorldProduct, NumberSeparators::English()));
    EXPECT_EQ(row[3].split(", ").size(), static_cast<qsizetype>(sable.outcome.dice.size()));
    EXPECT_EQ(row[4], "amber zone");
    EXPECT_EQ(row[5], QString::fromStdString(sable.outcome.record.TradeBalanceLabel).trimmed());

    options.kind = SheetKind::Handout;
    EXPECT_EQ(SheetWith(source, options).summary.header,
              (QStringList{"Name", "Hex", "Final GWP (RU)", "Notes", "Trade balance"}));
    EXPECT_THROW(SheetColumnsNamed({"Name", "Gravity"}, source.sourceColumns), InputError);
    // A file of lines has no header: its worlds' members go by their keys.
    EXPECT_EQ(SheetColumnsNamed({"tradeCodes", "profile"}, {}),
              (std::vector<SheetColumn>{{SheetColumn::Kind::Member, 2}, {SheetColumn::Kind::Member, 1}}));
}

// The map is on where the table has a place column, unless turned off; a
// place column named but not there, or a map asked of a table without one,
// is said; the figure is the caller's choice.
TEST(SheetMapOptionsTest, TheMapFollowsItsOptions) {
    const SheetSource source = SourceOfFile(kSubsector);
    EXPECT_TRUE(SheetWith(source, {}).map);
    EXPECT_FALSE(SheetWith(source, {.map = false}).map);
    EXPECT_THROW(SheetWith(source, {.placeColumn = "Cell"}), InputError);
    SheetSource withoutPlaces = source;
    withoutPlaces.sourceColumns[0] = QStringLiteral("Sector code");
    EXPECT_FALSE(SheetWith(withoutPlaces, {}).map);
    EXPECT_THROW(SheetWith(withoutPlaces, {.map = true}), InputError);
    EXPECT_TRUE(SheetWith(withoutPlaces, {.placeColumn = "sector CODE"}).map);
    const std::size_t balance = SheetColumnsNamed({"tradeBalanceLabel"}, {}).front().index;
    const Sheet byBalance = SheetWith(source, {.mapField = balance});
    ASSERT_TRUE(byBalance.map);
    EXPECT_EQ(byBalance.map->scale.kind, MapScale::Kind::Categories);
    // Two columns that could both hold the places: no map, and the referee is told why.
    SheetSource twoPlaces = source;
    twoPlaces.sourceColumns[5] = QStringLiteral("Location");
    const Sheet ambiguous = SheetWith(twoPlaces, {});
    EXPECT_FALSE(ambiguous.map);
    const auto said = std::find_if(ambiguous.heading.facts.begin(), ambiguous.heading.facts.end(),
                                   [](const auto& fact) { return fact.first == QStringLiteral("Map"); });
    ASSERT_NE(said, ambiguous.heading.facts.end());
    EXPECT_TRUE(said->second.contains(QStringLiteral("two place columns, 'Hex' and 'Location'")))
        << said->second.toStdString();
}

}  // namespace
}  // namespace kolvane::testing
