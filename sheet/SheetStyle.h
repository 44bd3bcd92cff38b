#pragma once

#include <QFont>

namespace kolvane {

// The faces and sizes a sheet is set in. The sheet is laid out and painted
// in points, so each font is sized in pixels that are points there: the same
// size on any printer's resolution, and measured as it is drawn.
struct SheetStyle {
    QFont title;        // the file's name on the first page
    QFont subtitle;     // which kind of sheet it is
    QFont text;         // the table, the facts, the dice
    QFont bold;         // the table's header and the facts' labels
    QFont blockTitle;   // each world's name above its block
    QFont report;       // a world's report, monospace as the window shows it
    QFont explanation;  // the steps behind each figure, monospace and smaller
    QFont chart;        // the labels of the histograms and the bar chart
    QFont running;      // the head and foot of every page

    static SheetStyle Standard();
};

}  // namespace kolvane
