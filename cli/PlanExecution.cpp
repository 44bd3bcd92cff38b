/*
 * Carries out a run plan. It opens the input and refuses an output that is the input file itself,
 * then reads and checks every world before anything is written. Next it opens the output, either
 * standard output or a file written under a temporary name and guarded against interrupts. Batch
 * chooses the writers for the format and the mode (plain runs, --stats, --exact or --distribution)
 * and streams each world's results through one OutputBuffer. The file replaces its target only
 * after the whole batch has been flushed, and every failure is turned into a message and an exit
 * code.
 */
#include "cli/PlanExecution.h"

#include "batch/BatchRun.h"
#include "batch/BatchTotal.h"
#include "batch/DescriptorReader.h"
#include "batch/InputFile.h"
#include "batch/StatsAccumulator.h"
#include "cli/CliError.h"
#include "cli/InputReading.h"
#include "cli/InterruptCleanup.h"
#include "cli/ProgressLine.h"
#include "exact/ExactBatchTotal.h"
#include "exact/ExactEconomy.h"
#include "exact/OutcomeCount.h"
#include "generator/MessageText.h"
#include "report/AtomicFileWriter.h"
#include "report/ByteSink.h"
#include "report/CsvWriter.h"
#include "report/DistributionWriter.h"
#include "report/ExactCsv.h"
#include "report/ExactJson.h"
#include "report/ExactTable.h"
#include "report/ExplainWriter.h"
#include "report/FormatReport.h"
#include "report/JsonWriter.h"
#include "report/ReportWriter.h"
#include "report/StatsCsv.h"
#include "report/StatsJson.h"
#include "report/StatsTable.h"
#include "report/WorkbookWriter.h"

