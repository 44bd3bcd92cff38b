#pragma once

#include "generator/World.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// How machine-readable outputs describe a world before its figures: each
// member's key, in order, and its text. JSON gives the name as a string (null
// without one) and a list as an array of its comma-separated items; CSV gives
// each text as it is.
struct WorldMember {
    enum class Kind { Name, Text, List };
    std::string_view key;
    Kind kind;
    std::string (*text)(const InputWorld& input);
};
inline constexpr std::array<WorldMember, 4> kWorldMembers = {{
    {"name", WorldMember::Kind::Name, [](const InputWorld& input) { return input.name; }},
    {"profile", WorldMember::Kind::Text, [](const InputWorld& input) { return ProfileText(input.world.profile); }},
    {"tradeCodes", WorldMember::Kind::List, [](const InputWorld& input) { return TradeCodesText(input.world.codes); }},
    {"starports", WorldMember::Kind::List,
     [](const InputWorld& input) { return StarportsText(input.world.starports); }},
}};
// The keys of a run's dice, after the world's members, and of a table row's
// cells, which JSON gives after the starports.
inline constexpr std::string_view kDiceKey = "dice";
inline constexpr std::string_view kColumnsKey = "columns";
// The key of the last column a CSV output gives a row passed over for its problem.
inline constexpr std::string_view kProblemKey = "problem";

// The columns of a table input, in the table's order: the header's cells.
using TableHeader = std::span<const std::string>;

}  // namespace kolvane
