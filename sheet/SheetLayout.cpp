#include "sheet/SheetLayout.h"

#include "charts/HexMapDrawing.h"
#include "report/FormatReport.h"
#include "sheet/HeadingBlock.h"
#include "sheet/SheetText.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace kolvane {
namespace {

// The narrowest a histogram beside a report may be; a narrower page puts it
// under the report.
constexpr double kNarrowestHistogram = 120;
constexpr double kHistogramBelowHeight = 120;
// The report's lines a histogram stands beside: down to its last figure.
constexpr qsizetype kFigureLineCount = static_cast<qsizetype>(kFigureLines.back().line) + 1;

// Words of up to this many characters (profiles, hexes, numbers, codes)
// are never broken inside; a longer word (a name written without a space)
// breaks where its column needs, keeping at least this many characters a line.
constexpr qsizetype kWholeWord = 12;

// The narrowest a text's column may be without breaking a word that must stay whole.
double NarrowestWidth(const QFont& font, const QString& text) {
    static const QRegularExpression kBreaks(QStringLiteral("[ \u00ad]"));
    double widest = 0;
    for (const QString& word : text.split(kBreaks, Qt::SkipEmptyParts)) {
        widest = std::max(widest, NaturalWidth(word.size() > kWholeWord ? word.left(kWholeWord) : word, font));
    }
    return widest;
}

// Caps the widest of the columns whose text wraps at one width, as high as
// lets the table fit but never below a column's narrowest: a long note or
// name breaks between (or inside its long) words before a short code or a
// number does.
void CapWrapping(std::vector<double>& widths, const std::vector<double>& narrowest, const std::vector<int>& rank,
                 double width) {
    const auto capped = [&](std::size_t column, double cap) {
        return rank[column] < 3 ? std::max(narrowest[column], std::min(widths[column], cap)) : widths[column];
    };
    const auto totalWith = [&](double cap) {
        double total = 0;
        for (std::size_t column = 0; column < widths.size(); ++column) total += capped(column, cap);
        return total;
    };
    double low = 0;
    double high = *std::max_element(widths.begin(), widths.end());
    for (int step = 0; step < 40 && totalWith(0) <= width; ++step) {
        const double middle = (low + high) / 2;
        (totalWith(middle) > width ? high : low) = middle;
    }
    for (std::size_t column = 0; column < widths.size(); ++column) widths[column] = capped(column, low);
}

double Total(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// Narrows the columns from their natural widths towards their narrowest,
// round by round until the table fits the width: the columns of rank 1
// first, then those of rank 2 and 3. Should even that be too wide, the
// widest columns that wrap are narrowed to one width, down to their narrowest.
std::vector<double> NarrowedTo(std::vector<double> widths, const std::vector<double>& narrowest,
                               const std::vector<int>& rank, double width) {
    const auto excess = [&] { return Total(widths) - width; };
    for (const int round : {1, 2, 3}) {
        if (excess() <= 0) return widths;
        double slack = 0;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            if (rank[column] == round) slack += widths[column] - narrowest[column];
        }
        const double share = slack > 0 ? std::min(1.0, excess() / slack) : 0;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            if (rank[column] == round) widths[column] -= (widths[column] - narrowest[column]) * share;
        }
    }
    if (excess() > 0) CapWrapping(widths, narrowest, rank, width);
    return widths;
}

// The columns narrowed to the width, their headers' words kept whole where
// that fits. Where it does not, every column stands at its narrowest and
// the headers' words break, each column giving up the same share of what
// its header's words need beyond its cells' (`whole` beyond `cells`). Only
// a table too wide for its cells' words has every column give up a share,
// its text wrapping where it must.
std::vector<double> Narrowed(const std::vector<double>& natural, const std::vector<double>& whole,
                             const std::vector<double>& cells, const std::vector<int>& rank, double width) {
    std::vector<double> widths = NarrowedTo(natural, whole, rank, width);
    if (Total(widths) <= width) return widths;
    if (Total(cells) > width) {
        widths = cells;
        const double scale = width / Total(widths);
        for (double& columnWidth : widths) columnWidth *= scale;
        return widths;
    }
    const double kept = (width - Total(cells)) / (Total(whole) - Total(cells));
    for (std::size_t column = 0; column < widths.size(); ++column) {
        widths[column] = cells[column] + (whole[column] - cells[column]) * kept;
    }
    return widths;
}

