/*
 * Runs the sector window's table jobs on Qt's thread pool: StartLoad reads a file and then rolls
 * its worlds, and StartRoll rolls rows already read. Both pass their work to Settle, which sets
 * the progress range and adds exactly one result to the promise. That result holds what the work
 * filled in, or a cancelled flag or an error text when the work threw Cancelled, InputError or
 * std::bad_alloc.
 */
#include "sector/TableJobs.h"

#include "batch/InputProblem.h"
#include "sector/PromiseProgress.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <new>

namespace kolvane {
namespace {

// With a range of 0 to 1000, a load gives reading 0 to 500 and rolling 500 to 1000, while a roll
// alone takes the whole range.
constexpr int kSteps = 1000;

// Runs a job's work, turning what it throws into the result's error.
template <typename Work>
void Settle(QPromise<TableJobResult>& promise, Work&& work) {
    promise.setProgressRange(0, kSteps);
    TableJobResult result;
    try {
        work(result);
    } catch (const Cancelled&) {
        // Reset first so that a job cancelled after reading hands back no half-filled table.
        result = TableJobResult{};
        result.cancelled = true;
    } catch (const InputError& error) {
        result = TableJobResult{};
        result.error = ProblemText(error.Problem());
    } catch (const std::bad_alloc&) {
        result = TableJobResult{};
        result.error = QStringLiteral("There is not enough memory for this table.");
    }
    promise.addResult(std::move(result));
}

}  // namespace

QFuture<TableJobResult> StartLoad(const QString& path, std::uint64_t seed, std::uint64_t runs) {
    return QtConcurrent::run([path, seed, runs](QPromise<TableJobResult>& promise) {
        Settle(promise, [&](TableJobResult& result) {
            // The file's name, without its folder, goes into the read options.
            WorldFile table =
                ReadWholeWorldFile(path.toStdString(), ReadOptions{.name = QFileInfo(path).fileName().toStdString()},
                                   PromiseProgress(promise, 0, kSteps / 2, QStringLiteral("Reading the table")));
            result.economies =
                RollEconomies(table.rows, seed, runs,
                              PromiseProgress(promise, kSteps / 2, kSteps, QStringLiteral("Rolling the economies")));
            // Moved in last, because RollEconomies above still reads table.rows.
            result.table = std::move(table);
        });
    });
}

QFuture<TableJobResult> StartRoll(std::vector<InputRow> rows, std::uint64_t seed, std::uint64_t runs) {
    // The rows are moved into the lambda, so the job owns its own copy while the window's table
    // goes on changing.
    return QtConcurrent::run([rows = std::move(rows), seed, runs](QPromise<TableJobResult>& promise) {
        Settle(promise, [&](TableJobResult& result) {
            result.economies = RollEconomies(
                rows, seed, runs, PromiseProgress(promise, 0, kSteps, QStringLiteral("Rolling the economies")));
        });
    });
}

}  // namespace kolvane
