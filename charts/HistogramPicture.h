#pragma once

#include "exact/WorldHistogram.h"
#include "report/NumberFormat.h"

#include <QPalette>
#include <QString>

#include <string>

class QPainter;
class QRectF;

namespace kolvane {

// One sentence for a screen reader and the picture's caption: the range of
// the outcomes, the probability of the range the world's own economy falls
// in, and the share of the outcomes it is higher than.
std::string HistogramSummary(const WorldHistogram& histogram, const NumberSeparators& separators);

// The rolled economy's place in words: "higher than in 91.7% of this
// world's economies".
std::string PercentileText(const WorldHistogram& histogram, const NumberSeparators& separators);

// Draws the histogram into the rectangle: ten bars, each as tall as its
// probability and labelled with it where it fits, the world's own bar and a
// line at its value marked in another colour, the range and the largest
// probability labelled, and under it the own economy's percentile. A product
// that never varies is one bar with its value, the marker on it, and a
// caption that says so. Drawn with lines and rectangles only, so it is crisp
// at any scale and in a vector picture. The colours are the palette's: the
// screen's by default, PaperPalette() on a printed page.
void PaintHistogram(QPainter& painter, const QRectF& area, const WorldHistogram& histogram, const QString& title,
                    const NumberSeparators& separators, const QPalette& palette = QPalette());

}  // namespace kolvane
