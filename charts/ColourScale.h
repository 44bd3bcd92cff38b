#pragma once

#include <QColor>

#include <vector>

namespace kolvane {

// A colour for a share of a scale, 0 to 1: the viridis scale, from dark
// violet through blue and green to yellow. Its lightness rises all the way,
// so it reads in grey print and to people with any common colour blindness.
QColor ScaleColour(double share);

// Whether values are best shown on a logarithmic scale: none is negative and
// the positive ones span more than two decades (zero is shown apart).
bool WantsLogScale(const std::vector<double>& values);

}  // namespace kolvane
