/*
 * Tests how a sheet's text is wrapped and grouped, how its pieces are laid out on pages, and how
 * it is painted to PDF. Each test writes a sample table into its own temporary folder, reads it
 * back as a SheetSource and builds a Sheet from it with BuildSheet. Layout tests check
 * LayOutSheet's pieces directly. The PDF tests render with RenderSheetPdf and then read the file
 * back as lines of text through ReadBack, or as pixels rasterised by pdftoppm.
 */
#include "sheet/SheetLayout.h"
#include "sheet/SheetPainter.h"
#include "sheet/SheetPdf.h"
#include "sheet/SheetText.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kolvane::testing {
namespace {

// Returns true on every call, so rendering never stops; the cancelling test passes its own
// callback instead.
const Progress kNoProgress = [](std::uint64_t, std::uint64_t) { return true; };

// Every call writes to the same spinward.csv, so a second call in one folder overwrites the first
// table. A failed write is reported but does not stop the test.
SheetSource SourceOf(int worlds, QTemporaryDir& folder) {
    const QString path = folder.filePath("spinward.csv");
    EXPECT_TRUE(WriteAll(path, SampleTable(worlds)));
    return SourceOfFile(path);
}

// `everything` turns explanations, histograms and the product chart on or off together; all other
// options keep their defaults.
Sheet SheetOf(const SheetSource& source, SheetKind kind, bool everything) {
    SheetOptions options;
    options.kind = kind;
    options.explanations = everything;
    options.histograms = everything;
    options.productChart = everything;
    return BuildSheet(source, options, NumberSeparators::English(), kNoProgress);
}

TEST(WrapMonospaceTest, CutsAtBlanksAndIndentsWhatFollows) {
    const struct {
        QString line;
        int columns;
        QStringList expected;
    } cases[] = {
        {"short", 20, {"short"}},
        {"one two three four", 9, {"one two", "  three", "  four"}},
        {"  step with words", 10, {"  step", "    with", "    words"}},
        {"abcdefghijklmnop", 8, {"abcdefgh", "  ijklmn", "  op"}},
        {"", 10, {""}},
    };
    // Worked cases: "one two three four" at 9 columns keeps "one two" (7) and puts "three" on a
    // new line indented by two. A word wider than the line is cut: "abcdefgh", then 6 letters
    // after the two-blank indent. A line's own leading blanks carry over, plus two more for the
    // lines after it.
    for (const auto& c : cases) {
        EXPECT_EQ(WrapMonospace(c.line, c.columns), c.expected) << c.line.toStdString();
        // Besides the exact lines, no wrapped part may run past the column count.
        for (const QString& part : WrapMonospace(c.line, c.columns)) EXPECT_LE(part.size(), c.columns);
    }
}

// A figure's line keeps its steps, and a section's title the figure under it.
TEST(ExplanationGroupsTest, KeepAFigureWithItsStepsAndATitleWithItsFigure) {
    // Expected grouping: the title and blank join Resources and its steps (0–4); Labor, its step
    // and the trailing blank make 5–7; the second title, blank, figure and step make 8–11.
    const QStringList lines = {"ECONOMIC EXTENSIONS",
                               "",
                               "Resources: 2",
                               "  die 0",
                               "  total 2",
                               "Labor: 6",
                               "  population 7 - 1 = 6",
                               "",
                               "ECONOMIC DETAILS",
                               "",
                               "Planetary Demand: 15 RA",
                               "  demand 15"};
    const std::vector<LineGroup> groups = ExplanationGroups(lines);
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(groups[0].count, 5);  // the title, a blank, Resources and its steps
    EXPECT_EQ(groups[1].first, 5);
    EXPECT_EQ(groups[1].count, 3);  // Labor, its step and the blank after it
    EXPECT_EQ(groups[2].first, 8);
    EXPECT_EQ(groups[2].count, 4);
}

// On any paper, every piece lies between the running head and foot and
// within the width, none overlaps the one above it in its column, the
// table's rows come in order under a header on each page, and every world's
// block comes once, in order.
TEST(SheetLayoutTest, PiecesFillPagesInOrderWithoutOverlapping) {
    QTemporaryDir folder;
    const SheetSource source = SourceOf(60, folder);
    const Sheet sheet = SheetOf(source, SheetKind::Referee, true);
    const SheetStyle style = SheetStyle::Standard();
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::A5, QPageSize::Legal}) {
        // The paint rect in points is the area LayOutSheet must fill, so every bound below is in
        // points.
        const QSizeF area = SheetPageLayout(paper).paintRect(QPageLayout::Point).size();
        const SheetLayout layout = LayOutSheet(sheet, style, area);
        // A table too wide for the paper comes in parts, one after the other, each row in each.
        std::size_t part = 0;
        // Row and block counters run across all pages; rows restart at 0 in each new table part.
        std::size_t nextRow = 0;
        std::size_t nextBlock = 0;
        for (std::size_t page = 0; page < layout.pages.size(); ++page) {
            // Declared per page, so a header seen on an earlier page does not count for rows on
            // this one.
            std::optional<std::size_t> headerPart;  // the part whose header this page has shown
            for (const Piece& piece : layout.pages[page].pieces) {
                // The 1e-9 slack lets floating-point sums of tops and heights land exactly on a
                // bound.
                EXPECT_GE(piece.top, layout.contentTop - 1e-9) << "page " << page + 1;
                EXPECT_LE(piece.top + piece.height, layout.contentBottom + 1e-9) << "page " << page + 1;
                EXPECT_GE(piece.left, -1e-9);
                EXPECT_LE(piece.left + piece.width, area.width() + 1e-9);
                // Each piece is compared only with those listed before it, so each pair is checked
                // once. Where their horizontal spans overlap, the later piece must start at or
                // below the earlier one's bottom.
                for (const Piece& other : layout.pages[page].pieces) {
                    if (&other == &piece) break;
                    const bool sideBySide =
                        other.left + other.width <= piece.left + 1e-9 || piece.left + piece.width <= other.left + 1e-9;
                    if (!sideBySide) {
                        EXPECT_GE(piece.top, other.top + other.height - 1e-9) << "page " << page + 1;
                    }
                }
                if (piece.kind == Piece::Kind::TableHeader) headerPart = piece.part;
                if (piece.kind == Piece::Kind::TableRow) {
                    // A change of part is allowed only after the previous part has shown every
                    // row, and only to the next part number.
                    if (piece.part != part) {
                        EXPECT_EQ(nextRow, sheet.summary.rows.size()) << "a part left before its last row";
                        EXPECT_EQ(piece.part, part + 1);
                        part = piece.part;
                        nextRow = 0;
                    }
                    EXPECT_EQ(headerPart, piece.part) << "a row without its header on page " << page + 1;
                    EXPECT_EQ(piece.index, nextRow++);
                }
                if (piece.kind == Piece::Kind::WorldBlock) {
                    EXPECT_EQ(piece.index, nextBlock++);
                }
            }
        }
        EXPECT_EQ(nextRow, sheet.summary.rows.size());
        // `part` holds the index of the last part seen, so the count of parts is one more.
        EXPECT_EQ(part + 1, layout.tableParts.size());
        EXPECT_EQ(nextBlock, sheet.worlds.size());
    }
}

