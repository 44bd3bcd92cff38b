// Re-reading an edited row: whatever a header and a row's cells hold, the
// row read again from its cells after the header (as the sector window
// reads a changed cell) is what the same row gives when the table is read
// from its file: the same world, the same problem, or nothing for an empty
// row. A problem names the row and a reason on one line.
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

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == separator) {
            parts.emplace_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// A row as a CSV file holds it, every cell quoted.
std::string CsvRow(const std::vector<std::string>& cells, char delimiter) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += delimiter;
        line += '"';
        for (const char c : cells[i]) line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line + "\r\n";
}

bool SameRow(const kolvane::InputRow& a, const kolvane::InputRow& b) {
    if (a.number != b.number || a.notes.size() != b.notes.size()) return false;
    if (a.World() && b.World()) {
        return a.World()->world == b.World()->world && a.World()->name == b.World()->name &&
               a.World()->cells == b.World()->cells;
    }
    if (a.Problem() && b.Problem()) {
        return a.Problem()->reason == b.Problem()->reason && a.Problem()->column == b.Problem()->column &&
               a.Problem()->value == b.Problem()->value;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char delimiter = (data[0] & 1) != 0 ? ';' : ',';
    // The header's cells, then the row's, the cells parted by 0x1f and the rows by 0x1e.
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t parting = rest.find('\x1e');
    if (parting == std::string_view::npos) return 0;
    const std::vector<std::string> header = Split(rest.substr(0, parting), '\x1f');
    const std::vector<std::string> cells = Split(rest.substr(parting + 1), '\x1f');
    const std::string headerRow = CsvRow(header, delimiter);

    kolvane::WorldTableReader window(delimiter, {}, "fuzz.csv");
    try {
        window.Feed(headerRow);
        window.TakeRows();
    } catch (const kolvane::InputError&) {
        return 0;  // a header no world can be read under: nothing is edited under it
    }
    if (!window.HasHeader()) return 0;
    const std::optional<kolvane::InputRow> edited = window.ReadCells(2, cells);

    kolvane::WorldTableReader file(delimiter, {}, "fuzz.csv");
    file.Feed(headerRow + CsvRow(cells, delimiter));
    file.Finish();
    const std::vector<kolvane::InputRow> rows = file.TakeRows();

    Check(edited.has_value() == !rows.empty());
    if (!edited) return 0;
    Check(rows.size() == 1 && SameRow(*edited, rows.front()));
    if (const auto* problem = edited->Problem()) {
        Check(problem->place == kolvane::InputProblem::Place::Row && problem->number == 2);
        Check(!problem->reason.empty() && problem->reason.find('\n') == std::string::npos);
    }
    return 0;
}
