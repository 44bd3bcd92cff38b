#include "charts/HexMapSteps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kolvane {
namespace {

const double kRoot3 = std::sqrt(3.0);
constexpr double kTolerance = 1e-9;

// A world's mark on the grid, in hex radii from the centre of hex 0101:
// columns 1.5 radii apart, each even column half a hex lower, the worlds of
// a shared hex spread across it as the drawing spreads them.
struct GridPoint {
    double x;
    double y;
};

GridPoint PointOf(const MapWorld& world) {
    const HexPlace& place = world.place;
    double x = 1.5 * (place.column - 1);
    if (world.sharing > 1) x += -0.5 + (world.slot + 0.5) / world.sharing;
    const double y = kRoot3 * (place.row - 1) + (place.column % 2 == 0 ? kRoot3 / 2 : 0);
    return {x, y};
}

// How far a world lies along the step's direction, and across it.
struct Offset {
    double along;
    double across;
};

Offset OffsetOf(GridPoint from, GridPoint to, MapStep step) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    switch (step) {
        case MapStep::Left:
            return {-dx, std::abs(dy)};
        case MapStep::Right:
            return {dx, std::abs(dy)};
        case MapStep::Up:
            return {-dy, std::abs(dx)};
        case MapStep::Down:
        default:
            return {dy, std::abs(dx)};
    }
}

// How far across a world may lie for each unit it lies along the step's
// direction: a column of hexes is a straight line, so Up and Down keep
// within 45 degrees of it; a row of hexes zigzags half a hex up and down
// (its neighbours 30 degrees off), so Left and Right reach 60 degrees.
double Widest(MapStep step) {
    return step == MapStep::Left || step == MapStep::Right ? kRoot3 : 1.0;
}

}  // namespace

std::vector<std::size_t> WorldsInPlaceOrder(const HexMap& map) {
    std::vector<std::size_t> order(map.worlds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const MapWorld& first = map.worlds[a];
        const MapWorld& second = map.worlds[b];
        if (first.place != second.place) return first.place < second.place;
        return first.slot < second.slot;
    });
    return order;
}

std::optional<std::size_t> StepOnMap(const HexMap& map, std::optional<std::size_t> from, MapStep step) {
    if (map.worlds.empty()) return std::nullopt;
    const std::vector<std::size_t> order = WorldsInPlaceOrder(map);
    if (step == MapStep::Last) return order.back();
    if (step == MapStep::First || !from || *from >= map.worlds.size()) return order.front();

    const GridPoint start = PointOf(map.worlds[*from]);
    std::optional<std::size_t> best;
    double bestScore = 0;
    // In the order of the hexes, so of two worlds as near the first is taken.
    for (const std::size_t candidate : order) {
        if (candidate == *from) continue;
        const Offset offset = OffsetOf(start, PointOf(map.worlds[candidate]), step);
        if (offset.along <= kTolerance || offset.across > Widest(step) * offset.along + kTolerance) continue;
        const double score = std::hypot(offset.along, offset.across) + offset.across;
        if (!best || score < bestScore - kTolerance) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace kolvane
