/*
 * Reads a file of worlds into a SectorTable and rolls the economies of its rows. ReadSectorTable
 * opens the file through OpenFile, which closes it on every exit, and streams the rows through a
 * WorldReader. Its progress callback can throw JobCancelled to stop the reading. It then records
 * the columns, the separator and the reader, so that changed rows can be read again the same way.
 * RollEconomies rolls each row that has a world for the given number of runs, keeps that world's
 * first outcome and feeds every run into a BatchTotal. RollOneWorld rolls a single world once.
 */
#include "sector/SectorTable.h"

#include "batch/BatchRun.h"
#include "batch/DescriptorReader.h"
#include "batch/FileRows.h"
#include "batch/InputProblem.h"
#include "generator/MessageText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kolvane {
namespace {

// Closes the file however the reading ends.
class OpenFile {
public:
    // O_CLOEXEC keeps the descriptor out of any child process. A failure throws InputError naming
    // the path and the system's reason.
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw InputError("cannot open " + QuotedPath(path) + ": " + std::strerror(errno));
    }
    // Runs on every way out, including a JobCancelled thrown from the progress callback part way
    // through the file.
    ~OpenFile() { ::close(fd_); }
    // Copying is forbidden, so exactly one object ever closes a given descriptor.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Only '/' counts as a separator. For example, "maps/rim.csv" gives "rim.csv", and a path with no
// slash comes back unchanged.
std::string FileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For a file with one world per line, the column names are the keys of kWorldMembers, in their
// declared order.
std::vector<std::string> MemberKeys() {
    std::vector<std::string> keys;
    keys.reserve(kWorldMembers.size());
    for (const auto& member : kWorldMembers) keys.emplace_back(member.key);
    return keys;
}

}  // namespace

// Rows with a world are counted. Every other row holds a problem, which is how HasProblems
// compares this count with the row count.
std::size_t SectorTable::WorldCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const InputRow& row) { return row.World() != nullptr; }));
}

SectorTable ReadSectorTable(const std::string& path, const JobProgress& progress) {
    SectorTable table;
    table.path = path;
    table.format = InputFormatOfPath(path);
    const std::string name = FileName(path);
    OpenFile file(path);
    auto reader = std::make_shared<WorldReader>(table.format, ColumnNames{}, name);
    DescriptorReader bytes(file.Fd(), name);
    ReadAllRows(*reader, bytes, table.rows, [&](std::uint64_t read, std::uint64_t size) {
        // The byte count is clamped to the size, so a file that grows while being read never
        // reports more than done.
        if (!progress(std::min(read, size), size)) throw JobCancelled{};
    });
    table.sourceColumns = reader->IsTable() ? reader->Header() : MemberKeys();
    table.delimiter = reader->Delimiter();
    table.reader = std::move(reader);
    return table;
}

SectorEconomies RollEconomies(const std::vector<InputRow>& rows, std::uint64_t seed, std::uint64_t runs,
                              const JobProgress& progress) {
    SectorEconomies economies;
    economies.seed = seed;
    // There is one slot per row. A row without a world leaves its slot empty.
    economies.outcomes.resize(rows.size());
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    BatchTotal total(runs);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (const InputWorld* world = rows[index].World()) {
            std::uint64_t repetition = 0;
            // repetition counts this world's runs from 0. Only run 0 becomes the shown economy,
            // but every run goes into the total.
            batch.RollWorld(*world, runs, [&](const WorldResult& result) {
                if (repetition == 0) economies.outcomes[index] = result.outcome;
                total.Add(repetition++, result.outcome.record);
            });
            // Closes this world's runs in the total before the next world starts.
            total.EndWorld();
        }
        // A few hundred progress reports are plenty for a bar.
        if (index % 64 == 63 && !progress(index + 1, rows.size())) throw JobCancelled{};
    }
    // Finish runs before the world count and summaries are read.
    total.Finish();
    economies.totals.worlds = total.Worlds();
    economies.totals.runs = runs;
    for (std::size_t member = 0; member < BatchTotal::kMembers.size(); ++member) {
        economies.totals.figures[member] = total.Summary(member);
    }
    // The final report's answer is ignored, because the work is already done.
    progress(rows.size(), rows.size());
    return economies;
}

RunOutcome RollOneWorld(const InputWorld& world, std::uint64_t seed) {
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    RunOutcome first;
    // With one run the callback fires once, so first holds that run's outcome.
    batch.RollWorld(world, 1, [&](const WorldResult& result) { first = result.outcome; });
    return first;
}

}  // namespace kolvane
