#include "exact/OutcomeCount.h"
#include "report/FormatReport.h"
#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kolvane::testing {
namespace {

// 70 worlds: the table runs over two pages and the blocks over many more.
constexpr int kWorlds = 70;
constexpr double kMarginPoints = 15 * 72 / 25.4;

struct SheetCase {
    const char* name;
    SheetKind kind;
    QPageSize::PageSizeId paper;
    bool histograms;
    bool chart;
    bool explanations;
    NumberSeparators separators;
};

void PrintTo(const SheetCase& sheetCase, std::ostream* out) {
    *out << sheetCase.name;
}

const SheetCase kCases[] = {
    {"RefereeA4", SheetKind::Referee, QPageSize::A4, false, false, false, NumberSeparators::English()},
    {"RefereeLetterWithPictures", SheetKind::Referee, QPageSize::Letter, true, true, false,
     NumberSeparators::English()},
    {"RefereeA4Explained", SheetKind::Referee, QPageSize::A4, false, false, true, NumberSeparators{',', '.'}},
    {"HandoutA4WithPictures", SheetKind::Handout, QPageSize::A4, true, true, false, NumberSeparators{',', ' '}},
    {"HandoutLetter", SheetKind::Handout, QPageSize::Letter, false, false, false, NumberSeparators::English()},
};

// One table, and each case's sheet of it rendered once and read back.
class SheetPdfTest : public ::testing::TestWithParam<SheetCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        ASSERT_TRUE(WriteAll(folder_->filePath("spinward.csv"), SampleTable(kWorlds)));
        source_ = new SheetSource(SourceOfFile(folder_->filePath("spinward.csv")));
        ASSERT_EQ(source_->worlds.size(), static_cast<std::size_t>(kWorlds));
    }
    static void TearDownTestSuite() {
        delete source_;
        delete folder_;
        for (auto& [name, sheet] : read_) delete sheet;
        read_.clear();
        for (auto& [name, sheet] : columns_) delete sheet;
        columns_.clear();
    }

    static SheetOptions OptionsOf(const SheetCase& c) {
        SheetOptions options;
        options.kind = c.kind;
        options.histograms = c.histograms;
        options.productChart = c.chart;
        options.explanations = c.explanations;
        return options;
    }

    // The case's sheet, read back from its PDF file.
    const ReadBack& Read() {
        const SheetCase& c = GetParam();
        if (read_.count(c.name) == 0) {
            const Sheet sheet = BuildSheet(*source_, OptionsOf(c), c.separators, [](auto, auto) { return true; });
            const SheetPdf pdf = RenderSheetPdf(sheet, SheetPageLayout(c.paper), [](auto, auto) { return true; });
            const QString path = folder_->filePath(QString::fromLatin1(c.name) + ".pdf");
            EXPECT_TRUE(WriteAll(path, pdf.bytes));
            auto* read = new ReadBack(ReadBack::Of(path));
            EXPECT_TRUE(read->error.isEmpty()) << read->error.toStdString();
            EXPECT_EQ(read->PageCount(), pdf.pages);
            read_[c.name] = read;
        }
        return *read_[c.name];
    }

    // The same sheet read a half page at a time, for the world blocks that stand side by side.
    const ReadBack& ReadColumns() {
        const SheetCase& c = GetParam();
        Read();
        if (columns_.count(c.name) == 0) {
            auto* read = new ReadBack(ReadBack::OfColumns(folder_->filePath(QString::fromLatin1(c.name) + ".pdf")));
            EXPECT_TRUE(read->error.isEmpty()) << read->error.toStdString();
            columns_[c.name] = read;
        }
        return *columns_[c.name];
    }

    static QString Title(const SheetWorld& world) { return QString::fromStdString(world.input.Title()); }
    static QString Name(const SheetWorld& world) { return ShortName(world.input); }
    static QString Profile(const SheetWorld& world) {
        return QString::fromStdString(ProfileText(world.input.world.profile));
    }

    static QTemporaryDir* folder_;
    static SheetSource* source_;
    static std::map<std::string, ReadBack*> read_;
    static std::map<std::string, ReadBack*> columns_;
};

