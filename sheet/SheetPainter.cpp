/*
 * Paints a sheet that is laid out in full before its first page, so that every foot can give the
 * page count. PaintSheet has LayOutSheet place pieces in points over the device's printable area.
 * For each page it scales the painter from points to the device's resolution and hands the page to
 * one PagePainter. That painter draws the running head and foot, then each piece moved to its own
 * top left. Blocks, report spacing and monospace wrapping are measured by the same functions the
 * layout used, so what is painted lands where the layout measured it.
 */
#include "sheet/SheetPainter.h"

#include "charts/ChartPalette.h"
#include "charts/HexMapDrawing.h"
#include "sheet/HeadingBlock.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetText.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <optional>
#include <utility>

namespace kolvane {
namespace {

const QColor kRule(0x80, 0x80, 0x80);
const QColor kHeaderFill(0xe4, 0xe4, 0xe4);
const QColor kStripeFill(0xf4, 0xf4, 0xf4);
constexpr double kThinLine = 0.4;

class PagePainter {
public:
    PagePainter(QPainter& painter, const Sheet& sheet, const SheetStyle& style, const SheetLayout& layout)
        : painter_(painter), sheet_(sheet), style_(style), layout_(layout), width_(layout.area.width()) {}

    // Each piece is painted between save and restore, so its translation, font and pen never carry
    // over into the next piece.
    void Paint(std::size_t page) {
        PaintRunning(page);
        for (const Piece& piece : layout_.pages[page].pieces) {
            painter_.save();
            painter_.translate(piece.left, piece.top);
            PaintPiece(piece);
            painter_.restore();
        }
    }

private:
    void Rule(double y, double thickness = kThinLine) {
        painter_.setPen(QPen(kRule, thickness));
        painter_.drawLine(QPointF(0, y), QPointF(width_, y));
    }

    // Text too long for the area is elided in the middle, so both its start and its end stay on
    // the one line.
    void Text(const QFont& font, const QRectF& area, Qt::Alignment alignment, const QString& text) {
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(area, static_cast<int>(alignment.toInt()),
                          QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, area.width()));
    }

