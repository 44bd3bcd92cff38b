#pragma once

#include "batch/DescriptorReader.h"
#include "batch/WorldReader.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kolvane {

// Told after each block how far the reading has come: the bytes read and the
// file's size (0 when unknown). It may throw to stop the reading.
using AfterBlock = std::function<void(std::uint64_t bytesRead, std::uint64_t fileSize)>;

// Reads a whole world file, every block of it through the reader, moving the
// lines or rows to the end of `rows` as they end, and finishes the reader.
// Throws InputError where the input or the reader stops; the rows moved
// before stay, and the reader's TakeRowsInto collects those it had ended by then.
void ReadAllRows(WorldReader& reader, DescriptorReader& bytes, std::vector<InputRow>& rows,
                 const AfterBlock& afterBlock = {});

}  // namespace kolvane
