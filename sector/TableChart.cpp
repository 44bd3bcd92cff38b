/*
 * Feeds the product chart from the sector model in the sort proxy's order and links the selection
 * both ways. Row changes and layout changes call Update, which rebuilds at once only when the
 * chart is visible. Otherwise it leaves outOfDate_ set for the Show filter or Refresh. rows_ maps
 * each bar back to its source row; Rebuild fills it, and MarkCurrent and Choose read it.
 */
#include "sector/TableChart.h"

#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "sector/ProductChartView.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sheet/SheetContent.h"

#include <QEvent>
#include <QTableView>

#include <algorithm>

namespace kolvane {

TableChart::TableChart(SectorModel& model, SortProxy& proxy, QTableView& table, ProductChartView& chart)
    : QObject(&chart), model_(model), proxy_(proxy), table_(table), chart_(chart) {
    connect(&proxy_, &QAbstractItemModel::layoutChanged, this, &TableChart::Update);
    connect(&model_, &SectorModel::RowChanged, this, &TableChart::Update);
    connect(table_.selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TableChart::MarkCurrent);
    connect(&chart_, &ProductChartView::BarChosen, this, &TableChart::Choose);
    chart_.installEventFilter(this);
}

void TableChart::Update() {
    outOfDate_ = true;
    if (chart_.isVisible()) Rebuild();
}

void TableChart::Refresh() {
    if (outOfDate_) Rebuild();
}

bool TableChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &chart_ && event->type() == QEvent::Show) Refresh();
    // Returns false so the Show event still reaches the chart.
    return false;
}

void TableChart::Rebuild() {
    outOfDate_ = false;
    // Cleared before the no-table case, so no stale bar can map to a row.
    rows_.clear();
    if (!model_.HasTable()) {
        chart_.Clear(QStringLiteral("Open a table to compare its worlds."));
        return;
    }
    // Straight from the model's rows: a copy of every world, as a sheet
    // takes, would cost a large table's opening more than its reading.
    const WorldFile& table = model_.Table();
    const TableEconomies& economies = model_.Economies();
    ProductChart chart;
    for (const std::size_t row : proxy_.SourceRows()) {
        const InputWorld* world = table.rows[row].World();
        const auto& outcome = economies.outcomes[row];
        // Rows without a world or an outcome get no bar, so bar and row indexes can differ: if
        // source row 2 is bad, bar 2 is row 3, as rows_ records.
        if (world == nullptr || !outcome) continue;
        chart.bars.push_back(ProductBarOf(*world, *outcome));
        rows_.push_back(row);
    }
    chart_.Show(std::move(chart));
    MarkCurrent();
}

void TableChart::MarkCurrent() {
    if (outOfDate_) return;  // marked when it is made again
    const QModelIndex current = table_.currentIndex();
    std::optional<std::size_t> bar;
    if (current.isValid()) {
        // The current row is mapped to its source row and looked up in rows_; a row without a bar
        // leaves nothing marked.
        const auto row = static_cast<std::size_t>(proxy_.mapToSource(current).row());
        const auto found = std::find(rows_.begin(), rows_.end(), row);
        if (found != rows_.end()) bar = static_cast<std::size_t>(found - rows_.begin());
    }
    chart_.Mark(bar);
}

void TableChart::Choose(std::size_t bar) {
    // A bar index beyond the current bars is ignored.
    if (bar >= rows_.size()) return;
    const QModelIndex row = proxy_.mapFromSource(model_.index(static_cast<int>(rows_[bar]), 0));
    // The chart keeps the focus; the table follows.
    table_.setCurrentIndex(row);
    table_.scrollTo(row);
}

}  // namespace kolvane
