#pragma once

#include <QObject>

#include <cstddef>
#include <vector>

class QTableView;

namespace kolvane {

class ProductChartView;
class SectorModel;
class SortProxy;

// Keeps the bar chart of every world in step with the sector window's
// table: the worlds and their economies in the table's order (after every
// roll, edit and sort), the current world marked, and a bar chosen in the
// chart made the table's current row.
class TableChart final : public QObject {
public:
    TableChart(SectorModel& model, SortProxy& proxy, QTableView& table, ProductChartView& chart);

    // The chart again from the table; the window calls it once its economies
    // are shown. A chart out of sight is only marked out of date, and made
    // again when it is shown or wanted: ten thousand bars cost a large
    // table's opening a noticeable part of its reading.
    void Update();
    // Makes an out-of-date chart again, as before it is copied or saved.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void MarkCurrent();
    void Choose(std::size_t bar);

    SectorModel& model_;
    SortProxy& proxy_;
    QTableView& table_;
    ProductChartView& chart_;
    // The table row of each bar, in the chart's order.
    std::vector<std::size_t> rows_;
    bool outOfDate_ = false;
};

}  // namespace kolvane