// A column is legible down to its widest word, and a list or a name no
// narrower than this, whatever its widest word.
constexpr double kLegibleList = 60;

// The columns of each part of a table, the first column in every part: all
// in one where their legible widths fit the width together.
std::vector<std::vector<std::size_t>> SplitColumns(const std::vector<double>& legible, double width) {
    std::vector<std::vector<std::size_t>> parts(1);
    double used = 0;
    for (std::size_t column = 0; column < legible.size(); ++column) {
        if (parts.back().size() > 1 && used + legible[column] > width) {
            parts.push_back({0});
            used = legible[0];
        }
        parts.back().push_back(column);
        used += legible[column];
    }
    return parts;
}

std::vector<TableColumns> FitColumns(const SummaryTable& table, const SheetStyle& style, double width) {
    const std::size_t count = static_cast<std::size_t>(table.header.size());
    // The padding on both sides, and a hair more so that rounding never
    // wraps a text measured to fit.
    const double padding = 2 * SheetMeasures::kCellPadding + 0.5;
    std::vector<double> natural(count);
    std::vector<double> headers(count);  // a header's words whole
    std::vector<double> cells(count);    // the cells' words that must stay whole
    for (std::size_t column = 0; column < count; ++column) {
        const QString& header = table.header[static_cast<qsizetype>(column)];
        natural[column] = NaturalWidth(header, style.bold);
        headers[column] = NarrowestWidth(style.bold, header);
    }
    for (const QStringList& row : table.rows) {
        for (std::size_t column = 0; column < count; ++column) {
            const QString& cell = row[static_cast<qsizetype>(column)];
            const double cellWidth = NaturalWidth(cell, style.text);
            natural[column] = std::max(natural[column], cellWidth);
            // A name or list wraps between its words (and inside a long one); a number never does.
            cells[column] = std::max(cells[column], table.Wraps(column) ? NarrowestWidth(style.text, cell) : cellWidth);
        }
    }
    std::vector<double> whole(count);
    std::vector<double> legible(count);
    for (std::size_t column = 0; column < count; ++column) {
        natural[column] += padding;
        whole[column] = std::min(std::max(headers[column], cells[column]) + padding, natural[column]);
        cells[column] = std::min(cells[column] + padding, natural[column]);
        legible[column] =
            table.Wraps(column) ? std::max(whole[column], std::min(natural[column], kLegibleList)) : whole[column];
    }
    std::vector<TableColumns> parts;
    for (const std::vector<std::size_t>& shown : SplitColumns(legible, width)) {
        std::vector<double> partNatural;
        std::vector<double> partWhole;
        std::vector<double> partCells;
        // The lists give up width first, the world's name (the first
        // column) next, and a number's header last, by wrapping between its
        // words; where that is not enough, a header's words break inside.
        std::vector<int> rank;
        for (const std::size_t column : shown) {
            partNatural.push_back(natural[column]);
            partWhole.push_back(whole[column]);
            partCells.push_back(cells[column]);
            rank.push_back(table.Wraps(column) ? (column == 0 ? 2 : 1) : 3);
        }
        std::vector<double> widths = Narrowed(partNatural, partWhole, partCells, rank, width);
        // Room to spare goes to the world's name.
        const double used = Total(widths);
        if (used < width && !widths.empty()) widths[0] += width - used;
        TableColumns columns;
        columns.shown = shown;
        columns.width = widths;
        double left = 0;
        for (const double columnWidth : widths) {
            columns.left.push_back(left);
            left += columnWidth;
        }
        parts.push_back(std::move(columns));
    }
    return parts;
}

double RowHeight(const QStringList& cells, const QFont& font, const TableColumns& columns) {
    double height = 0;
    for (std::size_t at = 0; at < columns.shown.size(); ++at) {
        const double room = columns.width[at] - 2 * SheetMeasures::kCellPadding;
        height = std::max(height, WrappedHeight(cells[static_cast<qsizetype>(columns.shown[at])], font, room));
    }
    return height + 2 * SheetMeasures::TableRowPadding();
}

double MonospaceHeight(const QStringList& lines, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    const int columns = MonospaceColumns(font, width);
    qsizetype count = 0;
    for (const QString& line : lines) count += WrapMonospace(line, columns).size();
    return static_cast<double>(count) * metrics.lineSpacing();
}

