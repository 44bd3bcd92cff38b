// The table reader: any bytes, fed in pieces of any size, either give worlds
// whose cells line up with the header and whose texts read back as the same
// world, or a refusal that names where and why; nothing else.
#include "cli/CliError.h"
#include "cli/WorldTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks the separator and the size of the pieces.
    const char delimiter = (data[0] & 1) ? '\t' : ',';
    const std::size_t piece = 1 + (data[0] >> 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    kolvane::WorldTableReader reader(delimiter, {}, "fuzz.csv");
    try {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            reader.Feed(bytes.substr(at, piece));
            for (const auto& world : reader.TakeWorlds()) CheckWorld(world, reader.Header().size());
        }
        reader.Finish();
        for (const auto& world : reader.TakeWorlds()) CheckWorld(world, reader.Header().size());
    } catch (const kolvane::InputError& error) {
        const std::string_view message = error.what();
        Check(message.starts_with("fuzz.csv row ") && message.find('\n') == std::string_view::npos);
    }
    return 0;
}
