#pragma once

#include "batch/Progress.h"
#include "charts/HexMap.h"
#include "charts/HistogramPicture.h"
#include "charts/ProductChart.h"
#include "report/NumberFormat.h"
#include "sheet/SheetOptions.h"
#include "sheet/SheetSource.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>
#include <utility>
#include <vector>

namespace kolvane {

// What a sheet says, in words and numbers ready to be set on pages: every
// text in the user's number forms, every picture's data rolled. Plain data;
// how it falls onto pages is the layout's business.

// The block that opens the first page.
struct SheetHeading {
    QString title;                                   // the file's name
    QString subtitle;                                // "Referee's sheet" or "Players' handout"
    std::vector<std::pair<QString, QString>> facts;  // label and value: seed, date, worlds, batch total
    QStringList leftOut;                             // rows without a world, on the referee's sheet
};

// The table of every world, one row each.
struct SummaryTable {
    QStringList header;
    // Per column: names and lists are set left and may wrap; digits are
    // centred and numbers set right, never wrapped.
    std::vector<Qt::Alignment> alignment;
    std::vector<QStringList> rows;

    bool Wraps(std::size_t column) const { return alignment[column] == Qt::AlignLeft; }
};

// One world's block on the referee's sheet: its report as the guided-input
// window shows it, down to its last figure (the report's closing credit
// lines are the sheet's, once, at its end), with what the referee needs
// around it. On the handout, whose table says what the players need of each
// world, a block is only the world's title and histogram, when chosen.
struct WorldBlock {
    QString title;            // "Regina (766A500)"
    QString facts;            // where it is, its trade codes and starports
    QString dice;             // "Dice drawn: …"; empty on the handout
    QStringList report;       // the report's lines down to its last figure
    QStringList explanation;  // every figure's steps, when chosen; else empty
    std::optional<WorldHistogram> histogram;
};

struct Sheet {
    SheetKind kind = SheetKind::Referee;
    QString documentTitle;  // the PDF's title and the print job's name
    QString runningHead;    // at the top of every page, left and right
    QString runningKind;
    QString date;  // at the foot of every page
    SheetHeading heading;
    SummaryTable summary;
    std::optional<HexMap> map;  // on the first page, under the heading
    QString mapTitle;
    std::optional<ProductChart> chart;
    std::vector<WorldBlock> worlds;
    QStringList credits;  // the report's closing lines, once at the end of the sheet
    NumberSeparators separators;
};

// The name a world goes by in the table and the chart: its own, or its
// profile when it has none.
QString ShortName(const InputWorld& world);

// A world's bar in the chart of every world: its short name and its final
// gross world product.
ProductBar ProductBarOf(const InputWorld& world, const RunOutcome& outcome);

// The bar chart of the source's worlds, in its order, as the sheet shows it.
ProductChart ProductChartOf(const SheetSource& source);

// The map of the source's worlds as the options ask for it, or none: not
// asked for, or (unless asked for) no place column. Throws InputError when a
// map is asked for and cannot be drawn (no place column; the named column not
// in the header; two columns that could be meant), and, however the map is
// chosen, for a named place column the header lacks.
std::optional<HexMap> SheetMapOf(const SheetSource& source, const SheetOptions& options,
                                 const NumberSeparators& separators);

// Makes the sheet's content: the texts, the map, each world's report and
// (when chosen) explanation and histogram, which is rolled here with the
// source's seed. The progress counts worlds; stopping it throws
// Cancelled. Throws InputError as SheetMapOf does.
Sheet BuildSheet(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                 const Progress& progress);

}  // namespace kolvane