// Paper too small for a world's block is said, not cut.
TEST(SheetLayoutTest, APageTooSmallForABlockIsRefused) {
    QTemporaryDir folder;
    const Sheet sheet = SheetOf(SourceOf(3, folder), SheetKind::Referee, false);
    // 200 by 250 points is too small for even one world's block, so layout must throw rather than
    // cut the block.
    EXPECT_THROW(LayOutSheet(sheet, SheetStyle::Standard(), QSizeF(200, 250)), SheetDoesNotFit);
}

TEST(SheetLayoutTest, StoppingThePaintingThrowsCancelled) {
    QTemporaryDir folder;
    const Sheet sheet = SheetOf(SourceOf(20, folder), SheetKind::Handout, false);
    int pagesPainted = 0;
    EXPECT_THROW(RenderSheetPdf(sheet, SheetPageLayout(QPageSize::A4),
                                [&](std::uint64_t done, std::uint64_t) {
                                    // The callback receives the count of pages done; returning
                                    // false once two are done stops painting, so the last count
                                    // seen is 2.
                                    pagesPainted = static_cast<int>(done);
                                    return done < 2;
                                }),
                 Cancelled);
    EXPECT_EQ(pagesPainted, 2);
}

// The explanation runs over pages a figure at a time: a figure's steps never
// part, and a page that goes on with a world's explanation says whose.
TEST(SheetExplanationTest, EachFiguresStepsStayOnOnePage) {
    QTemporaryDir folder;
    const SheetSource source = SourceOf(12, folder);
    const Sheet sheet = SheetOf(source, SheetKind::Referee, true);
    const SheetPdf pdf = RenderSheetPdf(sheet, SheetPageLayout(QPageSize::A4), kNoProgress);
    ASSERT_TRUE(WriteAll(folder.filePath("explained.pdf"), pdf.bytes));
    const ReadBack read = ReadBack::Of(folder.filePath("explained.pdf"));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    int continued = 0;
    // Every search starts from `at` and moves it forward, so captions and steps must appear in the
    // PDF in the sheet's order.
    LinePlace at{1, 0};
    for (const WorldBlock& block : sheet.worlds) {
        const QString caption = block.title + QStringLiteral(": how each figure was made");
        const auto first = FindLine(read, at, [&](const QString& line) { return line == caption; });
        ASSERT_TRUE(first) << caption.toStdString();
        at = *first;
        int page = first->page;
        for (const LineGroup& group : ExplanationGroups(block.explanation)) {
            std::optional<int> groupPage;
            for (qsizetype i = group.first; i < group.first + group.count; ++i) {
                const QString expected = block.explanation[i].simplified();
                if (expected.isEmpty()) continue;
                // A long step is wrapped: its first printed line starts it.
                const auto found = FindLine(read, at, [&](const QString& line) {
                    // Blanks are collapsed on both sides. A printed line must be a prefix of the
                    // step and at least 12 characters long, or the whole step if it is shorter, so
                    // a short fragment cannot match a wrong step.
                    return expected.startsWith(line) && line.size() >= std::min<qsizetype>(expected.size(), 12);
                });
                ASSERT_TRUE(found) << block.title.toStdString() << ": " << expected.toStdString();
                if (!groupPage) groupPage = found->page;
                EXPECT_EQ(found->page, *groupPage)
                    << block.title.toStdString() << ": a figure's steps part at " << expected.toStdString();
                at = {found->page, found->line + 1};
            }
            // `page` is where the previous group started; a group that starts on a later page must
            // carry the continued caption.
            if (groupPage && *groupPage != page) {
                // Under the running head, the caption that says whose explanation goes on.
                EXPECT_EQ(read.pages[static_cast<std::size_t>(*groupPage - 1)].value(1), caption + " (continued)");
                ++continued;
                page = *groupPage;
            }
        }
    }
    // Without a page break the loop above checks nothing about continuation, so the test demands
    // at least one.
    EXPECT_GT(continued, 0) << "no explanation ran over a page break; the test shows nothing";
}

