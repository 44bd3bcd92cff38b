#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// Where the economy columns that this program's CSV, TSV and workbook
// outputs append to a table start in its header: the dice column, then
// every record field's column by its key in record order, optionally the
// problem column, then nothing but empty headers. Nothing when the header
// does not end so: a table of the referee's own whose columns merely share
// some of the names is left as it is.
std::optional<std::size_t> AppendedEconomyStart(const std::vector<std::string>& header);

}  // namespace kolvane
