// The line file's framing: any bytes, fed in blocks of any sizes, give the
// same lines as the same bytes fed at once: the same numbers, the same
// worlds, the same problems. Line numbers rise; a problem names its line.
#include "batch/WorldReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

std::vector<kolvane::InputRow> ReadAll(std::string_view bytes, const std::vector<std::size_t>& blocks) {
    kolvane::WorldReader reader(kolvane::InputFormat::Lines, {}, "fuzz.txt");
    std::vector<kolvane::InputRow> rows;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t block = blocks.empty() ? bytes.size() : blocks[i % blocks.size()];
        reader.Feed(bytes.substr(at, block));
        reader.TakeRowsInto(rows);
        at += block;
    }
    reader.Finish();
    reader.TakeRowsInto(rows);
    return rows;
}

bool SameRow(const kolvane::InputRow& a, const kolvane::InputRow& b) {
    if (a.number != b.number || a.notes.size() != b.notes.size()) return false;
    if (a.World() && b.World()) {
        return a.World()->world == b.World()->world && a.World()->name == b.World()->name &&
               a.World()->cells == b.World()->cells;
    }
    if (a.Problem() && b.Problem()) {
        return a.Problem()->reason == b.Problem()->reason && a.Problem()->value == b.Problem()->value &&
               a.Problem()->cells == b.Problem()->cells;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first bytes up to a zero are the sizes of the blocks, taken in turn.
    std::vector<std::size_t> blocks;
    std::size_t at = 0;
    for (; at < size && data[at] != 0 && blocks.size() < 16; ++at) blocks.push_back(data[at]);
    if (at < size && data[at] == 0) ++at;
    if (blocks.empty()) blocks.push_back(1);
    const std::string_view bytes(reinterpret_cast<const char*>(data + at), size - at);

    const std::vector<kolvane::InputRow> whole = ReadAll(bytes, {});
    const std::vector<kolvane::InputRow> pieces = ReadAll(bytes, blocks);
    Check(whole.size() == pieces.size());
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        Check(SameRow(whole[i], pieces[i]));
        Check(whole[i].number > last);
        last = whole[i].number;
        if (const auto* problem = whole[i].Problem()) {
            Check(problem->place == kolvane::InputProblem::Place::Line && problem->number == whole[i].number);
            Check(!problem->reason.empty() && problem->reason.find('\n') == std::string::npos);
        }
    }
    return 0;
}
