#pragma once

#include "charts/HexMap.h"

#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QFontMetricsF;
class QPainter;

namespace kolvane {

// Where the parts of a map drawing stand within its bounds: the title line,
// the grid of hexes, and a panel (the legend, then what is said aside) to the
// right of the grid where the bounds are wide enough, else under it. Worked
// out from the bounds, the map and the font alone, so the drawing, a click's
// hex and a page's layout agree.
struct HexMapLayout {
    QRectF title;
    QRectF grid;
    QRectF panel;
    double size = 0;  // a hex's radius: from its centre to a corner
    int columns = 0;
    int rows = 0;

    // A hex's centre; flat-topped hexes in columns, each even column half a hex lower.
    QPointF Centre(const HexPlace& place) const;
    // The hex a point falls in, if any.
    std::optional<HexPlace> HexAt(const QPointF& point) const;
    // Where a world's mark is: its hex's centre, or beside it when the hex holds more than one.
    QPointF MarkCentre(const MapWorld& world) const;
    double MarkRadius(const MapWorld& world) const;
};

// metrics: the painter's font on its device, which the panel's text is set in.
HexMapLayout LayOutHexMap(const QRectF& bounds, const HexMap& map, const QFontMetricsF& metrics);

// The height a map takes at a width, the grid as large as the width lets it
// be: what a page gives the map.
double HexMapHeightForWidth(const HexMap& map, double width, const QFontMetricsF& metrics);

// Draws the map within the bounds in the painter's font: the title, the hexes
// with their numbers (a sector's subsectors outlined and lettered), each
// world's mark in its figure's colour with its starport and name, the marked
// world's hex outlined in the highlight colour, the legend of the colours,
// and what is said aside. Lines, polygons and text only, crisp at any scale
// and in a vector picture.
void PaintHexMap(QPainter& painter, const QRectF& bounds, const HexMap& map, const QString& title,
                 const QPalette& palette = QPalette(), std::optional<std::size_t> marked = std::nullopt);

// The world a drawing within the bounds shows at a point (an index into
// map.worlds), if any: the one whose mark is nearest in the hex there.
std::optional<std::size_t> HexMapWorldAt(const QRectF& bounds, const HexMap& map, const QFontMetricsF& metrics,
                                         const QPointF& point);

}  // namespace kolvane
