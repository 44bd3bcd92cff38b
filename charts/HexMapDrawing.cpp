/*
 * Lays out and paints a HexMap with QPainter, and finds the world under a point. LayOutHexMap
 * splits the bounds into a title strip, the hex grid and a panel, measuring the panel with a
 * PanelWalk that has no painter. PaintHexMap repeats that layout, draws the grid, marks and names
 * through MapPainter, then walks the panel again with the painter. HexMapWorldAt recomputes the
 * layout for hit testing. All geometry is in hex radii: flat-topped hexes with columns 1.5 radii
 * apart and even columns half a hex lower.
 */
#include "charts/HexMapDrawing.h"

#include "charts/ColourScale.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace kolvane {
namespace {

// A flat-topped hex of radius r is sqrt(3)·r tall, which sets the pitch between rows.
const double kRoot3 = std::sqrt(3.0);
// Steps of the legend's colour bar: enough that neighbours differ by less than a shade.
constexpr int kBarSteps = 48;
// With a 32 by 40 sector made of 8 by 10 subsectors, these are 4 and 4.
constexpr int kSubsectorsAcross = kSectorColumns / kSubsectorColumns;
constexpr int kSubsectorsDown = kSectorRows / kSubsectorRows;

// The grid's width and height in hex radii.
double GridWidthInRadii(int columns) {
    // The first column is two radii wide and each further one adds 1.5, because neighbouring
    // columns interlock: 8 columns take 1.5 × 7 + 2 = 12.5 radii.
    return 1.5 * (columns - 1) + 2;
}
double GridHeightInRadii(int rows) {
    // Each row is sqrt(3) radii tall, plus half a row for the lowered even columns: 10 rows take
    // about 18.19 radii.
    return kRoot3 * (rows + 0.5);
}

double TitleHeight(const QFontMetricsF& metrics) {
    return metrics.height() * 1.5;
}

double Gap(const QFontMetricsF& metrics) {
    return metrics.height();
}

// The panel's width beside the grid: room for a legend's labels and a few
// words of what is said aside, never more than a third of the bounds.
double PanelWidthBeside(const QFontMetricsF& metrics, double width) {
    // This is about 32 digits' width, capped so that a narrow area still keeps two thirds of its
    // width for the grid.
    return std::min(metrics.horizontalAdvance(QStringLiteral("0123456789")) * 3.2, width / 3);
}

double WrappedHeight(const QFontMetricsF& metrics, const QString& text, double width) {
    // A very tall box leaves only the width to decide where the lines wrap.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text).height();
}

// The legend and the aside, top to bottom in a width; measured and drawn by
// one walk so the two cannot differ.
class PanelWalk {
public:
    // With a null painter the walk only measures, and the palette is read only when a painter is
    // given. y_ is the running top of the next item.
    PanelWalk(const HexMap& map, const QFontMetricsF& metrics, QRectF area, QPainter* painter, const QPalette* palette)
        : map_(map), metrics_(metrics), area_(area), painter_(painter), palette_(palette), y_(area.top()) {}

    // Returns the height used from the area's top. A log scale gets a bar only when it has a
    // positive end, and a zero swatch when some world's value is zero or less. The aside comes
    // after half a line of space.
    double Walk() {
        const MapScale& scale = map_.scale;
        QString heading = scale.figure;
        if (scale.kind == MapScale::Kind::Log) heading += QStringLiteral(", log scale");
        Wrapped(heading);
        if (scale.kind == MapScale::Kind::Categories) {
            for (const QString& category : scale.categories) Swatch(scale.ColourOf(category), category);
        } else {
            if (scale.kind == MapScale::Kind::Linear || scale.high > 0) Bar();
            if (scale.zeros) Swatch(ZeroMarkColour(), QStringLiteral("0, off the log scale"));
        }
        if (!map_.aside.isEmpty()) {
            y_ += metrics_.height() / 2;
            Wrapped(map_.asideTitle + QLatin1Char(':'));
            for (const QString& line : map_.aside) Wrapped(line);
        }
        return y_ - area_.top();
    }

private:
    void Wrapped(const QString& text) {
        const double height = WrappedHeight(metrics_, text, area_.width());
        if (painter_ != nullptr) {
            painter_->setPen(palette_->color(QPalette::Text));
            painter_->drawText(QRectF(area_.left(), y_, area_.width(), height), Qt::TextWordWrap | Qt::AlignLeft, text);
        }
        // The height is added whether or not anything is drawn, which keeps the measured panel
        // exactly as tall as the drawn one.
        y_ += height + metrics_.height() / 4;
    }

