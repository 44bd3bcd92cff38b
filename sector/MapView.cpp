/*
 * Shows a HexMap as a PictureView and keeps one marked world, which a click, the arrow, Home and
 * End keys or a screen reader's action move through Choose. Layout and hit testing are worked out
 * from the widget's rect and font on each call, so tooltips, clicks and accessible bounds match
 * what is painted. Each Show or ShowNone drops the world interfaces and sends a reorder event.
 */
#include "sector/MapView.h"

#include "sector/MapAccessible.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace kolvane {
namespace {

// Copied and saved pictures: a subsector's hexes large enough for their
// names, a sector's sixteen subsectors as legible as a subsector's.
constexpr int kSubsectorPictureWidth = 1000;
constexpr int kSectorPictureWidth = 2000;
// Border in pixels around the map, on screen and in pictures alike; MapBounds and PictureSize both
// use it.
constexpr double kMargin = 6;

}  // namespace

MapView::MapView(QWidget* parent)
    : PictureView(parent), accessibleWorlds_(std::make_unique<MapWorldInterfaces>(*this)) {
    // Comes after accessibleWorlds_ is made, which the map's interface needs for its children.
    ClaimMapAccessibility(*this);
    setObjectName(QStringLiteral("hexMap"));
    setAccessibleName(QStringLiteral("Map of the worlds"));
    setMouseTracking(true);
    ShowNone(QStringLiteral("Open a table to see its worlds on the map."));
}

MapView::~MapView() = default;

void MapView::Show(HexMap map, const QString& title) {
    accessibleWorlds_->Forget();
    map_ = std::move(map);
    // A mark kept across maps survives only if its index exists in the new one, where it may name
    // another world.
    if (marked_ && *marked_ >= map_.worlds.size()) marked_.reset();
    Shown(title, map_.Summary());
    // A screen reader reads the worlds anew.
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void MapView::ShowNone(const QString& why) {
    accessibleWorlds_->Forget();
    map_ = HexMap();
    marked_.reset();
    Clear(why);
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void MapView::Mark(std::optional<std::size_t> world) {
    // An index outside the map counts as no mark; an unchanged mark neither repaints nor speaks.
    if (world && *world >= map_.worlds.size()) world.reset();
    if (world == marked_) return;
    marked_ = world;
    update();
    if (marked_ && hasFocus()) TellScreenReader(*marked_);
}

QRectF MapView::MapBounds(const QRectF& area) {
    return area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

HexMapLayout MapView::Layout() const {
    return LayOutHexMap(MapBounds(QRectF(rect())), map_, QFontMetricsF(font(), this));
}

std::optional<std::size_t> MapView::WorldAt(const QPointF& point) const {
    if (!HasWorlds()) return std::nullopt;
    return HexMapWorldAt(MapBounds(QRectF(rect())), map_, QFontMetricsF(font(), this), point);
}

QRectF MapView::HexBounds(std::size_t world) const {
    if (world >= map_.worlds.size()) return {};
    const HexMapLayout layout = Layout();
    const QPointF centre = layout.Centre(map_.worlds[world].place);
    // The box is 2·size wide and √3·size high around the hex's centre; with size 20 it is 40 by
    // about 34.6.
    const double half = std::sqrt(3.0) / 2 * layout.size;
    return {centre.x() - layout.size, centre.y() - half, 2 * layout.size, 2 * half};
}

QSize MapView::sizeHint() const {
    return {480, 460};
}

QSize MapView::minimumSizeHint() const {
    return {240, 200};
}

QSize MapView::PictureSize() const {
    const int width = map_.IsSector() ? kSectorPictureWidth : kSubsectorPictureWidth;
    // The map is fitted at the picture's width less margins: a sector lays out in 1988, then 12 is
    // added back and rounded up.
    const double height = HexMapHeightForWidth(map_, width - 2 * kMargin, QFontMetricsF(font()));
    return {width, static_cast<int>(std::ceil(height + 2 * kMargin))};
}

void MapView::Paint(QPainter& painter, const QRectF& area) const {
    painter.fillRect(area, palette().color(QPalette::Base));
    PaintHexMap(painter, MapBounds(area), map_, Title(), palette(), marked_);
    // The keyboard's place: the arrow keys move the mark while the map has the focus.
    if (hasFocus() && painter.device() == this) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// Click, keys and accessible actions all end here, so each marks the world and emits WorldChosen.
void MapView::Choose(std::size_t world) {
    if (world >= map_.worlds.size()) return;
    Mark(world);
    emit WorldChosen(world);
}

// Over a world: its name, place and figure; elsewhere nothing, so the tip
// does not hide the hexes around the pointer.
bool MapView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return PictureView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto world = WorldAt(help->pos())) {
        QToolTip::showText(help->globalPos(), map_.HoverText(map_.worlds[*world]), this, HexBounds(*world).toRect());
    } else {
        QToolTip::hideText();
        // The event counts as handled either way, so the widget's general tooltip handling never
        // runs here.
        event->ignore();
    }
    return true;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    // Only the left button chooses; a press between hexes changes nothing.
    if (event->button() != Qt::LeftButton) return;
    if (const auto world = WorldAt(event->position())) Choose(*world);
}

void MapView::keyPressEvent(QKeyEvent* event) {
    // With no worlds every key goes to PictureView, as do all keys but arrows, Home and End.
    if (!HasWorlds()) {
        PictureView::keyPressEvent(event);
        return;
    }
    std::optional<MapStep> step;
    switch (event->key()) {
        case Qt::Key_Left:
            step = MapStep::Left;
            break;
        case Qt::Key_Right:
            step = MapStep::Right;
            break;
        case Qt::Key_Up:
            step = MapStep::Up;
            break;
        case Qt::Key_Down:
            step = MapStep::Down;
            break;
        case Qt::Key_Home:
            step = MapStep::First;
            break;
        case Qt::Key_End:
            step = MapStep::Last;
            break;
        default:
            PictureView::keyPressEvent(event);
            return;
    }
    // When StepOnMap finds no world that way, the mark stays.
    if (const auto world = StepOnMap(map_, marked_, *step)) Choose(*world);
}

void MapView::focusInEvent(QFocusEvent* event) {
    PictureView::focusInEvent(event);
    update();
    if (marked_) TellScreenReader(*marked_);
}

void MapView::focusOutEvent(QFocusEvent* event) {
    PictureView::focusOutEvent(event);
    update();
}

// The keyboard's place is on a world: a screen reader says it.
void MapView::TellScreenReader(std::size_t world) {
    // With no active accessibility client nothing is built; otherwise the world's child interface
    // gets Focus, then Selection.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(this);
    if (map == nullptr) return;
    QAccessibleInterface* child = map->child(static_cast<int>(world));
    if (child == nullptr) return;
    QAccessibleEvent focus(child, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selected(child, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
}

}  // namespace kolvane
