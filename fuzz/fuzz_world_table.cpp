// The table reader: any bytes, fed in pieces of any size, give rows that are
// either worlds whose cells line up with the header and whose texts read back
// as the same world, or problems that name their row and a reason; or the
// whole table is refused with a message that names where and why. Nothing else.
#include "batch/WorldTable.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckWorld(const kolvane::InputWorld& input, std::size_t columns) {
    Check(input.cells.size() == columns);
    const auto profile = kolvane::ParseProfile(kolvane::ProfileText(input.world.profile));
    Check(static_cast<bool>(profile) && *profile == input.world.profile);
    const auto codes = kolvane::ParseTradeCodes(kolvane::TradeCodesText(input.world.codes));
    Check(static_cast<bool>(codes) && *codes == input.world.codes);
    for (const char c : input.name) Check(static_cast<unsigned char>(c) >= 0x20);
}

void CheckRows(const kolvane::WorldTableReader& reader, const std::vector<kolvane::InputRow>& rows) {
    for (const auto& row : rows) {
        if (const auto* world = row.World()) {
            CheckWorld(*world, reader.Header().size());
            for (const auto& note : row.notes) Check(note.number == row.number && !note.reason.empty());
        } else {
            const auto& problem = *row.Problem();
            Check(problem.place == kolvane::InputProblem::Place::Row && problem.number == row.number);
            Check(!problem.reason.empty() && problem.reason.find('\n') == std::string::npos);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks the separator (found from the header, or given)
    // and the size of the pieces.
    constexpr std::optional<char> kDelimiters[] = {std::nullopt, ',', ';', '\t'};
    const std::optional<char> delimiter = kDelimiters[data[0] & 3];
    const std::size_t piece = 1 + (data[0] >> 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    kolvane::WorldTableReader reader(delimiter, {}, "fuzz.csv");
    try {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            reader.Feed(bytes.substr(at, piece));
            CheckRows(reader, reader.TakeRows());
        }
        reader.Finish();
        CheckRows(reader, reader.TakeRows());
    } catch (const kolvane::InputError& error) {
        const auto& problem = error.Problem();
        const std::string_view message = error.what();
        Check(message.find('\n') == std::string_view::npos);
        // Only a row's quoting or the header stops a table, and it says which row.
        Check(problem.place == kolvane::InputProblem::Place::Row && problem.number >= 1 && !problem.reason.empty());
    }
    return 0;
}
