#include "cli/BatchRun.h"

#include "cli/CliError.h"
#include "cli/CsvWriter.h"
#include "cli/ExplainWriter.h"
#include "cli/InputFile.h"
#include "cli/InterruptCleanup.h"
#include "cli/JsonWriter.h"
#include "cli/LineReader.h"
#include "cli/Progress.h"
#include "cli/ReportWriter.h"
#include "cli/StatsAccumulator.h"
#include "cli/StatsBatchTotal.h"
#include "cli/StatsCsv.h"
#include "cli/StatsJson.h"
#include "cli/StatsTable.h"
#include "cli/WorldLine.h"
#include "cli/WorldTable.h"
#include "generator/MessageText.h"
#include "generator/RunEconomy.h"
#include "report/AtomicFileWriter.h"
#include "report/ByteSink.h"
#include "report/FormatReport.h"
#include "report/NumberFormat.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace kolvane {
namespace {

void PrintError(std::string_view message) {
    const std::string line = "kolvane-cli: " + std::string(message) + "\n";
    [[maybe_unused]] const int ignored = WriteAllOrError(STDERR_FILENO, line);
}

std::unique_ptr<WorldWriter> MakeWriter(const RunPlan& plan, bool toFile, const NumberSeparators& separators) {
    switch (plan.format) {
        case OutputFormat::Report:
            // A saved report has the window's CR LF line breaks.
            return std::make_unique<ReportWriter>(separators, toFile ? kReportLineBreak : std::string_view("\n"),
                                                  plan.IsBatch());
        case OutputFormat::Json:
            return std::make_unique<JsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<CsvWriter>();
        case OutputFormat::Explain:
            return std::make_unique<ExplainWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

// --stats in the --format asked for: a table to read, or data.
std::unique_ptr<StatsWriter> MakeStatsWriter(const RunPlan& plan, const NumberSeparators& separators) {
    if (!plan.stats) return nullptr;
    switch (plan.format) {
        case OutputFormat::Json:
            return std::make_unique<StatsJsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<StatsCsvWriter>();
        case OutputFormat::Report:
        case OutputFormat::Explain:  // refused with --stats before the run
            return std::make_unique<StatsTableWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

std::unique_ptr<RandomSource> MakeRandomSource(const RunPlan& plan) {
    if (plan.dice) return std::make_unique<ReplayRandomSource>(*plan.dice, RunDice(plan.world->world.codes));
    if (plan.seed) return std::make_unique<KeyedRandomSource>(*plan.seed);
    return std::make_unique<ClockRandomSource>();
}

// Reads an input in blocks: the first block loses a byte-order mark.
class BlockReader {
public:
    explicit BlockReader(const InputFile& input) : input_(input), buffer_(kBlockSize) {}

    // The next block, empty only at the end of the input.
    std::string_view Next() {
        while (true) {
            std::size_t filled = 0;
            // The first block holds at least the three bytes a mark takes, unless the input is shorter.
            do {
                const std::size_t got = ReadSome(filled);
                if (got == 0) break;
                filled += got;
            } while (first_ && filled < kByteOrderMark.size());
            std::string_view block(buffer_.data(), filled);
            const bool marked = first_ && block.starts_with(kByteOrderMark);
            if (marked) block.remove_prefix(kByteOrderMark.size());
            first_ = false;
            // A read that brought the mark alone is not the end of the input.
            if (!block.empty() || !marked) return block;
        }
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 16;

    std::size_t ReadSome(std::size_t offset) {
        while (true) {
            const ssize_t got = ::read(input_.Fd(), buffer_.data() + offset, buffer_.size() - offset);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw InputError("cannot read " + QuotedPath(input_.Name()) + ": " + std::strerror(errno));
        }
    }

    const InputFile& input_;
    std::vector<char> buffer_;
    bool first_ = true;
};

// Runs the worlds of a plan one at a time, streaming each result out.
class Batch {
public:
    Batch(const RunPlan& plan, OutputBuffer& buffer, bool toFile, const NumberSeparators& separators)
        : plan_(plan),
          buffer_(buffer),
          writer_(MakeWriter(plan, toFile, separators)),
          stats_(MakeStatsWriter(plan, separators)),
          source_(MakeRandomSource(plan)),
          keyed_(dynamic_cast<KeyedRandomSource*>(source_.get())),
          trace_(writer_->WantsTrace() ? std::make_unique<RunTrace>() : nullptr),
          progress_(ShowProgress(plan, toFile), plan.inputPath ? 0 : plan.count) {}

    void Run(InputFile* input) {
        if (plan_.world) {
            Begin({});
            RunWorld(*plan_.world);
        } else if (plan_.inputFormat == InputFormat::Lines) {
            RunLines(*input);
        } else {
            RunTable(*input);
        }
        if (plan_.stats) {
            EndStatistics();
        } else {
            writer_->End(buffer_.Text());
        }
        progress_.Finish();
    }

private:
    // Only for batches, only on a terminal, and not when the output itself is
    // scrolling past on that terminal.
    static bool ShowProgress(const RunPlan& plan, bool toFile) {
        return plan.IsBatch() && ::isatty(STDERR_FILENO) && (toFile || !::isatty(STDOUT_FILENO));
    }

    void Begin(TableHeader header) {
        if (plan_.stats) {
            stats_->Begin(buffer_.Text(), header);
            // Only a batch read from --input gets a total over its worlds.
            if (plan_.inputPath) total_.emplace(plan_.count);
        } else {
            writer_->Begin(buffer_.Text(), header);
        }
    }

    void RunLines(InputFile& input) {
        Begin({});
        LineReader reader(input.Fd(), input.Name());
        std::string_view line;
        while (reader.Next(line)) {
            std::optional<InputWorld> world;
            try {
                world = ParseWorldLine(line);
            } catch (const InputError& error) {
                throw InputError(input.Name() + ":" + std::to_string(reader.LineNumber()) + ": " + error.what());
            }
            if (world) RunWorld(*world);
        }
    }

    void RunTable(InputFile& input) {
        WorldTableReader table(plan_.inputFormat == InputFormat::Csv ? ',' : '\t', plan_.columns, input.Name());
        BlockReader blocks(input);
        bool begun = false;
        const auto runRows = [&] {
            auto worlds = table.TakeWorlds();
            if (table.HasHeader() && !begun) {
                Begin(table.Header());
                begun = true;
            }
            for (const InputWorld& world : worlds) RunWorld(world);
        };
        for (std::string_view block = blocks.Next(); !block.empty(); block = blocks.Next()) {
            table.Feed(block);
            runRows();
        }
        table.Finish();
        runRows();
        if (!begun) throw InputError(input.Name() + " holds no table: its first row should name the columns");
    }

    void RunWorld(const InputWorld& world) {
        if (keyed_) keyed_->SelectWorld(world.Identity());
        if (plan_.stats) {
            RunStatistics(world);
        } else {
            writer_->StartWorld(world);
            for (std::uint64_t i = 0; i < plan_.count; ++i) {
                const RunOutcome outcome = Roll(world, i);
                writer_->Write(buffer_.Text(), {world, outcome, trace_.get()});
                buffer_.FlushIfFull();
                progress_.Update(++runs_);
            }
        }
        ++worlds_;
        buffer_.FlushIfFull();
    }

    void RunStatistics(const InputWorld& world) {
        try {
            StatsAccumulator stats;
            for (std::uint64_t i = 0; i < plan_.count; ++i) {
                const RunOutcome outcome = Roll(world, i);
                stats.Add(outcome.record);
                if (total_) total_->Add(i, outcome.record);
                progress_.Update(++runs_);
            }
            stats.Finish();
            if (total_) total_->EndWorld();
            stats_->WriteWorld(buffer_.Text(), world, stats);
        } catch (const std::bad_alloc&) {
            throw InputError("the statistics of " + std::to_string(plan_.count) +
                             " runs of a world need more memory than there is; give a smaller --count");
        }
    }

    void EndStatistics() {
        if (!total_) return;
        total_->Finish();
        stats_->WriteBatch(buffer_.Text(), *total_);
    }

    // Run `repetition` of a world: with a seed, its dice follow from the seed,
    // the world (selected once per world) and the repetition alone.
    RunOutcome Roll(const InputWorld& world, std::uint64_t repetition) {
        if (keyed_) keyed_->SelectRepetition(repetition);
        return RunEconomy(world.world, *source_, trace_.get());
    }

    const RunPlan& plan_;
    OutputBuffer& buffer_;
    std::unique_ptr<WorldWriter> writer_;
    std::unique_ptr<StatsWriter> stats_;  // with --stats
    std::optional<BatchTotal> total_;     // with --stats and --input
    std::unique_ptr<RandomSource> source_;
    KeyedRandomSource* keyed_;
    std::unique_ptr<RunTrace> trace_;
    Progress progress_;
    std::uint64_t runs_ = 0;
    std::uint64_t worlds_ = 0;
};

}  // namespace

int ExecutePlan(const RunPlan& plan, const NumberSeparators& separators) {
    std::unique_ptr<InputFile> input;
    InterruptGuard interruptGuard;
    std::unique_ptr<AtomicFileWriter> file;
    try {
        if (plan.inputPath) input = std::make_unique<InputFile>(*plan.inputPath);
        // Checked before anything is read or written: the results must never
        // replace the worlds they came from.
        if (input && plan.outputPath && input->IsSameFileAs(*plan.outputPath)) {
            const std::string inputName = *plan.inputPath == "-" ? "the file standard input reads"
                                                                 : "the --input file " + QuotedPath(input->Name());
            throw InputError("--output " + QuotedPath(*plan.outputPath) + " is " + inputName +
                             "; writing the results there would replace the worlds. Choose another output file");
        }
    } catch (const InputError& error) {
        PrintError(error.what());
        return kExitBadInput;
    }
    DescriptorSink standardOutput(STDOUT_FILENO, "standard output");
    try {
        if (plan.outputPath)
            file = std::make_unique<AtomicFileWriter>(*plan.outputPath, AtomicWriteOptions{.guard = &interruptGuard});
    } catch (const OutputError& error) {
        PrintError(error.what());
        return kExitOutputFailed;
    }
    OutputBuffer buffer(file ? static_cast<ByteSink&>(*file) : standardOutput);

    try {
        Batch(plan, buffer, file != nullptr, separators).Run(input.get());
        buffer.Flush();
        if (file) file->Commit();
        return 0;
    } catch (const InputError& error) {
        if (file) {
            file.reset();  // removes the temporary file; an existing file stays as it was
        } else {
            // The worlds before a bad input line are finished: let them out.
            try {
                buffer.Flush();
            } catch (const OutputError&) {
            }
        }
        PrintError(error.what());
        return kExitBadInput;
    } catch (const OutputError& error) {
        PrintError(error.what());
        return kExitOutputFailed;
    }
}

}  // namespace kolvane