// Places pieces down the pages, each whole: across the whole width, or
// down columns side by side, the next column once one is full and the next
// page once the last is.
class Paginator {
public:
    Paginator(double top, double bottom, double width)
        : top_(top), bottom_(bottom), width_(width), y_(top), columnTop_(top), lowest_(top) {
        pages_.emplace_back();
    }

    double Room() const { return bottom_ - y_; }
    double FullRoom() const { return bottom_ - top_; }
    // At the top of a column, where no gap goes; the columns may start part way down a page.
    bool AtColumnTop() const { return y_ == columnTop_; }
    // To the next column, or the next page; nothing at the top of a page, where there is no more room to have.
    void Break() {
        if (y_ == top_) return;
        if (column_ + 1 < columns_) {
            ++column_;
            y_ = columnTop_;
            return;
        }
        pages_.emplace_back();
        column_ = 0;
        y_ = columnTop_ = lowest_ = top_;
    }
    // Breaks until a piece of the height fits (or the page is fresh).
    void MakeRoom(double height) {
        while (Room() < height && y_ != top_) Break();
    }
    // Space between sections; none at the top of a page or column.
    void Gap(double gap) {
        if (AtColumnTop()) return;
        if (Room() <= gap) {
            Break();
        } else {
            y_ += gap;
        }
    }
    void Place(Piece piece, double height) {
        piece.top = y_;
        piece.height = height;
        piece.left = column_ * (columnWidth_ + columnGap_);
        piece.width = columnWidth_;
        pages_.back().pieces.push_back(piece);
        y_ += height;
        lowest_ = std::max(lowest_, y_);
    }
    // Columns from the present height down; the width one column has.
    double BeginColumns(int count, double gap) {
        columns_ = std::max(count, 1);
        columnGap_ = gap;
        columnWidth_ = (width_ - gap * (columns_ - 1)) / columns_;
        column_ = 0;
        columnTop_ = y_;
        return columnWidth_;
    }
    // The whole width again, under the lowest column.
    void EndColumns() {
        columns_ = 1;
        column_ = 0;
        columnWidth_ = width_;
        y_ = columnTop_ = lowest_;
    }
    std::vector<SheetPage> TakePages() { return std::move(pages_); }

private:
    double top_;
    double bottom_;
    double width_;
    double y_;
    double columnTop_;  // where the columns start on this page
    double lowest_;     // the bottom of the lowest piece on this page
    int columns_ = 1;
    int column_ = 0;
    double columnGap_ = 0;
    double columnWidth_ = width_;
    std::vector<SheetPage> pages_;
};

// Each part of the table after the other, its header on every page it runs over.
void PlaceTable(Paginator& pages, const Sheet& sheet, const SheetStyle& style, const std::vector<TableColumns>& parts) {
    for (std::size_t part = 0; part < parts.size(); ++part) {
        if (part > 0) pages.Gap(SheetMeasures::kSectionGap);
        const double headerHeight = RowHeight(sheet.summary.header, style.bold, parts[part]);
        bool needsHeader = true;
        for (std::size_t row = 0; row < sheet.summary.rows.size(); ++row) {
            const double height = RowHeight(sheet.summary.rows[row], style.text, parts[part]);
            if (pages.Room() < (needsHeader ? headerHeight : 0) + height) {
                pages.Break();
                needsHeader = true;
            }
            if (needsHeader) pages.Place({.kind = Piece::Kind::TableHeader, .part = part}, headerHeight);
            needsHeader = false;
            pages.Place({.kind = Piece::Kind::TableRow, .index = row, .part = part}, height);
        }
    }
}

// The chart whole where it fits the page, on a page of its own where it
// fits one; else broken across pages, only between whole groups of bars,
// each part with its title and scale.
void PlaceChart(Paginator& pages, const ProductChart& chart, const SheetStyle& style) {
    const QFontMetricsF metrics(style.chart);
    const double frame = ProductFrameHeight(metrics);
    const double row = ProductRowHeight(metrics);
    const std::size_t group = SheetMeasures::kChartGroup;
    const std::size_t bars = chart.bars.size();
    const double whole = frame + row * static_cast<double>(bars);
    if (pages.FullRoom() < frame + row * static_cast<double>(std::min(group, bars))) {
        throw SheetDoesNotFit("the page is too small for the bar chart");
    }
    if (whole > pages.Room() && whole <= pages.FullRoom()) pages.Break();
    std::size_t first = 0;
    while (first < bars) {
        const auto fits = [&] { return static_cast<std::size_t>(std::max(0.0, (pages.Room() - frame) / row)); };
        std::size_t count = std::min(fits(), bars - first);
        if (count < bars - first) count -= count % group;
        if (count == 0) {
            pages.Break();
            count = std::min(fits(), bars - first);
            if (count < bars - first) count -= count % group;
        }
        pages.Place({.kind = Piece::Kind::Chart, .index = first, .count = count},
                    frame + row * static_cast<double>(count));
        first += count;
    }
}

