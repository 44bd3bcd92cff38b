#pragma once

#include "batch/InputWorld.h"
#include "report/NumberFormat.h"
#include "report/StatsTable.h"

#include <QPalette>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

class QPainter;
class QRectF;

namespace kolvane {

// The spread of a world's final gross world product over many runs with the
// seed's dice, and where the world's own economy (its first run) falls.
struct WorldHistogram {
    std::array<std::uint64_t, kHistogramBins> counts{};
    std::uint64_t runs = 0;
    double lowest = 0;
    double highest = 0;
    double own = 0;  // the world's economy's final gross world product

    // The range the own economy falls in (0 to kHistogramBins - 1).
    std::size_t OwnBin() const;
    // One sentence for a screen reader and the picture's caption.
    std::string Summary(const NumberSeparators& separators) const;
};

// Rolls the world `runs` times with BatchRun and the seed; run 0 is its economy.
WorldHistogram RollHistogram(const InputWorld& world, std::uint64_t seed, std::uint64_t runs);

// Draws the histogram into the rectangle: ten bars, the world's own bar and a
// line at its value marked in another colour, the range and the counts
// labelled. Drawn with lines and rectangles only, so it is crisp at any scale
// and in a vector picture. The colours are the palette's: the screen's by
// default, PaperPalette() on a printed page.
void PaintHistogram(QPainter& painter, const QRectF& area, const WorldHistogram& histogram, const QString& title,
                    const NumberSeparators& separators, const QPalette& palette = QPalette());

}  // namespace kolvane
