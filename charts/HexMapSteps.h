#pragma once

#include "charts/HexMap.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kolvane {

// A move of the keyboard's place among a map's worlds.
enum class MapStep { Left, Right, Up, Down, First, Last };

// The world a step from `from` (an index into map.worlds) goes to, as the
// arrow keys move on a map: the nearest world that way, the one nearer the
// straight line first. Up and Down follow the column of hexes, no more than
// 45 degrees off it; Left and Right go across the columns, no more than 60
// degrees off, as a row of hexes zigzags half a hex up and down. Worlds
// that share a hex stand side by side. First and Last go to the first and
// last world in the order of their hexes' numbers (0101, 0102, … 0201, …).
// From no world any step goes to the first. None where no world lies that way.
std::optional<std::size_t> StepOnMap(const HexMap& map, std::optional<std::size_t> from, MapStep step);

// The worlds in the order of their hexes' numbers, those that share a hex in
// the order they are drawn: the order First and Last follow.
std::vector<std::size_t> WorldsInPlaceOrder(const HexMap& map);

}  // namespace kolvane
