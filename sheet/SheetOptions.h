#pragma once

#include "sheet/SheetColumns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// Who the sheet is for: the referee's sheet shows the seed, every world's
// dice, the rows left out and, when chosen, how each figure was made; the
// players' handout shows the worlds and their economies alone.
enum class SheetKind { Referee, Handout };

// What goes on a sheet besides the heading, the table of worlds and each
// world's report.
struct SheetOptions {
    SheetKind kind = SheetKind::Referee;
    bool explanations = false;  // every figure's steps; the referee's sheet only
    bool histograms = false;    // each world's exact histogram beside its report
    bool productChart = false;  // the bar chart of every world's product, after the table

    // The map of the worlds on the first page: on, off, or (none) whenever
    // the table has a place column.
    std::optional<bool> map{};
    // The header of the column the worlds' places are read from; empty: the
    // column headed "hex", "location", "loc" or "position".
    std::string placeColumn{};
    // The figure the map's marks are coloured by, an index into
    // kRecordFields; none: the final gross world product.
    std::optional<std::size_t> mapField{};
    // The table's columns, in order (see SheetColumnsNamed); none: the
    // table's own columns, then the economy's main figures (DefaultSheetColumns).
    std::optional<std::vector<SheetColumn>> columns{};

    bool ShowsDice() const { return kind == SheetKind::Referee; }
    bool ShowsExplanations() const { return explanations && ShowsDice(); }
};

}  // namespace kolvane