    // The head takes the first line, split in halves, with a rule 3 points below it; the foot
    // takes the last line, split in thirds, with a rule 3 points above it. With a 12-point line on
    // an area 700 high, the foot's text starts at 688 and its rule lies at 685.
    void PaintRunning(std::size_t page) {
        const double line = QFontMetricsF(style_.running).height();
        const double half = width_ / 2;
        Text(style_.running, QRectF(0, 0, half, line), Qt::AlignLeft | Qt::AlignVCenter, sheet_.runningHead);
        Text(style_.running, QRectF(half, 0, half, line), Qt::AlignRight | Qt::AlignVCenter, sheet_.runningKind);
        Rule(line + 3);
        const double foot = layout_.area.height() - line;
        Rule(foot - 3);
        const double third = width_ / 3;
        Text(style_.running, QRectF(0, foot, third, line), Qt::AlignLeft | Qt::AlignVCenter, sheet_.date);
        Text(style_.running, QRectF(third, foot, third, line), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("page %1 of %2").arg(page + 1).arg(layout_.pages.size()));
        Text(style_.running, QRectF(2 * third, foot, third, line), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Kolvane"));
    }

    void PaintPiece(const Piece& piece) {
        switch (piece.kind) {
            case Piece::Kind::Heading:
                SetHeading(sheet_.heading, style_, width_, &painter_);
                return;
            case Piece::Kind::Map:
                painter_.setFont(style_.chart);
                PaintHexMap(painter_, QRectF(0, 0, width_, piece.height), *sheet_.map, sheet_.mapTitle, PaperPalette());
                return;
            case Piece::Kind::Credits:
                PaintCredits();
                return;
            case Piece::Kind::TableHeader:
                painter_.fillRect(QRectF(0, 0, width_, piece.height), kHeaderFill);
                PaintRow(sheet_.summary.header, style_.bold, piece.height, layout_.tableParts[piece.part]);
                return;
            case Piece::Kind::TableRow:
                // Rows with an odd index are shaded: of rows 0, 1, 2 and 3, the second and fourth
                // are striped, whichever page or part they land on.
                if (piece.index % 2 == 1) painter_.fillRect(QRectF(0, 0, width_, piece.height), kStripeFill);
                PaintRow(sheet_.summary.rows[piece.index], style_.text, piece.height, layout_.tableParts[piece.part]);
                return;
            case Piece::Kind::Chart:
                PaintChart(piece);
                return;
            case Piece::Kind::WorldBlock:
                PaintBlock(Block(piece.index), piece.width);
                return;
            case Piece::Kind::ExplanationCaption:
                // Any nonzero count is taken as a continued caption.
                PaintCaption(Block(piece.index), piece.count > 0, piece.width);
                return;
            case Piece::Kind::ExplanationGroup:
                PaintLines(
                    Block(piece.index)
                        .explanation.mid(static_cast<qsizetype>(piece.first), static_cast<qsizetype>(piece.count)),
                    style_.explanation, 0, piece.width);
                return;
        }
    }

    // A world's block, made once for the pieces of it that follow one another.
    const WorldBlock& Block(std::size_t world) {
        // Rebuilt only when a piece names another world, so pieces of one world that follow each
        // other share one build; the returned reference lasts until a piece of a different world
        // replaces it.
        if (!block_ || block_->first != world) block_.emplace(world, sheet_.worlds[world]);
        return block_->second;
    }

    // Cells are picked by table column, not by place in the part: for a part showing columns 0, 4
    // and 5, the second cell painted is cells[4], set at left[1]. Each cell is inset by the
    // padding on both sides and by the row padding from the top.
    void PaintRow(const QStringList& cells, const QFont& font, double height, const TableColumns& columns) {
        const double padding = SheetMeasures::kCellPadding;
        painter_.setPen(Qt::black);
        for (std::size_t at = 0; at < columns.shown.size(); ++at) {
            const std::size_t column = columns.shown[at];
            const QRectF cell(columns.left[at] + padding, SheetMeasures::TableRowPadding(),
                              columns.width[at] - 2 * padding, height);
            DrawWrapped(painter_, cells[static_cast<qsizetype>(column)], font, cell, sheet_.summary.alignment[column]);
        }
        Rule(height);
    }

    void PaintChart(const Piece& piece) {
        painter_.setFont(style_.chart);
        // Index 0 means the piece begins with the first bar, so only that piece carries the full
        // title; later pieces of the chart say it continues.
        const QString title = piece.index == 0
                                  ? QStringLiteral("Final gross world product of every world, in the table's order")
                                  : QStringLiteral("Final gross world product of every world (continued)");
        PaintProductChart(painter_, QRectF(0, 0, width_, piece.height), *sheet_.chart,
                          BarSpan{.first = piece.index, .count = piece.count}, title, sheet_.separators,
                          PaperPalette());
    }

    void PaintBlock(const WorldBlock& block, double width) {
        // Measured again in the piece's width, so the parts fall where the layout's own measure
        // put them.
        const BlockGeometry geometry = MeasureBlock(block, style_, width);
        painter_.setPen(Qt::black);
        DrawWrapped(painter_, block.title, style_.blockTitle, QRectF(0, 0, width, 0));
        painter_.setPen(Qt::black);
        DrawWrapped(painter_, block.facts, style_.text, QRectF(0, geometry.factsTop, width, 0));
        if (!block.dice.isEmpty())
            DrawWrapped(painter_, block.dice, style_.text, QRectF(0, geometry.diceTop, width, 0));
        PaintReport(block.report, geometry.reportTop);
        if (block.histogram) PaintBlockHistogram(*block.histogram, geometry.histogram);
        painter_.setPen(QPen(kRule, kThinLine / 2));
        // The rule under the block sits halfway into the gap after it: with a height of 200 and a
        // gap of 10, at 195.
        const double rule = geometry.height - SheetMeasures::kBlockGap / 2;
        painter_.drawLine(QPointF(0, rule), QPointF(width, rule));
    }

    // The one place a world's histogram is drawn on a sheet.
    void PaintBlockHistogram(const WorldHistogram& histogram, const QRectF& area) {
        painter_.setFont(style_.chart);
        PaintHistogram(painter_, area, histogram,
                       QStringLiteral("Final gross world product, exact over all %1 outcomes")
                           .arg(QString::fromStdString(FormatCount(histogram.outcomes, sheet_.separators))),
                       sheet_.separators, PaperPalette());
    }

    void PaintCaption(const WorldBlock& block, bool continued, double width) {
        painter_.setPen(Qt::black);
        DrawWrapped(painter_, ExplanationCaption(block, continued), style_.bold, QRectF(0, 0, width, 0));
    }

    void PaintCredits() {
        painter_.setPen(Qt::black);
        double top = 0;
        for (const QString& line : sheet_.credits) {
            // Each line's wrapped height on the full width is measured before it is drawn, so that
            // the next line starts below it.
            const double height = WrappedHeight(line, style_.text, width_);
            DrawWrapped(painter_, line, style_.text, QRectF(0, top, width_, height));
            top += height;
        }
    }

    // A report's lines from a height down, spaced as the layout measured them.
    void PaintReport(const QStringList& lines, double top) {
        const QFontMetricsF metrics(style_.report);
        painter_.setFont(style_.report);
        painter_.setPen(Qt::black);
        double lineTop = top;
        for (const QString& line : lines) {
            // Blank lines draw nothing but still move the next line down by ReportLineAdvance's
            // shorter step; text is drawn on its baseline, one ascent below the line's top.
            if (!line.isEmpty()) painter_.drawText(QPointF(0, lineTop + metrics.ascent()), line);
            lineTop += ReportLineAdvance(line, metrics);
        }
    }

    // Monospace lines from a height down, each cut to the width as the layout cut it.
    void PaintLines(const QStringList& lines, const QFont& font, double top, double width) {
        const QFontMetricsF metrics(font);
        const int columns = MonospaceColumns(font, width);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        double baseline = top + metrics.ascent();
        for (const QString& line : lines) {
            // WrapMonospace cuts each line to the number of characters the width holds, and every
            // part, blank or not, moves the baseline down one line spacing.
            for (const QString& part : WrapMonospace(line, columns)) {
                if (!part.isEmpty()) painter_.drawText(QPointF(0, baseline), part);
                baseline += metrics.lineSpacing();
            }
        }
    }

    QPainter& painter_;
    const Sheet& sheet_;
    const SheetStyle& style_;
    const SheetLayout& layout_;
    double width_;
    std::optional<std::pair<std::size_t, WorldBlock>> block_;
};

}  // namespace

int PaintSheet(QPainter& painter, QPagedPaintDevice& device, const Sheet& sheet, const Progress& progress) {
    const SheetStyle style = SheetStyle::Standard();
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    // Laying out can throw SheetDoesNotFit, and does so before any page is painted.
    const SheetLayout layout = LayOutSheet(sheet, style, area.size());
    const std::size_t pages = layout.pages.size();
    // Points on the device's own resolution, whatever it is.
    const double xScale = device.logicalDpiX() / 72.0;
    const double yScale = device.logicalDpiY() / 72.0;
    // The sheet reads left to right; a name in a right-to-left script is set
    // right to left within it, and does not turn its line around.
    painter.setLayoutDirection(Qt::LeftToRight);
    PagePainter pagePainter(painter, sheet, style, layout);
    for (std::size_t page = 0; page < pages; ++page) {
        // The device is already on its first page, so a new page is asked for only before the
        // second and later ones.
        if (page > 0) device.newPage();
        painter.resetTransform();
        painter.scale(xScale, yScale);
        pagePainter.Paint(page);
        if (!progress(page + 1, pages)) throw Cancelled{};
    }
    return static_cast<int>(pages);
}

}  // namespace kolvane