#include <unistd.h>
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace kolvane {
namespace {

// The separator of CSV output: the one --delimiter gave, else the table's
// (a semicolon table stays one).
char CsvSeparator(const RunPlan& plan, const WorldFile* input) {
    // --delimiter wins; otherwise the input's own delimiter is mapped through CsvSeparatorFor, and
    // without an input the separator is a comma.
    if (plan.outputDelimiter) return *plan.outputDelimiter;
    return input ? CsvSeparatorFor(input->delimiter) : ',';
}

// Only an explicit decimal-point choice is passed on as '.'; otherwise the writer is given no
// choice.
std::optional<char> CsvDecimal(const RunPlan& plan) {
    return plan.decimalPoint ? std::optional<char>('.') : std::nullopt;
}

// A table given back as a text table keeps the byte-order mark it came with.
bool KeepsByteOrderMark(const RunPlan& plan, const WorldFile* input) {
    // Only CSV or TSV output of plain rows, from an input that was a table starting with a
    // byte-order mark.
    const bool table = plan.format == OutputFormat::Csv || plan.format == OutputFormat::Tsv;
    return table && !plan.stats && input && input->IsTable() && input->byteOrderMark;
}

std::unique_ptr<WorldWriter> MakeWriter(const RunPlan& plan, const WorldFile* input, bool toFile,
                                        const NumberSeparators& separators) {
    // Skipped rows keep their place only when --keep-going lets them through and the input is a
    // table.
    const bool keepsProblems = plan.keepGoing && input && input->IsTable();
    // Every case returns, so the throw below is reached only by a value outside the enumeration.
    switch (plan.format) {
        case OutputFormat::Report:
            // A saved report has the window's CR LF line breaks.
            return std::make_unique<ReportWriter>(separators, toFile ? kReportLineBreak : std::string_view("\n"),
                                                  plan.IsBatch());
        case OutputFormat::Json:
            return std::make_unique<JsonWriter>();
        case OutputFormat::Csv:
            // A table's skipped rows keep their place in its CSV.
            return std::make_unique<CsvWriter>(CsvSeparator(plan, input), keepsProblems, CsvDecimal(plan));
        case OutputFormat::Tsv:
            // TSV always uses a tab and never applies --delimiter or the decimal choice.
            return std::make_unique<CsvWriter>('\t', keepsProblems);
        case OutputFormat::Xlsx:
            return std::make_unique<WorkbookWriter>(WorkbookFormat::Xlsx, keepsProblems);
        case OutputFormat::Ods:
            return std::make_unique<WorkbookWriter>(WorkbookFormat::Ods, keepsProblems);
        case OutputFormat::Explain:
            return std::make_unique<ExplainWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

// --stats in the --format asked for: a table to read, or data.
std::unique_ptr<StatsWriter> MakeStatsWriter(const RunPlan& plan, const WorldFile* input,
                                             const NumberSeparators& separators) {
    if (!plan.stats) return nullptr;
    switch (plan.format) {
        case OutputFormat::Json:
            return std::make_unique<StatsJsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<StatsCsvWriter>(CsvSeparator(plan, input), CsvDecimal(plan));
        case OutputFormat::Tsv:
            return std::make_unique<StatsCsvWriter>('\t');
        case OutputFormat::Report:
        case OutputFormat::Xlsx:  // refused with --stats before the run
        case OutputFormat::Ods:
        case OutputFormat::Explain:
            return std::make_unique<StatsTableWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

// --exact in the --format asked for.
std::unique_ptr<ExactWriter> MakeExactWriter(const RunPlan& plan, const WorldFile* input,
                                             const NumberSeparators& separators) {
    if (!plan.exact) return nullptr;
    switch (plan.format) {
        case OutputFormat::Json:
            return std::make_unique<ExactJsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<ExactCsvWriter>(CsvSeparator(plan, input), CsvDecimal(plan));
        case OutputFormat::Tsv:
            return std::make_unique<ExactCsvWriter>('\t');
        case OutputFormat::Report:
        case OutputFormat::Xlsx:  // refused with --exact before the run
        case OutputFormat::Ods:
        case OutputFormat::Explain:
            return std::make_unique<ExactTableWriter>(separators);
    }
    throw std::logic_error("unknown output format");
}

// --distribution as JSON, or else CSV.
std::unique_ptr<DistributionWriter> MakeDistributionWriter(const RunPlan& plan, const WorldFile* input) {
    // Every format except JSON and TSV falls through to CSV with the usual separator.
    if (!plan.distribution) return nullptr;
    if (plan.format == OutputFormat::Json) return std::make_unique<DistributionJsonWriter>();
    if (plan.format == OutputFormat::Tsv) return std::make_unique<DistributionCsvWriter>('\t');
    return std::make_unique<DistributionCsvWriter>(CsvSeparator(plan, input), CsvDecimal(plan));
}

// Runs the worlds of a plan one at a time, streaming each result out.
class Batch {
public:
    // Members are built in declaration order. writer_ comes before run_, which calls
    // writer_->WantsTrace(), so moving writer_ below run_ would make that call use a null pointer.
    Batch(const RunPlan& plan, const WorldFile* input, OutputBuffer& buffer, bool toFile,
          const NumberSeparators& separators)
        : plan_(plan),
          input_(input),
          buffer_(buffer),
          writer_(MakeWriter(plan, input, toFile, separators)),
          stats_(MakeStatsWriter(plan, input, separators)),
          exact_(MakeExactWriter(plan, input, separators)),
          distribution_(MakeDistributionWriter(plan, input)),
          run_(plan.Dice(), writer_->WantsTrace()),
          progress_(ShowProgress(plan, toFile), TotalRuns(plan, input), plan.Counts() ? "worlds" : "runs") {}

    void Run() {
        // A single world from the command line has no header; otherwise the input's header is
        // passed to Begin.
        if (plan_.world) {
            Begin({});
            RunWorld(*plan_.world);
        } else {
            Begin(input_->header);
            for (const InputRow& row : input_->rows) {
                // Rows with a problem have no world. They are written as skipped rows only in
                // plain output, because stats and counts have no row of their own for them.
                if (const InputWorld* world = row.World()) {
                    RunWorld(*world);
                } else if (!plan_.stats && !plan_.Counts()) {
                    writer_->WriteSkipped(buffer_.Text(), *row.Problem());
                }
            }
        }
        // The modes are exclusive and are checked in the same order as in Begin. Distribution
        // output has no closing step.
        if (plan_.exact) {
            EndExact();
        } else if (plan_.distribution) {
        } else if (plan_.stats) {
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

    // The runs to roll, or with --exact and --distribution the worlds to count.
    static std::uint64_t TotalRuns(const RunPlan& plan, const WorldFile* input) {
        // For example, 3 worlds with a count of 1000 give 3000 runs, while --exact or
        // --distribution gives 3, one per world.
        const std::uint64_t each = plan.Counts() ? 1 : plan.count;
        if (!input) return each;
        return static_cast<std::uint64_t>(input->WorldCount()) * each;
    }

    void Begin(TableHeader header) {
        // The mark goes first, ahead of any header the writers add.
        if (KeepsByteOrderMark(plan_, input_)) buffer_.Text() += kByteOrderMark;
        if (plan_.exact) {
            exact_->Begin(buffer_.Text(), header);
            // Without --input there is only one world, so no batch total is kept.
            if (plan_.inputPath) exactTotal_.emplace();
        } else if (plan_.distribution) {
            distribution_->Begin(buffer_.Text(), header);
        } else if (plan_.stats) {
            stats_->Begin(buffer_.Text(), header);
            // Only a batch read from --input gets a total over its worlds.
            if (plan_.inputPath) total_.emplace(plan_.count);
        } else {
            writer_->Begin(buffer_.Text(), header);
        }
    }

    void RunWorld(const InputWorld& world) {
        if (plan_.Counts()) {
            CountWorld(world);
        } else if (plan_.stats) {
            RunStatistics(world);
        } else {
            writer_->StartWorld(world);
            // Each result is written as it comes and the buffer is flushed when full, so memory
            // stays bounded however large the count is.
            run_.RollWorld(world, plan_.count, [&](const WorldResult& result) {
                writer_->Write(buffer_.Text(), result);
                buffer_.FlushIfFull();
                progress_.Update(++runs_);
            });
        }
        // Flushes the output of modes that write a whole world at once.
        buffer_.FlushIfFull();
    }

    void RunStatistics(const InputWorld& world) {
        try {
            StatsAccumulator stats;
            // The repetition index starts at 0 for each world and is passed to the batch total
            // with each record.
            std::uint64_t repetition = 0;
            run_.RollWorld(world, plan_.count, [&](const WorldResult& result) {
                stats.Add(result.outcome.record);
                if (total_) total_->Add(repetition++, result.outcome.record);
                progress_.Update(++runs_);
            });
            // Finish runs before the figures are written; it comes after the last Add.
            stats.Finish();
            if (total_) total_->EndWorld();
            stats_->WriteWorld(buffer_.Text(), world, stats);
        } catch (const std::bad_alloc&) {
            throw InputError(InputProblem{.reason = "the statistics of " + std::to_string(plan_.count) +
                                                    " runs of a world need more memory than there is",
                                          .hint = ProblemHint::FewerRuns});
        }
    }

    void CountWorld(const InputWorld& world) {
        try {
            if (plan_.exact) {
                const ExactEconomy economy(world.world);
                exact_->WriteWorld(buffer_.Text(), world, economy);
                if (exactTotal_) exactTotal_->Add(economy);
            } else {
                WriteDistribution(world);
            }
        } catch (const std::bad_alloc&) {
            throw InputError(InputProblem{.reason = "counting every outcome of the world " + world.Title() +
                                                    " needs more memory than there is"});
        }
        progress_.Update(++runs_);
    }

    void WriteDistribution(const InputWorld& world) {
        WorldDistribution distribution;
        // The plan holds the index of the chosen field in kRecordFields.
        distribution.field = &kRecordFields[*plan_.distribution];
        distribution.outcomes = OutcomeCount(world.world);
        FigureDistribution numbers;
        if (distribution.field->IsNumber()) {
            numbers = ExactDistribution(world.world, distribution.field->number);
            distribution.numbers = &numbers;
        } else {
            // The trade balance: its two words, each with the outcomes that end in it.
            const std::uint64_t deficits = DeficitOutcomes(world.world);
            for (const auto& [word, count] :
                 {std::pair{kExcessLabel, distribution.outcomes - deficits}, std::pair{kDeficitLabel, deficits}}) {
                // A word is listed only if some outcome ends in it, and the first character of
                // each label is dropped. For example, if every outcome ends in a deficit, only the
                // deficit word is listed.
                if (count > 0) distribution.words.emplace_back(std::string_view(word).substr(1), count);
            }
        }
        distribution_->WriteWorld(buffer_.Text(), world, distribution);
    }

    void EndExact() {
        // Without --input, nothing is written at the end.
        if (!exactTotal_) return;
        exactTotal_->Finish();
        exact_->WriteBatch(buffer_.Text(), *exactTotal_);
    }

    void EndStatistics() {
        if (!total_) return;
        total_->Finish();
        stats_->WriteBatch(buffer_.Text(), *total_);
    }

    const RunPlan& plan_;
    const WorldFile* input_;  // with --input
    OutputBuffer& buffer_;
    std::unique_ptr<WorldWriter> writer_;
    std::unique_ptr<StatsWriter> stats_;                // with --stats
    std::optional<BatchTotal> total_;                   // with --stats and --input
    std::unique_ptr<ExactWriter> exact_;                // with --exact
    std::optional<ExactBatchTotal> exactTotal_;         // with --exact and --input
    std::unique_ptr<DistributionWriter> distribution_;  // with --distribution
    BatchRun run_;
    ProgressLine progress_;
    std::uint64_t runs_ = 0;
};

}  // namespace

// Returns 0 on success. It returns kExitBadInput for unreadable or rejected input,
// kExitOutputFailed when the output cannot be made or written, and kExitRowsSkipped when rows with
// problems were skipped.
int ExecutePlan(const RunPlan& plan, const NumberSeparators& separators) {
    std::unique_ptr<InputFile> input;
    try {
        if (plan.inputPath) input = std::make_unique<InputFile>(*plan.inputPath);
        // Checked before anything is read or written: the results must never
        // replace the worlds they came from.
        if (input && plan.outputPath && input->IsSameFileAs(*plan.outputPath)) {
            // "-" is the input path for standard input.
            const std::string inputName = *plan.inputPath == "-" ? "the file standard input reads"
                                                                 : "the --input file " + QuotedPath(input->Name());
            throw InputError("--output " + QuotedPath(*plan.outputPath) + " is " + inputName +
                             "; writing the results there would replace the worlds. Choose another output file");
        }
    } catch (const InputError& error) {
        PrintError(error.what());
        return kExitBadInput;
    }
    // Every line or row is read and checked before anything is written.
    std::optional<WorldFile> worlds;
    if (input) {
        worlds = ReadInputWorlds(plan, *input);
        // ReportProblems prints the problems it found and, given plan.keepGoing, decides whether
        // the run stops here.
        if (!ReportProblems(*worlds, input->Name(), plan.keepGoing)) return kExitBadInput;
        // A file of nothing but a header or blank lines is most likely the wrong file.
        if (worlds->rows.empty()) {
            PrintError(input->Name() + " holds no world; nothing was written");
            return kExitBadInput;
        }
    }

    // Declared before the file, so it is destroyed after it; the file keeps a pointer to it as its
    // guard.
    InterruptGuard interruptGuard;
    std::unique_ptr<AtomicFileWriter> file;
    DescriptorSink standardOutput(STDOUT_FILENO, "standard output");
    try {
        if (plan.outputPath) {
            file = std::make_unique<AtomicFileWriter>(*plan.outputPath, AtomicWriteOptions{.guard = &interruptGuard});
        }
    } catch (const OutputError& error) {
        PrintError(error.what());
        return kExitOutputFailed;
    }
    // All writers write through this one buffer, which sends the bytes to the file or to standard
    // output.
    OutputBuffer buffer(file ? static_cast<ByteSink&>(*file) : standardOutput);

    try {
        // Order matters: the buffer is flushed before Commit, so the file replaces its target only
        // once every byte has been written. A throw before Commit leaves the target untouched.
        Batch(plan, worlds ? &*worlds : nullptr, buffer, file != nullptr, separators).Run();
        buffer.Flush();
        if (file) file->Commit();
    } catch (const InputError& error) {
        file.reset();  // removes the temporary file; an existing file stays as it was
        InputProblem problem = error.Problem();
        // Text the output cannot hold most likely comes of a file in another encoding.
        if (problem.hint == ProblemHint::CarryCellsAsIs && worlds && worlds->likelyEncoding) {
            problem.reason += "; the file looks like " + std::string(EncodingTitle(*worlds->likelyEncoding)) + " text";
            problem.choices = {std::string(EncodingKey(*worlds->likelyEncoding))};
        }
        PrintError(ProblemMessage(problem, input ? input->Name() : std::string()));
        return kExitBadInput;
    } catch (const OutputError& error) {
        PrintError(error.what());
        return kExitOutputFailed;
    }
    // A run that finished but skipped rows has its own exit code, so callers can tell it apart
    // from a clean run.
    return worlds && worlds->ProblemCount() > 0 ? kExitRowsSkipped : 0;
}

}  // namespace kolvane
