#pragma once

#include <QAccessible>

#include <cstddef>
#include <optional>
#include <vector>

namespace kolvane {

class MapView;

// Lets a screen reader see a map as its worlds: the map's accessible
// interface has one child per world, named by the world, described by what
// hovering over it tells, where its hex is drawn, chosen by its press
// action. Called as a map is made, before it is named: an interface a
// screen reader asked for while the map was still being built (as a plain
// widget's) is let go, so the next question gets the map's.
void ClaimMapAccessibility(MapView& view);

// The accessible interfaces of a map's worlds, made as a screen reader asks
// for them and let go when the map shows other worlds or goes.
class MapWorldInterfaces {
public:
    explicit MapWorldInterfaces(MapView& view) : view_(view) {}
    ~MapWorldInterfaces();
    MapWorldInterfaces(const MapWorldInterfaces&) = delete;
    MapWorldInterfaces& operator=(const MapWorldInterfaces&) = delete;

    QAccessibleInterface* Of(std::size_t world);
    std::optional<std::size_t> WorldOf(const QAccessibleInterface* child) const;
    void Forget();

private:
    MapView& view_;
    std::vector<QAccessible::Id> ids_;
};

}  // namespace kolvane