    // Draws a circle of 0.35 lines' radius at the left, with its label starting 1.3 lines in; each
    // swatch takes 1.2 lines.
    void Swatch(const QColor& colour, const QString& label) {
        const double line = metrics_.height();
        if (painter_ != nullptr) {
            painter_->setPen(QPen(palette_->color(QPalette::Text), line / 12));
            painter_->setBrush(colour);
            painter_->drawEllipse(QPointF(area_.left() + line / 2, y_ + line / 2), line * 0.35, line * 0.35);
            painter_->drawText(QRectF(area_.left() + line * 1.3, y_, area_.width() - line * 1.3, line),
                               Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        y_ += line * 1.2;
    }

    // A bar of the scale's colours with its ticks' labels under it, each
    // label left out where it would run into the one before.
    void Bar() {
        // The bar spans the full width and is one line tall. It takes 2.5 lines in all: the bar,
        // the tick marks and a row of labels.
        const double line = metrics_.height();
        const QRectF bar(area_.left(), y_, area_.width(), line);
        if (painter_ != nullptr) {
            painter_->save();
            // Unblended edges, so no seam shows between the steps.
            painter_->setRenderHint(QPainter::Antialiasing, false);
            const double step = bar.width() / kBarSteps;
            // Each of the 48 steps takes the colour at its own middle, (i + 0.5) / 48, so the end
            // steps show about 0.01 and 0.99 of the scale.
            for (int i = 0; i < kBarSteps; ++i) {
                painter_->fillRect(QRectF(bar.left() + step * i, bar.top(), step, bar.height()),
                                   ScaleColour((i + 0.5) / kBarSteps));
            }
            // Restoring the state ends the unblended fills before the outline and labels are
            // drawn.
            painter_->restore();
            painter_->setPen(QPen(palette_->color(QPalette::Text), line / 12));
            painter_->setBrush(Qt::NoBrush);
            painter_->drawRect(bar);
            // Starting far to the left lets the first label always be drawn. After each drawn
            // label, freeFrom moves past its end plus one space.
            double freeFrom = bar.left() - 1e9;
            for (const MapTick& tick : map_.scale.ticks) {
                const double x = bar.left() + tick.share * bar.width();
                const double width = metrics_.horizontalAdvance(tick.text);
                // A label is centred on its tick but kept within the bar's ends, so the labels at
                // shares 0 and 1 stay inside the bar.
                const double left = std::clamp(x - width / 2, bar.left(), bar.right() - width);
                // Every tick mark is drawn, even where its label is skipped.
                painter_->drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + line / 4));
                if (left < freeFrom) continue;
                painter_->drawText(QPointF(left, bar.bottom() + line / 4 + metrics_.ascent()), tick.text);
                freeFrom = left + width + metrics_.horizontalAdvance(QLatin1Char(' '));
            }
        }
        y_ += line * 2.5;
    }

