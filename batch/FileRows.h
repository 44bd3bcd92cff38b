#pragma once

#include "batch/WorldReader.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kolvane {

// The next block of a file's text; empty only at its end. It may throw to
// stop the reading.
using NextBlock = std::function<std::string_view()>;

// Reads a whole world file, every block of it through the reader, moving the
// lines or rows to the end of `rows` as they end, and finishes the reader.
// fileSize (0 when unknown) makes room for about as many rows as the file
// holds. Throws InputError where the input or the reader stops; the rows
// moved before stay, and the reader's TakeRowsInto collects those it had
// ended by then.
void ReadAllRows(WorldReader& reader, const NextBlock& next, std::uint64_t fileSize, std::vector<InputRow>& rows);

}  // namespace kolvane
