#include "batch/FileRows.h"

#include <algorithm>

namespace kolvane {
namespace {

// Room for more rows than this is made as they come.
constexpr std::uint64_t kMostRowsGuessed = std::uint64_t{1} << 22;

// After a file's first block, room for about as many rows as the whole file
// holds, so they are not moved again and again as the list grows.
void MakeRoom(std::vector<InputRow>& rows, std::uint64_t firstBlock, std::uint64_t fileSize) {
    if (rows.empty() || firstBlock == 0 || fileSize <= firstBlock) return;
    const std::uint64_t guess = rows.size() * (fileSize / firstBlock + 1);
    rows.reserve(static_cast<std::size_t>(std::min(guess, kMostRowsGuessed)));
}

}  // namespace

void ReadAllRows(WorldReader& reader, DescriptorReader& bytes, std::vector<InputRow>& rows,
                 const AfterBlock& afterBlock) {
    const std::uint64_t fileSize = bytes.FileSize().value_or(0);
    std::uint64_t read = 0;
    for (std::string_view block = bytes.Next(); !block.empty(); block = bytes.Next()) {
        reader.Feed(block);
        reader.TakeRowsInto(rows);
        if (read == 0) MakeRoom(rows, block.size(), fileSize);
        read += block.size();
        if (afterBlock) afterBlock(read, fileSize);
    }
    reader.Finish();
    reader.TakeRowsInto(rows);
}

}  // namespace kolvane
