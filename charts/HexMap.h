#pragma once

#include "batch/HexPlace.h"
#include "batch/InputWorld.h"
#include "generator/EconomyRecord.h"
#include "report/NumberFormat.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kolvane {

// The map of a table's worlds: each at its hex, with its name, its starport
// and a mark coloured by a figure of its economy. Plain data, made once from
// the table and its economies, so the window, a saved picture and the sheet
// draw the same map.

// A labelled value along a scale's colour bar.
struct MapTick {
    double share = 0;  // 0 to 1 along the bar
    QString text;
};

// How the marks' colours stand for the figure.
struct MapScale {
    enum class Kind {
        Log,         // a positive value's colour by its decade; zero (or less) marked apart
        Linear,      // from the lowest value to the highest
        Categories,  // one colour per word (the trade balance: Deficit, Excess)
    };
    Kind kind = Kind::Linear;
    QString figure;  // "Final gross world product"
    double low = 0;  // the scale's ends: the lowest and highest value (the lowest positive one on a log scale)
    double high = 0;
    bool zeros = false;          // on a log scale: some world's value is zero, marked apart
    QStringList categories;      // in the order of their colours
    std::vector<MapTick> ticks;  // a Log or Linear scale's labels: its decades, or its ends and middle

    // The colour of a value, or of a category's word.
    QColor ColourOf(double value) const;
    QColor ColourOf(const QString& category) const;
    // Where a value stands along the scale, 0 to 1 (a log scale's zero: 0).
    double ShareOf(double value) const;
};

// The colour a zero takes on a log scale: no colour of the scale, so it is not
// read as the smallest value.
QColor ZeroMarkColour();

// One world on the map.
struct MapWorld {
    std::size_t index = 0;  // the caller's index of the world (its row)
    HexPlace place;
    QString name;       // its name, or its profile when it has none
    QString starport;   // the best starport's letter, "X" for none
    double value = 0;   // the figure, for a Log or Linear scale
    QString category;   // the figure's word, for a Categories scale
    QString valueText;  // the figure as the report writes it
    int slot = 0;       // of the worlds that share its hex, which one this is
    int sharing = 1;    // and how many worlds share it
};

struct HexMap {
    int columns = kSubsectorColumns;  // 8 by 10, or 32 by 40 for a sector
    int rows = kSubsectorRows;
    MapScale scale;
    std::vector<MapWorld> worlds;
    // Said beside the map: the worlds without a place, or with one that
    // cannot be read, and the hexes two worlds share. In the players' words
    // on a handout (only the names of the worlds not on the map).
    QString asideTitle;
    QStringList aside;

    bool IsSector() const { return columns > kSubsectorColumns; }
    QColor ColourOf(const MapWorld& world) const;
    // What hovering over a world shows: "Sable (0303), starport C: final gross world product 1,882.717".
    QString HoverText(const MapWorld& world) const;
    // One sentence for a screen reader and a saved picture's description.
    QString Summary() const;
};

// A world of the table to go on the map, with its economy.
struct MapInput {
    std::size_t index = 0;     // the caller's index, given back in MapWorld::index
    std::uint64_t number = 0;  // the row, counting from 1, for the problems
    const InputWorld* world = nullptr;
    const EconomyRecord* record = nullptr;
};

// The figure a map is coloured by when none is chosen: the final gross world product.
std::size_t DefaultMapField();
// A figure's name as a map's legend and hover text give it: "Final gross world product".
QString FigureName(std::size_t field);

// Who reads the map: the referee is told every problem, with its row; the
// players only which worlds are not on the map.
enum class MapReader { Referee, Players };

// How a front end words a problem of a row ("Row 31: world 'Falk', ...").
using ProblemWording = std::function<QString(const InputProblem& problem)>;

// Makes the map of the worlds, their places read from the cells of the
// column `placeColumn` (headed `columnName`), coloured by the record field
// `field` (an index into kRecordFields): a numeric field on a log scale when
// its values span more than two decades and none is negative, else on a
// linear one; a text field (the trade balance) by its words. The referee's
// map says each problem with a place in the front end's words.
HexMap MakeHexMap(const std::vector<MapInput>& inputs, std::size_t placeColumn, std::string_view columnName,
                  std::size_t field, const NumberSeparators& separators, MapReader reader,
                  const ProblemWording& wording);

}  // namespace kolvane