// The whole page as printed, not only its text: no ink outside the page
// layout's printable area, on uneven margins, and ink inside it.
TEST(SheetPagesTest, NothingIsDrawnInTheMarginsOfThePageLayout) {
    QTemporaryDir folder;
    const Sheet sheet = SheetOf(SourceOf(6, folder), SheetKind::Referee, true);
    // The margins are deliberately uneven, so a swapped left/right or top/bottom would put ink
    // outside the printable rect.
    const QMarginsF margins(30, 20, 10, 25);  // millimetres: left, top, right, bottom
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    const SheetPdf pdf = RenderSheetPdf(sheet, layout, kNoProgress);
    ASSERT_TRUE(WriteAll(folder.filePath("margins.pdf"), pdf.bytes));
    constexpr int kDpi = 50;
    QProcess render;
    render.start("pdftoppm", {"-png", "-gray", "-r", QString::number(kDpi), folder.filePath("margins.pdf"),
                              folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << render.readAllStandardError().toStdString();
    // The printable rect is taken in pixels at the same DPI pdftoppm used, so it can be compared
    // directly with image coordinates.
    const QRectF printable = layout.paintRectPixels(kDpi);
    for (int page = 1; page <= pdf.pages; ++page) {
        const QString name = folder.filePath(
            QStringLiteral("page-%1.png").arg(page, QString::number(pdf.pages).size(), 10, QLatin1Char('0')));
        const QImage image(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels lighter than 160 count as paper; only darker ones count as ink.
                if (qGray(image.pixel(x, y)) > 160) continue;
                // Each pixel's centre is tested against the rect widened by one pixel, which
                // allows for antialiased edges.
                const bool within = printable.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
                EXPECT_TRUE(within) << "ink at " << x << "," << y << " on page " << page;
                // Returning at the first stray pixel keeps one misplaced drawing from producing
                // thousands of failures.
                if (!within) return;
                ++inside;
            }
        }
        // Fewer than 100 ink pixels means the page is treated as blank.
        EXPECT_GT(inside, 100) << "page " << page << " is blank";
    }
}

}  // namespace
}  // namespace kolvane::testing