QTemporaryDir* SheetPdfTest::folder_ = nullptr;
SheetSource* SheetPdfTest::source_ = nullptr;
std::map<std::string, ReadBack*> SheetPdfTest::read_;
std::map<std::string, ReadBack*> SheetPdfTest::columns_;

// Every page: the paper asked for, the running head, "page N of M", and
// nothing drawn in the margins of the page layout.
TEST_P(SheetPdfTest, EveryPageIsHeadedNumberedAndWithinItsMargins) {
    const ReadBack& sheet = Read();
    ASSERT_GE(sheet.PageCount(), 3);
    const QSizeF paper = QPageSize(GetParam().paper).size(QPageSize::Point);
    const QString kind = GetParam().kind == SheetKind::Referee ? QStringLiteral("Referee's sheet, seed 1105")
                                                               : QStringLiteral("Players' handout");
    for (int page = 1; page <= sheet.PageCount(); ++page) {
        const QStringList& lines = sheet.pages[static_cast<std::size_t>(page - 1)];
        ASSERT_FALSE(lines.isEmpty()) << "page " << page;
        EXPECT_EQ(lines.front(), QStringLiteral("spinward.csv — Kolvane economy sheet ") + kind) << "page " << page;
        EXPECT_TRUE(lines.back().contains(QStringLiteral("page %1 of %2").arg(page).arg(sheet.PageCount())))
            << "page " << page << ": " << lines.back().toStdString();
        EXPECT_NEAR(sheet.sizes[page - 1].width, paper.width(), 1);
        EXPECT_NEAR(sheet.sizes[page - 1].height, paper.height(), 1);
    }
    for (const PdfWord& word : sheet.words) {
        EXPECT_GE(word.xMin, kMarginPoints - 1) << word.text.toStdString() << " on page " << word.page;
        EXPECT_LE(word.xMax, paper.width() - kMarginPoints + 1) << word.text.toStdString() << " on page " << word.page;
        EXPECT_GE(word.yMin, kMarginPoints - 1) << word.text.toStdString() << " on page " << word.page;
        EXPECT_LE(word.yMax, paper.height() - kMarginPoints + 1) << word.text.toStdString() << " on page " << word.page;
    }
}

// The table: one row per world in the table's order with the table's own
// columns (its hex, name, profile, codes and starport), then its final gross
// world product and budget in the sheet's number form, and the table's
// header on every page that holds a row of it.
TEST_P(SheetPdfTest, TheTableListsEveryWorldInOrderUnderItsHeaderOnEveryPage) {
    const ReadBack& sheet = Read();
    const auto isHeader = [](const QString& line) {
        return line.startsWith(QStringLiteral("Hex Name Profile Codes Starport")) &&
               line.contains(QStringLiteral("Final GWP (RU)")) && line.endsWith(QStringLiteral("Budget (RU)"));
    };
    LinePlace after{1, 0};
    std::set<int> pagesWithRows;
    for (const SheetWorld& world : source_->worlds) {
        const auto& cells = world.input.cells;
        QString start = QString::fromStdString(cells[0]) + QLatin1Char(' ');
        if (!cells[1].empty()) start += QString::fromStdString(cells[1]) + QLatin1Char(' ');
        start += Profile(world) + QLatin1Char(' ');
        const auto row = FindLine(sheet, after, [&](const QString& line) { return line.startsWith(start); });
        ASSERT_TRUE(row) << Name(world).toStdString() << " has no row after page " << after.page << ":\n"
                         << sheet.pages[static_cast<std::size_t>(after.page - 1)].join(QLatin1Char('\n')).toStdString();
        const QString line = sheet.pages[static_cast<std::size_t>(row->page - 1)][row->line];
        const EconomyRecord& record = world.outcome.record;
        EXPECT_TRUE(line.endsWith(Money(record.FinalGrossWorldProduct, GetParam().separators) + QLatin1Char(' ') +
                                  Money(record.GovernmentBudget, GetParam().separators)))
            << line.toStdString();
        pagesWithRows.insert(row->page);
        after = {row->page, row->line + 1};
    }
    EXPECT_GE(pagesWithRows.size(), 2U) << "the table should run over more than one page";
    for (const int page : pagesWithRows) {
        const QStringList& lines = sheet.pages[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isHeader), 1) << "page " << page;
    }
    // The row without a world is not in the table; the referee is told of it.
    const auto efate = FindLine(sheet, {1, 0}, [](const QString& line) { return line.contains("Efate"); });
    const auto leftOut = FindLine(sheet, {1, 0}, [](const QString& line) {
        return line.startsWith(QStringLiteral("Left out Row 7: world 'Efate'"));
    });
    EXPECT_EQ(leftOut.has_value(), GetParam().kind == SheetKind::Referee);
    EXPECT_EQ(efate.has_value(), GetParam().kind == SheetKind::Referee);
}

