/*
 * Keeps the sector table's exact columns current in the background. Count runs when the columns
 * are shown or when the model signals them stale. It copies each row to count into a RowToCount
 * and runs CountRows in the ExactColumns lane of Jobs. It returns the results to the model with
 * the generation read when the job started. Hiding the columns cancels that lane.
 */
#include "sector/ExactColumns.h"

#include "exact/ExactEconomy.h"
#include "exact/OutcomeCount.h"
#include "sector/Jobs.h"
#include "sector/SectorModel.h"

#include <utility>
#include <vector>

namespace kolvane {
namespace {

// What a count needs of a row, copied: the table may change while it runs.
struct RowToCount {
    int row;
    World world;
    EconomyRecord rolled;
};

using CountedRows = std::vector<std::pair<int, SectorModel::ExactCells>>;

// Each row gets an equal slice of the progress: with 4 rows, row 2 reports from 0.5 to 0.75. Count
// never starts a job with no rows, so share never divides by zero.
CountedRows CountRows(const std::vector<RowToCount>& rows, const Progress& progress) {
    CountedRows counted;
    counted.reserve(rows.size());
    const double share = 1.0 / static_cast<double>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowToCount& row = rows[i];
        const auto at = static_cast<double>(i);
        const FigureStanding product = StandingOf(row.world, row.rolled, &EconomyRecord::FinalGrossWorldProduct,
                                                  Within(progress, at * share, (at + 1) * share));
        counted.emplace_back(row.row, SectorModel::ExactCells{.outcomes = OutcomeCount(row.world),
                                                              .deficitOutcomes = DeficitOutcomes(row.world),
                                                              .productBelow = product.below,
                                                              .productExactly = product.exactly});
    }
    return counted;
}

}  // namespace

ExactColumns::ExactColumns(SectorModel& model, Jobs& jobs, QObject* parent)
    : QObject(parent), model_(model), jobs_(jobs) {
    // Every staleness signal from the model starts a new count.
    connect(&model_, &SectorModel::ExactCellsStale, this, &ExactColumns::Count);
}

void ExactColumns::SetShown(bool shown) {
    model_.SetExactColumnsShown(shown);
    if (shown) {
        Count();
    } else {
        // Hiding the columns cancels any count still running.
        jobs_.Cancel(Jobs::Lane::ExactColumns);
    }
}

void ExactColumns::Count() {
    // Hidden columns are not counted.
    if (!model_.ExactColumnsShown()) return;
    std::vector<RowToCount> rows;
    for (const int row : model_.RowsToCount()) {
        const auto at = static_cast<std::size_t>(row);
        // Copies are taken now, so later edits to the table cannot reach the running job.
        rows.push_back({row, model_.Table().rows[at].World()->world, model_.Economies().outcomes[at]->record});
    }
    if (rows.empty()) return;
    // The generation read now is passed with the results to SetExactCells.
    const std::uint64_t generation = model_.Generation();
    jobs_.Run(
        Jobs::Lane::ExactColumns,
        rows.size() == 1 ? QStringLiteral("Counting the exact columns of 1 world")
                         : QStringLiteral("Counting the exact columns of %1 worlds").arg(rows.size()),
        [rows = std::move(rows)](const Progress& progress) { return CountRows(rows, progress); },
        [this, generation](const CountedRows& counted) { model_.SetExactCells(counted, generation); });
}

}  // namespace kolvane
