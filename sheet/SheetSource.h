#pragma once

#include "batch/BatchTotal.h"
#include "batch/FigureStatistics.h"
#include "batch/InputWorld.h"
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "generator/RunEconomy.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// A world as the sheet lists it: where the table holds it ("row 2", its
// index among the table's rows and its number as the file counts rows), the
// world (with its row's cells), and its economy for the sheet's seed.
struct SheetWorld {
    QString place;
    std::size_t row = 0;
    InputWorld input;
    RunOutcome outcome;
    std::uint64_t number = 0;
};

// What a sheet is made from: an open table with its economies, in the order
// the sheet lists the worlds. Plain data, copied from the window's table or
// read by kolvane --sheet, so the sheet can be made off the GUI thread.
struct SheetSource {
    QString fileName;
    // A table's header, which each world's cells follow; empty for a file
    // of lines, whose worlds are shown by their name, profile, codes and starports.
    std::vector<QString> sourceColumns;
    std::uint64_t seed = 0;
    QDate date;
    std::vector<SheetWorld> worlds;
    // The rows that hold no world, each as where it is and what is wrong.
    std::vector<QString> leftOut;
    // The batch total over `runs` runs of each world, its members in
    // BatchTotal::kMembers' order (final gross world product, government budget).
    std::uint64_t runs = 1;
    std::array<FigureSummary, BatchTotal::kMembers.size()> totals{};
};

// What a sheet of a table is made from: the table's header; the worlds of
// the rows in the order given (a window's sort order, or the file's), each
// with its row's cells and its economy for the table's seed; the rows
// without a world, in the file's order, as left out; the batch total. A copy
// the sheet's job owns.
SheetSource SheetSourceOf(const WorldFile& table, const TableEconomies& economies,
                          const std::vector<std::size_t>& order, QDate date);

// The rows in the file's own order.
std::vector<std::size_t> FileOrder(const WorldFile& table);

}  // namespace kolvane
