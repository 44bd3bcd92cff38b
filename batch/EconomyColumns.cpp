/*
 * Walks back from the header's end past empty names and one problem key, then matches the dice key
 * and every field key in order.
 */
#include "batch/EconomyColumns.h"

#include "batch/InputWorld.h"
#include "generator/RecordFields.h"

#include <algorithm>

namespace kolvane {

std::optional<std::size_t> AppendedEconomyStart(const std::vector<std::string>& header) {
    std::size_t end = header.size();
    while (end > 0 && header[end - 1].empty()) --end;
    if (end > 0 && header[end - 1] == kProblemKey) --end;
    // Too few names are left to hold the dice and field columns.
    if (end < kRecordFieldCount + 1) return std::nullopt;
    const std::size_t start = end - kRecordFieldCount - 1;
    if (header[start] != kDiceKey) return std::nullopt;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        if (header[start + 1 + i] != kRecordFields[i].key) return std::nullopt;
    }
    return start;
}

}  // namespace kolvane
