#include "sector/WorldDetails.h"

#include "report/ExplainWriter.h"
#include "report/FormatReport.h"
#include "sector/HistogramView.h"
#include "sector/Jobs.h"
#include "sector/MapView.h"
#include "sector/ProductChartView.h"
#include "sector/ReadableLabel.h"
#include "sector/TableMap.h"
#include "window/ReportBoxText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolvane {
namespace {

QPlainTextEdit* MakeTextPane(const QString& objectName, const QString& accessibleName, QWidget* parent) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(objectName);
    pane->setAccessibleName(accessibleName);
    pane->setReadOnly(true);
    // Tab leaves the pane, as in every other control of the window.
    pane->setTabChangesFocus(true);
    pane->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return pane;
}

void AddButtons(QHBoxLayout* layout, std::initializer_list<QAction*> actions, QWidget* parent) {
    for (QAction* action : actions) {
        auto* button = new QToolButton(parent);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(button);
    }
}

}  // namespace

WorldDetails::WorldDetails(const NumberSeparators& separators, Jobs& jobs, const PictureActions& actions,
                           QWidget* parent)
    : QWidget(parent), separators_(separators), jobs_(jobs) {
    setObjectName(QStringLiteral("worldDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    heading_ = MakeReadableLabel(QStringLiteral("worldHeading"), QStringLiteral("World shown"), this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    layout->addWidget(heading_);

    changes_ = MakeReadableLabel(QStringLiteral("changes"), QStringLiteral("What the last edit changed"), this);
    changes_->setVisible(false);
    layout->addWidget(changes_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("detailTabs"));
    // The tab bar is what a screen reader reaches: it carries the name.
    tabs_->tabBar()->setAccessibleName(QStringLiteral("World details"));
    report_ = MakeTextPane(QStringLiteral("report"), QStringLiteral("World report"), tabs_);
    explanation_ = MakeTextPane(QStringLiteral("explanation"), QStringLiteral("Explanation of every figure"), tabs_);
    explanation_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    explanation_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(report_, QStringLiteral("&Report"));
    tabs_->addTab(explanation_, QStringLiteral("E&xplanation"));

    auto* histogramPage = new QWidget(tabs_);
    auto* pageLayout = new QVBoxLayout(histogramPage);
    auto* controls = new QHBoxLayout;
    auto* runsLabel = new QLabel(QStringLiteral("R&uns:"), histogramPage);
    histogramRuns_ = new QSpinBox(histogramPage);
    histogramRuns_->setObjectName(QStringLiteral("histogramRuns"));
    histogramRuns_->setAccessibleName(QStringLiteral("Runs in the histogram"));
    histogramRuns_->setRange(10, 1000000);
    histogramRuns_->setValue(1000);
    histogramRuns_->setGroupSeparatorShown(true);
    histogramRuns_->setKeyboardTracking(false);
    runsLabel->setBuddy(histogramRuns_);
    controls->addWidget(runsLabel);
    controls->addWidget(histogramRuns_);
    controls->addStretch();
    AddButtons(controls, {actions.copyHistogram, actions.saveHistogram}, histogramPage);
    pageLayout->addLayout(controls);
    histogram_ = new HistogramView(separators_, histogramPage);
    pageLayout->addWidget(histogram_, 1);
    tabs_->addTab(histogramPage, QStringLiteral("&Histogram"));

    tabs_->addTab(BuildChartPage(actions), QStringLiteral("&Chart"));
    tabs_->addTab(BuildMapPage(actions), QStringLiteral("&Map"));
    layout->addWidget(tabs_, 1);

    connect(histogramRuns_, &QSpinBox::valueChanged, this, &WorldDetails::RollHistogram);
    connect(tabs_, &QTabWidget::currentChanged, this, &WorldDetails::WriteExplanationIfShown);
    Clear();
}

QWidget* WorldDetails::BuildChartPage(const PictureActions& actions) {
    auto* chartPage = new QWidget(tabs_);
    auto* chartLayout = new QVBoxLayout(chartPage);
    auto* chartControls = new QHBoxLayout;
    chartControls->addStretch();
    AddButtons(chartControls, {actions.copyChart, actions.saveChart}, chartPage);
    chartLayout->addLayout(chartControls);
    // A table of many worlds makes a tall chart: it scrolls.
    auto* scroll = new QScrollArea(chartPage);
    scroll->setObjectName(QStringLiteral("productChartScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    chart_ = new ProductChartView(separators_, scroll);
    scroll->setWidget(chart_);
    chartLayout->addWidget(scroll, 1);
    return chartPage;
}

// The map fills its page: its hexes are as large as the pane lets them be.
QWidget* WorldDetails::BuildMapPage(const PictureActions& actions) {
    auto* page = new QWidget(tabs_);
    auto* pageLayout = new QVBoxLayout(page);
    auto* controls = new QHBoxLayout;
    auto* figureLabel = new QLabel(QStringLiteral("Colour &by:"), page);
    mapFigure_ = new QComboBox(page);
    mapFigure_->setObjectName(QStringLiteral("mapFigure"));
    mapFigure_->setAccessibleName(QStringLiteral("Figure the map's colours show"));
    mapFigure_->view()->setAccessibleName(QStringLiteral("Figures the map can show"));
    FillMapFigures(*mapFigure_);
    // Some figures' headings are long: the pane stays as narrow as the other pages let it be.
    mapFigure_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mapFigure_->setMinimumContentsLength(12);
    figureLabel->setBuddy(mapFigure_);
    controls->addWidget(figureLabel);
    controls->addWidget(mapFigure_);
    controls->addStretch();
    AddButtons(controls, {actions.copyMap, actions.saveMap}, page);
    pageLayout->addLayout(controls);
    map_ = new MapView(page);
    pageLayout->addWidget(map_, 1);
    return page;
}

QString WorldDetails::Heading() const {
    return heading_->text();
}

// The heading and every pane's name say which world they show, so a
// referee who scrolled the table, and a screen reader, know.
void WorldDetails::Name(const QString& heading) {
    heading_->setText(heading);
    report_->setAccessibleName(QStringLiteral("Report of %1").arg(heading));
    explanation_->setAccessibleName(QStringLiteral("Explanation of every figure of %1").arg(heading));
}

void WorldDetails::ShowPage(int page) {
    tabs_->setCurrentIndex(page);
    tabs_->currentWidget()->setFocus(Qt::ShortcutFocusReason);
    if (page == 2) histogram_->setFocus(Qt::ShortcutFocusReason);
    if (page == 3) chart_->setFocus(Qt::ShortcutFocusReason);
    if (page == 4) map_->setFocus(Qt::ShortcutFocusReason);
}

void WorldDetails::ShowWorld(const InputWorld& world, const RunOutcome& outcome, std::uint64_t seed,
                             const QString& place, const QString& changes) {
    Name(QStringLiteral("%1, %2").arg(QString::fromStdString(world.Title()), place));
    report_->setPlainText(ReportToBoxText(FormatReport(outcome.record, separators_)));
    changes_->setText(changes);
    changes_->setVisible(!changes.isEmpty());
    world_ = world;
    seed_ = seed;
    explanationStale_ = true;
    WriteExplanationIfShown();
    RollHistogram();
}

void WorldDetails::ShowProblem(const QString& problem, const QString& place) {
    Name(QStringLiteral("No world: %1 holds a problem").arg(place));
    world_.reset();
    jobs_.Cancel(Jobs::Lane::Histogram);
    report_->setPlainText(QStringLiteral("This row holds no world.\n\n") + problem);
    explanationStale_ = false;
    explanation_->setPlainText(problem);
    changes_->setVisible(false);
    histogram_->Clear(problem);
}

void WorldDetails::Clear() {
    Name(QStringLiteral("No world selected"));
    world_.reset();
    jobs_.Cancel(Jobs::Lane::Histogram);
    const QString none = QStringLiteral("Select a world in the table to see its report.");
    report_->setPlainText(none);
    explanationStale_ = false;
    explanation_->setPlainText(QStringLiteral("Select a world in the table to see how each figure was made."));
    changes_->setVisible(false);
    histogram_->Clear(QStringLiteral("Select a world to see the spread of its economy."));
}

void WorldDetails::WriteExplanationIfShown() {
    if (!explanationStale_ || !world_ || tabs_->currentWidget() != explanation_) return;
    explanation_->setPlainText(QString::fromStdString(ExplainWorld(*world_, seed_, separators_)));
    explanationStale_ = false;
}

void WorldDetails::RollHistogram() {
    if (!world_) return;
    const auto runs = static_cast<std::uint64_t>(histogramRuns_->value());
    const QString title = QString::fromStdString(world_->Title());
    jobs_.Run(
        Jobs::Lane::Histogram, QStringLiteral("Rolling the histogram of %1").arg(title),
        [world = *world_, seed = seed_, runs](const Progress& progress) {
            return kolvane::RollHistogram(world, seed, runs, progress);
        },
        [this, title](const WorldHistogram& histogram) { histogram_->Show(histogram, title); });
}

}  // namespace kolvane
