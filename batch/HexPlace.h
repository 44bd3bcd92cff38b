#pragma once

#include "batch/InputProblem.h"
#include "batch/InputWorld.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kolvane {

// Where a world stands on a map of hexes: its column and row, counting from
// 1, as a referee writes them in four digits "CCRR" ("0304": column 3, row 4).
struct HexPlace {
    int column = 0;
    int row = 0;

    std::string Text() const;  // "0304"
    friend bool operator==(const HexPlace&, const HexPlace&) = default;
    friend auto operator<=>(const HexPlace&, const HexPlace&) = default;
};

// A subsector is 8 columns by 10 rows; a sector, 4 by 4 subsectors lettered
// A-P across and down, is 32 by 40.
inline constexpr int kSubsectorColumns = 8;
inline constexpr int kSubsectorRows = 10;
inline constexpr int kSectorColumns = 32;
inline constexpr int kSectorRows = 40;

// Whether a place lies in the first subsector, the one "0101"-"0810" covers.
bool InFirstSubsector(const HexPlace& place);

// The letter of the sector's subsector a place lies in, 'A' to 'P'.
char SubsectorLetter(const HexPlace& place);

// The column a table's places are read from: the one named (`given`, compared
// without regard to case), or else the one headed "hex", "location", "loc" or
// "position". None when the table has no such column, with the problem when
// that is worth telling: a named column the header lacks, or two columns
// that could both be meant.
struct PlaceColumn {
    std::optional<std::size_t> index;
    std::optional<InputProblem> problem;
};
PlaceColumn FindPlaceColumn(TableHeader header, std::string_view given);

// A cell read as a place: four digits "CCRR", blanks around them ignored. A
// place a spreadsheet wrote as a number is read back too: "304" is "0304",
// its leading zero dropped. Anything else, or a column or row outside the
// sector, is a problem naming the column and the value.
std::variant<HexPlace, InputProblem> ReadPlace(std::string_view cell, std::string_view column);

// A world of a table, to be put on a map: which row it came from, its name
// (empty when it has none), and its cell in the place column.
struct PlaceRow {
    std::uint64_t number = 0;  // the row, counting from 1 as the file's rows are
    std::string_view name;
    std::string_view cell;
};

// Every world's place, or why it has none, and the hexes that hold more than
// one world. Each problem names its row, the column, the value and the world.
struct TablePlaces {
    std::vector<std::optional<HexPlace>> places;  // one per row given, in order
    std::vector<InputProblem> problems;           // rows without a place, or with a bad one
    std::vector<InputProblem> shared;             // one per hex with two or more worlds, naming them all
};
TablePlaces ReadPlaces(const std::vector<PlaceRow>& rows, std::string_view column);

}  // namespace kolvane
