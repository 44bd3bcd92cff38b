#include "cli/BatchRun.h"

#include "cli/AtomicFileWriter.h"
#include "cli/ByteSink.h"
#include "cli/CliError.h"
#include "cli/CsvWriter.h"
#include "cli/ExplainWriter.h"
#include "cli/JsonWriter.h"
#include "cli/LineReader.h"
#include "cli/Progress.h"
#include "cli/ReportWriter.h"
#include "cli/StatsAccumulator.h"
#include "cli/WorldLine.h"
#include "generator/MessageText.h"
#include "generator/RunEconomy.h"
#include "report/FormatReport.h"
#include "report/NumberFormat.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace kolvane {
namespace {

void PrintError(std::string_view message) {
    const std::string line = "kolvane-cli: " + std::string(message) + "\n";
    [[maybe_unused]] const int ignored = WriteAllOrError(STDERR_FILENO, line);
}

std::unique_ptr<WorldWriter> MakeWriter(OutputFormat format, bool toFile, const NumberSeparators& separators) {
    switch (format) {
        case OutputFormat::Report:
            // A saved report has the window's CR LF line breaks.
            return std::make_unique<ReportWriter>(separators, toFile ? kReportLineBreak : std::string_view("\n"));
        case OutputFormat::Json:
            return std::make_unique<JsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<CsvWriter>();
        case OutputFormat::Explain:
            return std::make_unique<ExplainWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

std::unique_ptr<RandomSource> MakeRandomSource(const RunPlan& plan) {
    if (plan.dice) return std::make_unique<ReplayRandomSource>(*plan.dice, RunDice(plan.world->codes));
    if (plan.seed) return std::make_unique<SeededRandomSource>(*plan.seed);
    return std::make_unique<ClockRandomSource>();
}

// An open input descriptor, closed at the end unless it is standard input.
class InputFile {
public:
    explicit InputFile(const std::string& path) {
        if (path == "-") {
            fd_ = STDIN_FILENO;
            name_ = "standard input";
            return;
        }
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw InputError("cannot read " + QuotedPath(path) + ": " + std::strerror(errno));
        name_ = path;
    }
    ~InputFile() {
        if (fd_ != STDIN_FILENO) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

// Runs the worlds of a plan one at a time, streaming each result out.
class Batch {
public:
    Batch(const RunPlan& plan, OutputBuffer& buffer, bool toFile, const NumberSeparators& separators)
        : plan_(plan),
          separators_(separators),
          buffer_(buffer),
          writer_(MakeWriter(plan.format, toFile, separators)),
          source_(MakeRandomSource(plan)),
          trace_(writer_->WantsTrace() ? std::make_unique<RunTrace>() : nullptr),
          progress_(ShowProgress(plan, toFile), plan.inputPath ? 0 : plan.count) {}

    void Run() {
        if (!plan_.stats) writer_->Begin(buffer_.Text());
        if (plan_.world) {
            RunWorld(*plan_.world);
        } else {
            RunInput(*plan_.inputPath);
        }
        if (!plan_.stats) writer_->End(buffer_.Text());
        progress_.Finish();
    }

private:
    // Only for batches, only on a terminal, and not when the output itself is
    // scrolling past on that terminal.
    static bool ShowProgress(const RunPlan& plan, bool toFile) {
        const bool batch = plan.inputPath || plan.count > 1;
        return batch && ::isatty(STDERR_FILENO) && (toFile || !::isatty(STDOUT_FILENO));
    }

    void RunInput(const std::string& path) {
        InputFile input(path);
        LineReader reader(input.Fd(), input.Name());
        std::string_view line;
        while (reader.Next(line)) {
            std::optional<World> world;
            try {
                world = ParseWorldLine(line);
            } catch (const InputError& error) {
                throw InputError(input.Name() + ":" + std::to_string(reader.LineNumber()) + ": " + error.what());
            }
            if (world) RunWorld(*world);
        }
    }

    void RunWorld(const World& world) {
        if (plan_.stats) {
            StatsAccumulator stats;
            for (std::uint64_t i = 0; i < plan_.count; ++i) {
                stats.Add(RunEconomy(world, *source_).record);
                progress_.Update(++runs_);
            }
            stats.Finish();
            if (worlds_ > 0) buffer_.Text() += '\n';
            WriteStatsTable(buffer_.Text(), world, stats, separators_);
        } else {
            writer_->StartWorld(world);
            for (std::uint64_t i = 0; i < plan_.count; ++i) {
                const RunOutcome outcome = RunEconomy(world, *source_, trace_.get());
                writer_->Write(buffer_.Text(), {world, outcome, trace_.get()});
                buffer_.FlushIfFull();
                progress_.Update(++runs_);
            }
        }
        ++worlds_;
        buffer_.FlushIfFull();
    }

    const RunPlan& plan_;
    const NumberSeparators& separators_;
    OutputBuffer& buffer_;
    std::unique_ptr<WorldWriter> writer_;
    std::unique_ptr<RandomSource> source_;
    std::unique_ptr<RunTrace> trace_;
    Progress progress_;
    std::uint64_t runs_ = 0;
    std::uint64_t worlds_ = 0;
};

}  // namespace

int ExecutePlan(const RunPlan& plan, const NumberSeparators& separators) {
    DescriptorSink standardOutput(STDOUT_FILENO, "standard output");
    std::unique_ptr<AtomicFileWriter> file;
    try {
        if (plan.outputPath) file = std::make_unique<AtomicFileWriter>(*plan.outputPath);
    } catch (const OutputError& error) {
        PrintError(error.what());
        return kExitOutputFailed;
    }
    OutputBuffer buffer(file ? static_cast<ByteSink&>(*file) : standardOutput);

    try {
        Batch(plan, buffer, file != nullptr, separators).Run();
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
