#pragma once

#include "sector/SectorTable.h"
#include "sheet/SheetSource.h"

#include <QDate>

#include <cstddef>
#include <vector>

namespace kolvane {

// What a sheet of an open table is made from: the worlds of the rows in the
// order given (the sector window's sort order, or the file's), each with its
// economy for the table's seed; the rows without a world, in the file's
// order, as left out; the batch total. Made on the GUI thread, a copy the
// sheet's job owns.
SheetSource SheetSourceOf(const SectorTable& table, const SectorEconomies& economies,
                          const std::vector<std::size_t>& order, QDate date);

// The rows in the file's own order.
std::vector<std::size_t> FileOrder(const SectorTable& table);

}  // namespace kolvane
