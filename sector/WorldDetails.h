#pragma once

#include "batch/InputWorld.h"
#include "charts/HistogramPicture.h"
#include "exact/ExactEconomy.h"
#include "generator/RunEconomy.h"
#include "report/NumberFormat.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace kolvane {

class HistogramView;
class Jobs;
class MapView;
class ProductChartView;

// Beside the table, the selected world up close, under a heading that names
// it: what its last edit changed, its report as the guided-input window
// shows it, the explanation of every figure, and the histogram of its final
// gross world product over a chosen number of runs (rolled as one of the
// document's jobs); and beside the histogram, the bar chart of every world's
// product, for comparing the world with the rest, and the map of the
// worlds at their places.
class WorldDetails final : public QWidget {
    Q_OBJECT

public:
    // The window's actions that copy and save the histogram and the chart.
    struct PictureActions {
        QAction* copyHistogram;
        QAction* saveHistogram;
        QAction* copyChart;
        QAction* saveChart;
        QAction* copyMap;
        QAction* saveMap;
    };
    WorldDetails(const NumberSeparators& separators, Jobs& jobs, const PictureActions& actions, QWidget* parent);

    // place: where the table holds the world ("row 2").
    void ShowWorld(const InputWorld& world, const RunOutcome& outcome, std::uint64_t seed, const QString& place,
                   const QString& changes);
    void ShowProblem(const QString& problem, const QString& place);
    void Clear();

    // What the panes are about: the world's title and place, or why there is none.
    QString Heading() const;

    HistogramView& Histogram() { return *histogram_; }
    ProductChartView& Chart() { return *chart_; }
    MapView& Map() { return *map_; }
    // The choice of the figure the map's marks are coloured by.
    QComboBox& MapFigure() { return *mapFigure_; }
    QPlainTextEdit& Report() { return *report_; }
    QPlainTextEdit& Explanation() { return *explanation_; }
    // Shows a page: 0 the report, 1 the explanation, 2 the histogram, 3 the chart, 4 the map.
    void ShowPage(int page);

private:
    QWidget* BuildChartPage(const PictureActions& actions);
    QWidget* BuildMapPage(const PictureActions& actions);
    void CountHistogram();
    // Counts where every figure of the economy shown stands, then writes the
    // explanation again with it.
    void CountStanding();
    void Name(const QString& heading);
    // The explanation is long to lay out and seldom looked at while moving
    // from row to row: it is written when its page is shown.
    void WriteExplanationIfShown();

    NumberSeparators separators_;
    Jobs& jobs_;
    QLabel* heading_;
    QLabel* changes_;
    QTabWidget* tabs_;
    QPlainTextEdit* report_;
    QPlainTextEdit* explanation_;
    HistogramView* histogram_;
    ProductChartView* chart_;
    MapView* map_;
    QComboBox* mapFigure_;
    // The world shown, its seed and its economy, for the explanation and
    // the counts that follow it.
    std::optional<InputWorld> world_;
    std::uint64_t seed_ = 0;
    EconomyRecord rolled_;
    std::optional<EconomyStanding> standing_;
    bool explanationStale_ = false;
};

}  // namespace kolvane
