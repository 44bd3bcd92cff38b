#pragma once

#include <cstdint>

namespace kolvane {

// Who the sheet is for: the referee's sheet shows the seed, every world's
// dice and, when chosen, how each figure was made; the players' handout shows
// the worlds and their economies alone.
enum class SheetKind { Referee, Handout };

// What goes on a sheet besides the heading, the table of worlds and each
// world's report.
struct SheetOptions {
    SheetKind kind = SheetKind::Referee;
    bool explanations = false;  // every figure's steps; the referee's sheet only
    bool histograms = false;    // each world's histogram beside its report
    bool productChart = false;  // the bar chart of every world's product, after the table
    std::uint64_t histogramRuns = 1000;

    bool ShowsDice() const { return kind == SheetKind::Referee; }
    bool ShowsExplanations() const { return explanations && ShowsDice(); }
};

}  // namespace kolvane
