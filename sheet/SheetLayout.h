#pragma once

#include "sheet/SheetContent.h"
#include "sheet/SheetStyle.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>

#include <stdexcept>
#include <vector>

namespace kolvane {

// The sheet's pages, worked out before any is painted so that every page
// knows how many there are. Lengths are in points, from the top left corner
// of the page's printable area, which the printer's page layout gives.

// One thing set on a page, at a height, whole: nothing is ever cut across a
// page break.
struct Piece {
    enum class Kind {
        Heading,             // the first page's heading block
        Map,                 // the map of the worlds, under the heading
        TableHeader,         // part: the table's part; its header, on every page the part runs over
        TableRow,            // index: the row; part: the table's part
        Chart,               // bars index to index + count of the bar chart
        WorldBlock,          // index: the world
        ExplanationCaption,  // index: the world; count 1 when it goes on from an earlier page
        ExplanationGroup,    // index: the world; its explanation's lines first to first + count
        Credits,             // the report's closing lines, once at the end
    };
    Kind kind = Kind::Heading;
    std::size_t index = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t part = 0;
    double top = 0;
    double height = 0;
    // Across the page: the whole width, or one column where world blocks stand side by side.
    double left = 0;
    double width = 0;
};

struct SheetPage {
    std::vector<Piece> pieces;
};

// Where the table's columns stand across the width. A table too wide to be
// read on the page (the window's every column, say) is set in parts, one
// after the other, each with the table's first column, which names the
// world, and as many of the next columns as the width holds legibly.
struct TableColumns {
    std::vector<std::size_t> shown;  // the table's columns in this part, in order
    std::vector<double> left;        // per column shown
    std::vector<double> width;
};

// Where the parts of a world's block stand, from the block's top.
struct BlockGeometry {
    double factsTop = 0;
    double diceTop = 0;
    double reportTop = 0;
    QRectF histogram;  // empty without one
    double height = 0;
};

struct SheetLayout {
    QSizeF area;               // the printable area
    double contentTop = 0;     // below the running head
    double contentBottom = 0;  // above the foot
    std::vector<TableColumns> tableParts;
    std::vector<SheetPage> pages;
};

// A page too small for a piece that may not be cut (a world's block on a
// postcard): the message says which.
class SheetDoesNotFit : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lengths of the sheet's furniture, shared by the layout and the painting.
struct SheetMeasures {
    static constexpr double kCellPadding = 3;
    static constexpr double kSectionGap = 14;
    static constexpr double kBlockGap = 10;
    static constexpr double kColumnGap = 14;
    // The bar chart breaks across pages only between groups of this many bars.
    static constexpr std::size_t kChartGroup = 5;
    static double RunningHeight(const SheetStyle& style);  // the head's, and the foot's
    static double TableRowPadding() { return 2; }
};

// Lays the sheet out on pages whose printable area is `area`.
SheetLayout LayOutSheet(const Sheet& sheet, const SheetStyle& style, QSizeF area);

// The parts of one world's block in a width.
BlockGeometry MeasureBlock(const WorldBlock& block, const SheetStyle& style, double width);

// How many columns the world blocks stand in across a width: two where a
// block's report fits half the width, one where it does not or where each
// block's explanation follows it.
int BlockColumns(const Sheet& sheet, const SheetStyle& style, double width);

// The caption over a world's explanation, and over its continuation on a later page.
QString ExplanationCaption(const WorldBlock& block, bool continued);

// The height the credit lines take in a width.
double CreditsHeight(const QStringList& credits, const SheetStyle& style, double width);

// The explanation's lines in the groups that are kept together: a figure's
// line with its steps, a section's title with the figure under it.
struct LineGroup {
    qsizetype first = 0;
    qsizetype count = 0;
};
std::vector<LineGroup> ExplanationGroups(const QStringList& lines);
// How far down a report's line moves the next: a blank line between the
// report's parts a third of a line, so that blocks stay short.
double ReportLineAdvance(const QString& line, const QFontMetricsF& metrics);
// How many monospace characters fit in a width.
int MonospaceColumns(const QFont& font, double width);

}  // namespace kolvane