// On the referee's sheet, each world's block: its title, then every line
// of its report down to its last figure as the guided-input window shows
// it, on one page, in the table's order; the report's closing credit lines
// once, at the end of the sheet. The handout's table says it all: no report.
TEST_P(SheetPdfTest, EachWorldsReportIsWholeOnOnePageInOrder) {
    const ReadBack& sheet = ReadColumns();
    QString all;
    for (const QStringList& page : sheet.pages) all += page.join('\n') + '\n';
    if (GetParam().kind == SheetKind::Handout) {
        EXPECT_FALSE(all.contains(QStringLiteral("ECONOMIC EXTENSIONS")));
        EXPECT_FALSE(all.contains(QStringLiteral("Civilian Expenses")));
    }
    LinePlace after{1, 0};
    for (const SheetWorld& world : source_->worlds) {
        if (GetParam().kind == SheetKind::Handout) break;
        const auto title = FindLine(sheet, after, [&](const QString& line) { return line == Title(world); });
        ASSERT_TRUE(title) << Title(world).toStdString() << " has no block after page " << after.page;
        LinePlace line{title->page, title->line + 1};
        QStringList report = NonBlankSimplified(
            QString::fromStdString(FormatReport(world.outcome.record, GetParam().separators, "\n")).split('\n'));
        const qsizetype figures = report.indexOf(QStringLiteral("Created using 'Orbilon Kolvane (V1)'"));
        ASSERT_GT(figures, 0);
        for (const QString& expected : report.mid(0, figures)) {
            // A histogram beside the report adds its labels to the right of a line.
            const auto found = FindLine(sheet, line, [&](const QString& text) { return text.startsWith(expected); });
            ASSERT_TRUE(found) << Title(world).toStdString() << ": no line " << expected.toStdString();
            EXPECT_EQ(found->page, title->page)
                << Title(world).toStdString() << " is cut across a page break at " << expected.toStdString();
            line = {found->page, found->line + 1};
        }
        after = line;
    }
    // The credits run across the whole width: read as the page's lines.
    const ReadBack& whole = Read();
    QString wholeText;
    for (const QStringList& page : whole.pages) wholeText += page.join('\n') + '\n';
    const QStringList credits = NonBlankSimplified(
        QString::fromStdString(FormatReport(EconomyRecord{}, GetParam().separators, "\n")).split('\n'));
    for (const QString& credit : credits.mid(credits.indexOf(QStringLiteral("Created using 'Orbilon Kolvane (V1)'")))) {
        EXPECT_EQ(wholeText.count(credit), 1) << credit.toStdString();
        EXPECT_TRUE(whole.pages.back().join('\n').contains(credit)) << credit.toStdString();
    }
}

