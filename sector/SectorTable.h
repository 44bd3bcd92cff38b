#pragma once

#include "batch/BatchTotal.h"
#include "batch/WorldReader.h"
#include "generator/RunEconomy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {

// A referee's table of worlds as the sector window holds it: the rows as the
// core read them (each its world or its problem), and what is needed to read
// a changed row again as the file's rows were read. Plain data, handed from
// the thread that reads the file to the window.
struct SectorTable {
    std::string path;
    InputFormat format = InputFormat::Lines;
    // The columns shown before the economy: a table's header, or for a line
    // file the world's members (name, profile, trade codes, starports).
    std::vector<std::string> sourceColumns;
    // A CSV table's separator between cells, kept when it is saved again.
    char delimiter = ',';
    std::vector<InputRow> rows;
    // The reader that read the table, kept to read changed rows again.
    std::shared_ptr<const WorldReader> reader;

    bool IsTable() const { return format != InputFormat::Lines; }
    std::size_t WorldCount() const;
    bool HasProblems() const { return WorldCount() < rows.size(); }
};

// Told how far a long job has got (done out of total); answers false to stop it.
using JobProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Thrown when a job was stopped by its progress callback.
struct JobCancelled {};

// Reads a file of worlds with the core that kolvane-cli reads it with: a
// .csv or .tsv file as a table, anything else as one world per line. Throws
// InputError for a file that cannot be read at all (not there, not a table,
// a header no world can be read under), with the file named.
SectorTable ReadSectorTable(const std::string& path, const JobProgress& progress);

// The batch total as kolvane-cli --stats gives it: over `runs` runs of every
// world, the summary of the run-by-run totals of each BatchTotal member.
struct TotalsSummary {
    std::uint64_t worlds = 0;
    std::uint64_t runs = 0;
    std::array<FigureSummary, BatchTotal::kMembers.size()> figures{};
};

// The economies of a table's rows for one seed: each good row's first run
// (its economy, as kolvane-cli --seed gives it), nothing for a bad row; and
// the totals over `runs` runs of each world.
struct SectorEconomies {
    std::uint64_t seed = 0;
    std::vector<std::optional<RunOutcome>> outcomes;
    TotalsSummary totals;
};

// Rolls every world of the rows with BatchRun, the loop kolvane-cli rolls with.
SectorEconomies RollEconomies(const std::vector<InputRow>& rows, std::uint64_t seed, std::uint64_t runs,
                              const JobProgress& progress);

// One world's economy for a seed: its first run, as RollEconomies gives it.
RunOutcome RollOneWorld(const InputWorld& world, std::uint64_t seed);

}  // namespace kolvane
