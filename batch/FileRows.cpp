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

void ReadAllRows(WorldReader& reader, const NextBlock& next, std::uint64_t fileSize, std::vector<InputRow>& rows) {
    bool first = true;
    for (std::string_view block = next(); !block.empty(); block = next()) {
        reader.Feed(block);
        reader.TakeRowsInto(rows);
        if (first) MakeRoom(rows, block.size(), fileSize);
        first = false;
    }
    reader.Finish();
    reader.TakeRowsInto(rows);
}

}  // namespace kolvane