// The referee's sheet gives the seed and each world's dice; the players'
// handout neither dice, nor seed, nor explanation.
TEST_P(SheetPdfTest, OnlyTheRefereesSheetHoldsTheDice) {
    const ReadBack& sheet = ReadColumns();
    QString all;
    for (const QStringList& page : sheet.pages) all += page.join('\n') + '\n';
    if (GetParam().kind == SheetKind::Handout) {
        EXPECT_FALSE(all.contains(QStringLiteral("Dice")));
        EXPECT_FALSE(all.contains(QStringLiteral("dice")));
        EXPECT_FALSE(all.contains(QStringLiteral("Seed")));
        EXPECT_FALSE(all.contains(QStringLiteral("1105")));
        EXPECT_FALSE(all.contains(QStringLiteral("how each figure was made")));
        EXPECT_FALSE(all.contains(QStringLiteral("left out")));
        EXPECT_FALSE(all.contains(QStringLiteral("Row ")));
        return;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("\nSeed 1105\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("(1 row without a world left out)")));
    for (const SheetWorld& world : source_->worlds) {
        const QString dice = QStringLiteral("Dice drawn: Resources %1 (").arg(world.outcome.dice[0]);
        // The block's title: a world without a name goes by its profile, as its bar in the chart does.
        const auto isBlockTitle = [&](const LinePlace& at) {
            const QStringList& page = sheet.pages[static_cast<std::size_t>(at.page - 1)];
            return page.value(at.line + 2).startsWith(QStringLiteral("Dice drawn: "));
        };
        auto title = FindLine(sheet, {1, 0}, [&](const QString& line) { return line == Title(world); });
        while (title && !isBlockTitle(*title)) {
            title = FindLine(sheet, {title->page, title->line + 1},
                             [&](const QString& line) { return line == Title(world); });
        }
        ASSERT_TRUE(title) << Title(world).toStdString();
        const QStringList& page = sheet.pages[static_cast<std::size_t>(title->page - 1)];
        EXPECT_TRUE(page[title->line + 2].startsWith(dice))
            << Title(world).toStdString() << ": " << page[title->line + 2].toStdString();
    }
}

// The chosen pictures are there: the bar chart with every world in the
// table's order and its value, and one histogram per world.
TEST_P(SheetPdfTest, TheChosenPicturesAreThere) {
    const ReadBack& sheet = Read();
    const auto title = FindLine(sheet, {1, 0}, [](const QString& line) {
        return line == QStringLiteral("Final gross world product of every world, in the table's order");
    });
    EXPECT_EQ(title.has_value(), GetParam().chart);
    if (title) {
        LinePlace after = *title;
        for (const SheetWorld& world : source_->worlds) {
            const QString value = Money(world.outcome.record.FinalGrossWorldProduct, GetParam().separators);
            const auto bar = FindLine(sheet, after, [&](const QString& line) {
                return line.startsWith(Name(world) + ' ') && line.endsWith(' ' + value);
            });
            ASSERT_TRUE(bar) << Name(world).toStdString() << " has no bar";
            after = {bar->page, bar->line + 1};
        }
    }
    // Each world's histogram is counted over every outcome of its dice and
    // says so with their number; none says "runs". Blocks stand side by
    // side, so the captions are compared as a whole, not line by line.
    static const QRegularExpression caption(
        QStringLiteral("Final gross world product, exact over all ([0-9][0-9,. ]*) outcomes"));
    std::vector<QString> counts;
    for (const QStringList& page : sheet.pages) {
        for (const QString& line : page) {
            for (auto match = caption.globalMatch(line); match.hasNext();) counts.push_back(match.next().captured(1));
            EXPECT_FALSE(line.contains(QStringLiteral("runs"))) << line.toStdString();
        }
    }
    std::vector<QString> expected;
    if (GetParam().histograms) {
        for (const SheetWorld& world : source_->worlds) {
            expected.push_back(
                QString::fromStdString(FormatCount(OutcomeCount(world.input.world), GetParam().separators)));
        }
    }
    std::sort(counts.begin(), counts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counts, expected);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetPdfTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::testing