    // The walk holds references, so the map and the metrics must outlive it.
    const HexMap& map_;
    const QFontMetricsF& metrics_;
    QRectF area_;
    QPainter* painter_;
    const QPalette* palette_;
    double y_;
};

double PanelHeight(const HexMap& map, const QFontMetricsF& metrics, double width) {
    // The area's height is never read, so 0 serves.
    return PanelWalk(map, metrics, QRectF(0, 0, width, 0), nullptr, nullptr).Walk();
}

// The corners of a hex, from the right one clockwise (y grows downwards).
std::array<QPointF, 6> Corners(const QPointF& centre, double size) {
    // half is the hex's half-height, sqrt(3)/2 · size, above and below the centre.
    const double half = kRoot3 / 2 * size;
    return {{{centre.x() + size, centre.y()},
             {centre.x() + size / 2, centre.y() + half},
             {centre.x() - size / 2, centre.y() + half},
             {centre.x() - size, centre.y()},
             {centre.x() - size / 2, centre.y() - half},
             {centre.x() + size / 2, centre.y() - half}}};
}

// The neighbour across each edge of a hex, edge k running from corner k to
// corner k + 1: south-east, south, south-west, north-west, north, north-east.
std::array<HexPlace, 6> Neighbours(const HexPlace& place) {
    const int c = place.column;
    const int r = place.row;
    // Column 2, row 5 stands lower, so its north-east neighbour is 3,5 and its south-east
    // neighbour is 3,6. Column 3, row 5 has 4,4 and 4,5.
    const bool lower = c % 2 == 0;  // even columns stand half a hex lower
    const int up = lower ? r : r - 1;
    const int down = lower ? r + 1 : r;
    return {{{c + 1, down}, {c, r + 1}, {c - 1, down}, {c - 1, up}, {c, r - 1}, {c + 1, up}}};
}

bool OnGrid(const HexPlace& place, int columns, int rows) {
    // Places count from 1 in both directions, and both ends are included.
    return place.column >= 1 && place.column <= columns && place.row >= 1 && place.row <= rows;
}

int SubsectorOf(const HexPlace& place) {
    // Numbers the subsectors row by row from 0 at the top left. Column 17, row 12 lies in
    // subsector (11 / 10) × 4 + 16 / 8 = 6.
    return (place.row - 1) / kSubsectorRows * kSubsectorsAcross + (place.column - 1) / kSubsectorColumns;
}

// A font of a size in the painter's own units, whatever the device's resolution.
QFont SizedFont(const QFont& base, double size, const QPaintDevice* device, bool bold = false) {
    QFont font(base);
    // Converts painter units to points through the device's logical DPI. The lower bound keeps the
    // point size above zero, which setPointSizeF needs.
    font.setPointSizeF(std::max(size, 0.01) * 72.0 / device->logicalDpiY());
    font.setBold(bold);
    // Outlines scaled as they are: hinting each of the map's sizes anew costs more than a frame has.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

class MapPainter {
public:
    // s_ is the hex radius in painter units. The world transform's vertical scale turns a text
    // size into device pixels. At scale 1 with a radius of 10, the 2.4-unit hex numbers fall under
    // three pixels and are left out.
    MapPainter(QPainter& painter, const HexMap& map, const HexMapLayout& layout, const QPalette& palette)
        : painter_(painter), map_(map), layout_(layout), palette_(palette), s_(layout.size) {
        // Text smaller than this many device pixels cannot be read, and only costs time.
        const double deviceScale = std::abs(painter.worldTransform().m22());
        legible_ = [deviceScale](double size) { return size * deviceScale >= 3.0; };
    }

    // Subsector letters come first so the grid and marks cover them, and names come after every
    // mark so no mark hides one. The outline comes last, on top. An index past the list of worlds
    // marks nothing.
    void Paint(std::optional<std::size_t> marked) {
        if (map_.IsSector()) SubsectorLetters();
        Grid();
        HexNumbers();
        for (const MapWorld& world : map_.worlds) Mark(world);
        WorldTexts();
        if (marked && *marked < map_.worlds.size()) Outline(map_.worlds[*marked].place);
    }

private:
    void SubsectorLetters() {
        const QFont font = SizedFont(painter_.font(), 3 * s_, painter_.device(), true);
        painter_.setFont(font);
        painter_.setPen(palette_.color(QPalette::Mid).lighter(125));
        const QFontMetricsF metrics(font, painter_.device());
        for (int down = 0; down < kSubsectorsDown; ++down) {
            for (int across = 0; across < kSubsectorsAcross; ++across) {
                const HexPlace first{across * kSubsectorColumns + 1, down * kSubsectorRows + 1};
                const HexPlace last{first.column + kSubsectorColumns - 1, first.row + kSubsectorRows - 1};
                // Each letter sits at the midpoint between the centres of its subsector's first
                // and last hex, lowered by half a capital's height so it is centred there.
                const QPointF middle = (layout_.Centre(first) + layout_.Centre(last)) / 2;
                const QString letter(QChar(SubsectorLetter(first)));
                painter_.drawText(
                    QPointF(middle.x() - metrics.horizontalAdvance(letter) / 2, middle.y() + metrics.capHeight() / 2),
                    letter);
            }
        }
    }

    // Each edge once: a hex draws its south-west, north-west and north edges,
    // and the others where no hex of the grid lies beyond them. A sector's
    // subsectors are outlined along the edges between them.
    void Grid() {
        std::vector<QLineF> thin;
        std::vector<QLineF> thick;
        // The reserve holds three owned edges per hex plus room for the edges along the grid's
        // border.
        thin.reserve(static_cast<std::size_t>(layout_.columns * layout_.rows) * 3 + 100);
        for (int c = 1; c <= layout_.columns; ++c) {
            for (int r = 1; r <= layout_.rows; ++r) {
                const HexPlace place{c, r};
                const auto corners = Corners(layout_.Centre(place), s_);
                const auto neighbours = Neighbours(place);
                for (std::size_t edge = 0; edge < 6; ++edge) {
                    const bool inside = OnGrid(neighbours[edge], layout_.columns, layout_.rows);
                    // Edges 2 to 4 are owned. Across each of the others (south-east, south and
                    // north-east) lies a hex whose own north-west, north or south-west edge it is,
                    // so those edges are skipped whenever that hex is on the grid.
                    const bool owned = edge >= 2 && edge <= 4;
                    if (inside && !owned) continue;
                    const QLineF line(corners[edge], corners[(edge + 1) % 6]);
                    // An edge on the grid's border, owned or not, goes into the thick lines. In a
                    // sector, so does an edge between two subsectors.
                    const bool boundary =
                        !inside || (map_.IsSector() && SubsectorOf(neighbours[edge]) != SubsectorOf(place));
                    (boundary ? thick : thin).push_back(line);
                }
            }
        }
        painter_.setBrush(Qt::NoBrush);
        // Thin lines are a fortieth of the radius or one pixel wide; thick lines are a twelfth or
        // two pixels.
        painter_.setPen(GridPen(palette_.color(QPalette::Mid), s_ / 40, 1));
        painter_.drawLines(thin.data(), static_cast<int>(thin.size()));
        painter_.setPen(GridPen(palette_.color(QPalette::Text), s_ / 12, 2));
        painter_.drawLines(thick.data(), static_cast<int>(thick.size()));
    }

    // On a screen or an image, lines of whole pixels, which are drawn many
    // times faster than lines of a width in the painter's units; on paper
    // and in a vector picture, lines of the width.
    QPen GridPen(const QColor& colour, double width, int pixels) const {
        if (painter_.paintEngine()->type() != QPaintEngine::Raster) {
            return {colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
        }
        QPen pen(colour, pixels);
        // A cosmetic pen keeps its width in device pixels, whatever the painter's transform.
        pen.setCosmetic(true);
        return pen;
    }

    void HexNumbers() {
        const double size = 0.24 * s_;
        if (!legible_(size)) return;
        const QFont font = SizedFont(painter_.font(), size, painter_.device());
        painter_.setFont(font);
        painter_.setPen(palette_.color(QPalette::Mid).darker(130));
        const QFontMetricsF metrics(font, painter_.device());
        // Every label is placed by the width of "0000", not by its own width, so four-character
        // numbers line up. The baseline starts 0.78 radii above the centre, near the hex's top
        // edge at about 0.87.
        const double width = metrics.horizontalAdvance(QStringLiteral("0000"));
        for (int c = 1; c <= layout_.columns; ++c) {
            for (int r = 1; r <= layout_.rows; ++r) {
                const QPointF centre = layout_.Centre({c, r});
                painter_.drawText(QPointF(centre.x() - width / 2, centre.y() - 0.78 * s_ + metrics.ascent()),
                                  QString::fromStdString(HexPlace{c, r}.Text()));
            }
        }
    }

    void Mark(const MapWorld& world) {
        painter_.setPen(QPen(palette_.color(QPalette::Text), s_ / 30));
        painter_.setBrush(map_.ColourOf(world));
        // The mark's size and place come from the layout, so a hit test through HexMapWorldAt
        // finds it where it is drawn.
        const double radius = layout_.MarkRadius(world);
        painter_.drawEllipse(layout_.MarkCentre(world), radius, radius);
    }

    // The starport's letter over each mark and the name under it; the names
    // of worlds that share a hex one under the other.
    void WorldTexts() {
        const double letterSize = 0.3 * s_;
        // When the starport letters are too small to read, the names are skipped as well.
        if (!legible_(letterSize * 0.8)) return;
        const QFont letterFont = SizedFont(painter_.font(), letterSize, painter_.device(), true);
        const QFontMetricsF letters(letterFont, painter_.device());
        painter_.setPen(palette_.color(QPalette::Text));
        painter_.setFont(letterFont);
        for (const MapWorld& world : map_.worlds) {
            const QPointF mark = layout_.MarkCentre(world);
            const double top = mark.y() - layout_.MarkRadius(world) - 0.04 * s_;
            // The letter's baseline sits one descent above a point just over the mark's top.
            painter_.drawText(
                QPointF(mark.x() - letters.horizontalAdvance(world.starport) / 2, top - letters.descent()),
                world.starport);
        }
        // Names are drawn in two passes, each with one font: worlds alone in their hex at 0.28
        // radii, then every sharing world at 0.22. Shared names stack one line per slot, starting
        // 0.24 radii below the hex's centre.
        for (const int sharing : {1, 2}) {
            const double size = (sharing == 1 ? 0.28 : 0.22) * s_;
            const QFont font = SizedFont(painter_.font(), size, painter_.device());
            const QFontMetricsF metrics(font, painter_.device());
            // Narrower than the hex, so a name never runs into the next column's hex numbers.
            const double room = 1.45 * s_;
            for (const MapWorld& world : map_.worlds) {
                if (std::min(world.sharing, 2) != sharing) continue;
                const QPointF centre = layout_.Centre(world.place);
                const double top = centre.y() + 0.24 * s_ + world.slot * metrics.height();
                Name(world.name, size, font, metrics, room, QPointF(centre.x(), top));
            }
        }
    }

    // A name centred under a point: in a smaller face where it is too long
    // for the room, down to two thirds of the size, and cut short past that.
    void Name(const QString& name, double size, const QFont& font, const QFontMetricsF& metrics, double room,
              QPointF top) {
        const double width = metrics.horizontalAdvance(name);
        if (width <= room) {
            painter_.setFont(font);
            painter_.drawText(QPointF(top.x() - width / 2, top.y() + metrics.ascent()), name);
            return;
        }
        // A name 2 radii wide with 1.45 radii of room is shrunk by max(2/3, 0.725) = 0.725, then
        // cut with an ellipsis if it is still too wide. The baseline keeps the full-size font's
        // ascent.
        const double shrink = std::max(2.0 / 3, room / width);
        const QFont smaller = SizedFont(font, size * shrink, painter_.device());
        const QFontMetricsF fitted(smaller, painter_.device());
        const QString shown = fitted.elidedText(name, Qt::ElideRight, room);
        painter_.setFont(smaller);
        painter_.drawText(QPointF(top.x() - fitted.horizontalAdvance(shown) / 2, top.y() + metrics.ascent()), shown);
    }

    void Outline(const HexPlace& place) {
        // At 0.96 of the radius, the outline sits just inside the hex's own lines.
        const auto corners = Corners(layout_.Centre(place), s_ * 0.96);
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(QPen(palette_.color(QPalette::Highlight), s_ / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawPolygon(corners.data(), static_cast<int>(corners.size()));
    }

    QPainter& painter_;
    const HexMap& map_;
    const HexMapLayout& layout_;
    const QPalette& palette_;
    double s_;
    std::function<bool(double)> legible_;
};

}  // namespace

QPointF HexMapLayout::Centre(const HexPlace& place) const {
    const double height = kRoot3 * size;
    const double x = grid.left() + size + (place.column - 1) * 1.5 * size;
    // With a radius of 10 and the grid at the origin, hex 1,1 centres at 10, 8.66 and the lowered
    // hex 2,1 centres at 25, 17.32.
    const double y = grid.top() + height / 2 + (place.row - 1) * height + (place.column % 2 == 0 ? height / 2 : 0);
    return {x, y};
}

std::optional<HexPlace> HexMapLayout::HexAt(const QPointF& point) const {
    if (size <= 0) return std::nullopt;
    const double height = kRoot3 * size;
    // Rounds to the nearest column, tries the 3 by 3 columns and rows around it, and keeps the
    // nearest centre on the grid. On a hex grid, the hex with the nearest centre is the one that
    // contains the point.
    const int nearColumn = static_cast<int>(std::lround((point.x() - grid.left() - size) / (1.5 * size))) + 1;
    std::optional<HexPlace> best;
    double bestDistance = 0;
    for (int c = nearColumn - 1; c <= nearColumn + 1; ++c) {
        const double shift = c % 2 == 0 ? height / 2 : 0;
        const int nearRow = static_cast<int>(std::lround((point.y() - grid.top() - height / 2 - shift) / height)) + 1;
        for (int r = nearRow - 1; r <= nearRow + 1; ++r) {
            if (!OnGrid({c, r}, columns, rows)) continue;
            const QPointF offset = point - Centre({c, r});
            const double distance = QPointF::dotProduct(offset, offset);
            if (!best || distance < bestDistance) {
                best = HexPlace{c, r};
                bestDistance = distance;
            }
        }
    }
    if (!best) return std::nullopt;
    // The nearest centre's hex, if the point is inside it at all (not beyond the grid's edge).
    const QPointF offset = point - Centre(*best);
    const double dx = std::abs(offset.x());
    const double dy = std::abs(offset.y());
    // The point must lie within the flat top and bottom and the slanted sides, where sqrt(3)·|dx|
    // + |dy| reaches sqrt(3)·size.
    if (dy > height / 2 || kRoot3 * dx + dy > kRoot3 * size) return std::nullopt;
    return best;
}

QPointF HexMapLayout::MarkCentre(const MapWorld& world) const {
    const QPointF centre = Centre(world.place);
    if (world.sharing <= 1) return centre;
    const double span = size;
    // Marks in a shared hex spread evenly over one radius across the centre; two worlds sit 0.25
    // radii on either side of it.
    return {centre.x() - span / 2 + span * (world.slot + 0.5) / world.sharing, centre.y()};
}

double HexMapLayout::MarkRadius(const MapWorld& world) const {
    if (world.sharing <= 1) return 0.2 * size;
    // A shared mark's diameter, 0.84 / sharing radii, stays below the spacing of 1 / sharing
    // radii, so marks never overlap. Two keep 0.2 radii and three shrink to 0.14.
    return std::min(0.2, 0.42 / world.sharing) * size;
}

// Works out both panel placements: beside the grid at PanelWidthBeside's width, or under it at
// full width. Beside wins only when the panel fits the height there and the hexes come out at
// least as large. The grid sits at the top left beside the panel and is centred above it
// otherwise. A size of 0 means there is no room, and PaintHexMap then draws no grid.
HexMapLayout LayOutHexMap(const QRectF& bounds, const HexMap& map, const QFontMetricsF& metrics) {
    HexMapLayout layout;
    layout.columns = map.columns;
    layout.rows = map.rows;
    const double titleHeight = TitleHeight(metrics);
    const double gap = Gap(metrics);
    layout.title = QRectF(bounds.left(), bounds.top(), bounds.width(), titleHeight);
    const QRectF below(bounds.left(), bounds.top() + titleHeight, bounds.width(), bounds.height() - titleHeight);
    const double across = GridWidthInRadii(map.columns);
    const double down = GridHeightInRadii(map.rows);
    const auto fit = [&](double width, double height) {
        // The radius is the smaller of the two that fit the width and the height; a negative room
        // gives 0.
        return std::max(0.0, std::min(width / across, height / down));
    };

    const double sideWidth = PanelWidthBeside(metrics, bounds.width());
    const double besideSize = fit(below.width() - sideWidth - gap, below.height());
    const double underHeight = PanelHeight(map, metrics, bounds.width());
    const double underSize = fit(below.width(), below.height() - underHeight - gap);
    const bool beside = PanelHeight(map, metrics, sideWidth) <= below.height() && besideSize >= underSize;
    layout.size = beside ? besideSize : underSize;
    const QSizeF grid(across * layout.size, down * layout.size);
    if (beside) {
        layout.grid = QRectF(below.topLeft(), grid);
        layout.panel = QRectF(layout.grid.right() + gap, below.top(), sideWidth, below.height());
    } else {
        layout.grid = QRectF(QPointF(below.left() + (below.width() - grid.width()) / 2, below.top()), grid);
        layout.panel = QRectF(below.left(), layout.grid.bottom() + gap, below.width(), underHeight);
    }
    return layout;
}

// Always assumes the panel sits beside the grid. The height is the title plus the taller of the
// grid and the panel at that width.
double HexMapHeightForWidth(const HexMap& map, double width, const QFontMetricsF& metrics) {
    const double gap = Gap(metrics);
    const double sideWidth = PanelWidthBeside(metrics, width);
    const double size = (width - sideWidth - gap) / GridWidthInRadii(map.columns);
    const double grid = std::max(0.0, size) * GridHeightInRadii(map.rows);
    return TitleHeight(metrics) + std::max(grid, PanelHeight(map, metrics, sideWidth));
}

void PaintHexMap(QPainter& painter, const QRectF& bounds, const HexMap& map, const QString& title,
                 const QPalette& palette, std::optional<std::size_t> marked) {
    // Saving and restoring returns the caller's pen, brush, font and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(bounds, palette.color(QPalette::Base));
    const QFont base = painter.font();
    const QFontMetricsF metrics(base, painter.device());
    const HexMapLayout layout = LayOutHexMap(bounds, map, metrics);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(title, Qt::ElideRight, bounds.width()));
    if (layout.size > 0) MapPainter(painter, map, layout, palette).Paint(marked);
    // MapPainter changes the font, so this restores the base font that the panel's layout was
    // measured with.
    painter.setFont(base);
    PanelWalk(map, metrics, layout.panel, &painter, &palette).Walk();
    painter.restore();
}

// Matches the picture only when given the same bounds and metrics as the painting. Among the
// worlds in the hex that was hit, it returns the index in map.worlds of the mark whose centre is
// nearest the point; a hex without a world gives none.
std::optional<std::size_t> HexMapWorldAt(const QRectF& bounds, const HexMap& map, const QFontMetricsF& metrics,
                                         const QPointF& point) {
    const HexMapLayout layout = LayOutHexMap(bounds, map, metrics);
    const auto hex = layout.HexAt(point);
    if (!hex) return std::nullopt;
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < map.worlds.size(); ++i) {
        if (map.worlds[i].place != *hex) continue;
        const QPointF offset = point - layout.MarkCentre(map.worlds[i]);
        const double distance = QPointF::dotProduct(offset, offset);
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace kolvane
