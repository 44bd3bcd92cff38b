#pragma once

#include "batch/WorldHistogram.h"
#include "report/NumberFormat.h"

#include <QPalette>
#include <QString>

#include <string>

class QPainter;
class QRectF;

namespace kolvane {

// One sentence for a screen reader and the picture's caption: the range of
// the runs, and where the world's own economy falls.
std::string HistogramSummary(const WorldHistogram& histogram, const NumberSeparators& separators);

// Draws the histogram into the rectangle: ten bars, the world's own bar and a
// line at its value marked in another colour, the range and the counts
// labelled. A product that never varies is one bar with its value, the
// marker on it, and a caption that says so. Drawn with lines and rectangles only, so it is crisp at any scale
// and in a vector picture. The colours are the palette's: the screen's by
// default, PaperPalette() on a printed page.
void PaintHistogram(QPainter& painter, const QRectF& area, const WorldHistogram& histogram, const QString& title,
                    const NumberSeparators& separators, const QPalette& palette = QPalette());

}  // namespace kolvane