void PlaceExplanation(Paginator& pages, const WorldBlock& block, std::size_t world, const SheetStyle& style,
                      double width) {
    const auto captionHeight = [&](bool continued) {
        return WrappedHeight(ExplanationCaption(block, continued), style.bold, width) + 4;
    };
    const double firstCaption = captionHeight(false);
    const double laterCaption = captionHeight(true);
    bool first = true;
    for (const LineGroup& group : ExplanationGroups(block.explanation)) {
        const double height =
            MonospaceHeight(block.explanation.mid(group.first, group.count), style.explanation, width);
        if (laterCaption + height > pages.FullRoom()) {
            throw SheetDoesNotFit("the page is too small for the explanation of " + block.title.toStdString());
        }
        const bool breaks = pages.Room() < (first ? firstCaption : 0) + height;
        if (breaks) pages.MakeRoom((first ? firstCaption : laterCaption) + height);
        if (first || breaks) {
            pages.Place({.kind = Piece::Kind::ExplanationCaption, .index = world, .count = first ? 0U : 1U},
                        first ? firstCaption : laterCaption);
        }
        first = false;
        pages.Place({.kind = Piece::Kind::ExplanationGroup,
                     .index = world,
                     .first = static_cast<std::size_t>(group.first),
                     .count = static_cast<std::size_t>(group.count)},
                    height);
    }
}

}  // namespace

QString ExplanationCaption(const WorldBlock& block, bool continued) {
    return continued ? QStringLiteral("%1: how each figure was made (continued)").arg(block.title)
                     : QStringLiteral("%1: how each figure was made").arg(block.title);
}

double SheetMeasures::RunningHeight(const SheetStyle& style) {
    return QFontMetricsF(style.running).height() + 6;
}

int MonospaceColumns(const QFont& font, double width) {
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    return advance > 0 ? static_cast<int>(width / advance) : 80;
}

std::vector<LineGroup> ExplanationGroups(const QStringList& lines) {
    std::vector<LineGroup> groups;
    const auto isTitle = [](const QString& line) {
        return !line.isEmpty() && line == line.toUpper() && !line.startsWith(QLatin1Char(' '));
    };
    QString lastWritten;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString& text = lines[line];
        // A figure's line or a section's title starts a group; a figure right
        // under its section's title stays with the title.
        const bool starts =
            groups.empty() || (!text.isEmpty() && !text.startsWith(QLatin1Char(' ')) && !isTitle(lastWritten));
        if (starts) groups.push_back({line, 0});
        ++groups.back().count;
        if (!text.isEmpty()) lastWritten = text;
    }
    return groups;
}

double ReportLineAdvance(const QString& line, const QFontMetricsF& metrics) {
    return line.isEmpty() ? metrics.lineSpacing() / 3 : metrics.lineSpacing();
}

BlockGeometry MeasureBlock(const WorldBlock& block, const SheetStyle& style, double width) {
    BlockGeometry geometry;
    const QFontMetricsF reportMetrics(style.report);
    double top = WrappedHeight(block.title, style.blockTitle, width) + 1;
    geometry.factsTop = top;
    if (!block.facts.isEmpty()) top += WrappedHeight(block.facts, style.text, width);
    geometry.diceTop = top;
    if (!block.dice.isEmpty()) top += WrappedHeight(block.dice, style.text, width);
    if (!block.report.isEmpty()) top += 4;
    geometry.reportTop = top;
    double besideHeight = 0;
    for (qsizetype line = 0; line < block.report.size(); ++line) {
        top += ReportLineAdvance(block.report[line], reportMetrics);
        if (line < kFigureLineCount) besideHeight = top - geometry.reportTop;
    }
    if (block.histogram) {
        double reportWidth = 0;
        for (qsizetype line = 0; line < std::min(kFigureLineCount, block.report.size()); ++line) {
            reportWidth = std::max(reportWidth, reportMetrics.horizontalAdvance(block.report[line]));
        }
        const double left = reportWidth + 16;
        if (!block.report.isEmpty() && width - left >= kNarrowestHistogram) {
            geometry.histogram = QRectF(left, geometry.reportTop, width - left, besideHeight);
        } else {
            geometry.histogram = QRectF(0, top + 4, width, kHistogramBelowHeight);
            top += kHistogramBelowHeight + 4;
        }
    }
    geometry.height = top + SheetMeasures::kBlockGap;
    return geometry;
}

