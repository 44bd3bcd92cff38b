#pragma once

#include "charts/HexMap.h"
#include "charts/HexMapDrawing.h"
#include "charts/HexMapSteps.h"
#include "sector/MapAccessible.h"
#include "sector/PictureView.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace kolvane {

// The map of the table's worlds on their hexes, drawn to fill the pane, the
// selected world's hex outlined. A world is chosen by a click on its hex or
// by the keys (the arrow keys to the nearest world that way, Home and End
// to the first and last in the order of their hexes), which selects it in
// the table; hovering over a world tells its figure. A screen reader finds
// each world as a child of the map, named, where its hex is drawn.
class MapView final : public PictureView {
    Q_OBJECT

public:
    explicit MapView(QWidget* parent);
    ~MapView() override;

    void Show(HexMap map, const QString& title);
    // No map, and why not.
    void ShowNone(const QString& why);
    // Marks a world (an index into the map's worlds, the selected one), or none.
    void Mark(std::optional<std::size_t> world);
    std::optional<std::size_t> Marked() const { return marked_; }
    const HexMap& Map() const { return map_; }
    bool HasWorlds() const { return HasPicture() && !map_.worlds.empty(); }
    // What a screen reader is told of each world.
    MapWorldInterfaces& AccessibleWorlds() const { return *accessibleWorlds_; }

    // Where the map is drawn within a picture or the widget: a margin in,
    // clear of the keyboard's frame.
    static QRectF MapBounds(const QRectF& area);
    // Where the map is drawn in the widget: its hexes, and the world at a point.
    HexMapLayout Layout() const;
    std::optional<std::size_t> WorldAt(const QPointF& point) const;
    // A world's hex, in the widget's coordinates.
    QRectF HexBounds(std::size_t world) const;
    // Chooses a world as a click on it does.
    void Choose(std::size_t world);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose a world.
    void WorldChosen(std::size_t world);

protected:
    void Paint(QPainter& painter, const QRectF& area) const override;
    QSize PictureSize() const override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TellScreenReader(std::size_t world);

    HexMap map_;
    std::optional<std::size_t> marked_;
    std::unique_ptr<MapWorldInterfaces> accessibleWorlds_;
};

}  // namespace kolvane
