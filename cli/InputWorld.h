#pragma once

#include "generator/World.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolvane {

// One world as the input gave it: the world itself, the name the referee
// gave it (empty when none), and for a table the row's cells, every column
// as it was read.
struct InputWorld {
    World world;
    std::string name;
    std::vector<std::string> cells;

    // "Regina (766A500)", or the profile alone for a world without a name.
    std::string Title() const;
    // "World Regina (766A500), trade codes: In,Ri, starports: none": the line
    // that opens an explanation or a statistics table.
    std::string Heading() const;
    // What a seeded batch draws this world's dice from: its name, or for a
    // world without one its profile and trade codes ("766A500 Ag,Ri").
    std::string Identity() const;
};

// The columns of a table input, in the table's order: the header's cells.
using TableHeader = std::span<const std::string>;

}  // namespace kolvane