int BlockColumns(const Sheet& sheet, const SheetStyle& style, double width) {
    const QFontMetricsF metrics(style.report);
    double widest = 0;
    for (std::size_t world = 0; world < sheet.worlds.size(); ++world) {
        const WorldBlock block = sheet.worlds.ForMeasuring(world);
        if (!block.explanation.isEmpty()) return 1;
        for (const QString& line : block.report) widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // A block of a histogram alone (the handout's) needs room for the histogram's labels.
    const double narrowest = std::max(widest + SheetMeasures::kCellPadding, 2 * kNarrowestHistogram);
    return (width - SheetMeasures::kColumnGap) / 2 >= narrowest ? 2 : 1;
}

double CreditsHeight(const QStringList& credits, const SheetStyle& style, double width) {
    double height = 0;
    for (const QString& line : credits) height += WrappedHeight(line, style.text, width);
    return height;
}

SheetLayout LayOutSheet(const Sheet& sheet, const SheetStyle& style, QSizeF area) {
    SheetLayout layout;
    layout.area = area;
    const double running = SheetMeasures::RunningHeight(style);
    layout.contentTop = running + 4;
    layout.contentBottom = area.height() - running - 4;
    const double width = area.width();
    Paginator pages(layout.contentTop, layout.contentBottom, width);

    const double heading = SetHeading(sheet.heading, style, width, nullptr);
    if (heading > pages.FullRoom()) throw SheetDoesNotFit("the page is too small for the sheet's heading");
    pages.Place({.kind = Piece::Kind::Heading}, heading);

    if (sheet.map) {
        // The map on the first page, as large as the rest of the page lets it be.
        pages.Gap(SheetMeasures::kSectionGap);
        const double natural = HexMapHeightForWidth(*sheet.map, width, QFontMetricsF(style.chart));
        pages.Place({.kind = Piece::Kind::Map}, std::min(natural, pages.Room()));
    }

    pages.Gap(SheetMeasures::kSectionGap);
    layout.tableParts = FitColumns(sheet.summary, style, width);
    PlaceTable(pages, sheet, style, layout.tableParts);

    if (sheet.chart && !sheet.chart->bars.empty()) {
        pages.Gap(SheetMeasures::kSectionGap);
        PlaceChart(pages, *sheet.chart, style);
    }

    pages.Gap(SheetMeasures::kSectionGap);
    const double blockWidth = pages.BeginColumns(BlockColumns(sheet, style, width), SheetMeasures::kColumnGap);
    for (std::size_t world = 0; world < sheet.worlds.size(); ++world) {
        const WorldBlock block = sheet.worlds.ForMeasuring(world);
        const double height = MeasureBlock(block, style, blockWidth).height;
        if (height > pages.FullRoom()) {
            throw SheetDoesNotFit("the page is too small for the block of " + block.title.toStdString());
        }
        pages.MakeRoom(height);
        pages.Place({.kind = Piece::Kind::WorldBlock, .index = world}, height);
        if (!block.explanation.isEmpty()) {
            PlaceExplanation(pages, block, world, style, blockWidth);
            pages.Gap(SheetMeasures::kBlockGap);
        }
    }
    pages.EndColumns();

    if (!sheet.credits.isEmpty()) {
        const double credits = CreditsHeight(sheet.credits, style, width);
        if (credits > pages.FullRoom()) throw SheetDoesNotFit("the page is too small for the sheet's credits");
        pages.MakeRoom(credits);
        pages.Place({.kind = Piece::Kind::Credits}, credits);
    }
    layout.pages = pages.TakePages();
    return layout;
}

}  // namespace kolvane
