#pragma once

#include "report/NumberFormat.h"

#include <QColor>
#include <QString>

#include <vector>

namespace kolvane {

// A colour for a share of a scale, 0 to 1: the viridis scale, from dark
// violet through blue and green to yellow. Its lightness rises all the way,
// so it reads in grey print and to people with any common colour blindness.
QColor ScaleColour(double share);

// Whether values are best shown on a logarithmic scale: none is negative and
// the positive ones span more than two decades (zero is shown apart).
bool WantsLogScale(const std::vector<double>& values);

// A log scale's label for a power of ten: "0.01", "1", "10,000" (whole
// decades with their thousands grouped, as a count is).
QString DecadeLabel(int decade, const NumberSeparators& separators);

}  // namespace kolvane
