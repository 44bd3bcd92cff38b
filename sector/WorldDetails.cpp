/*
 * Builds the world details pane of the sector window: a heading, a note of what the last edit
 * changed, and tabs for the report, the explanation, the histogram, the chart and the map.
 * ShowWorld, ShowProblem and Clear decide what it shows. The explanation is written only while its
 * tab is current, and explanationStale_ records that it is owed. The histogram and the standing
 * the explanation uses are counted as background jobs in their own Jobs lanes, and their callbacks
 * update the panes when the counts end.
 */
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
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolvane {
namespace {

// Read-only but selectable by keyboard and mouse, so the text can be walked through and copied.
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

// Each button takes its text, its enabled state and its trigger from its action, and shows text
// only.
void AddButtons(QHBoxLayout* layout, std::initializer_list<QAction*> actions, QWidget* parent) {
    for (QAction* action : actions) {
        auto* button = new QToolButton(parent);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(button);
    }
}

// Placeholder appended to the explanation until the standing is counted. The end handler in
// CountStanding finds it by this exact text to replace it.
const QString kCountingStanding =
    QStringLiteral("Counting every outcome of the dice to show where each figure stands…");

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
    // Hidden until ShowWorld gets a note that is not empty.
    changes_->setVisible(false);
    layout->addWidget(changes_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("detailTabs"));
    // The tab bar is what a screen reader reaches: it carries the name.
    tabs_->tabBar()->setAccessibleName(QStringLiteral("World details"));
    report_ = MakeTextPane(QStringLiteral("report"), QStringLiteral("World report"), tabs_);
    explanation_ = MakeTextPane(QStringLiteral("explanation"), QStringLiteral("Explanation of every figure"), tabs_);
    // A fixed-width font without wrapping, so each line of the explanation keeps its layout.
    explanation_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    explanation_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(report_, QStringLiteral("&Report"));
    tabs_->addTab(explanation_, QStringLiteral("E&xplanation"));

    auto* histogramPage = new QWidget(tabs_);
    auto* pageLayout = new QVBoxLayout(histogramPage);
    auto* controls = new QHBoxLayout;
    auto* exactNote = new QLabel(QStringLiteral("Exact: every outcome of the dice counted"), histogramPage);
    exactNote->setObjectName(QStringLiteral("histogramNote"));
    // The pane keeps the width the other pages let it have.
    exactNote->setWordWrap(true);
    // An ignored horizontal size policy keeps the note from widening the whole pane.
    exactNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls->addWidget(exactNote);
    controls->addStretch();
    AddButtons(controls, {actions.copyHistogram, actions.saveHistogram}, histogramPage);
    pageLayout->addLayout(controls);
    histogram_ = new HistogramView(separators_, histogramPage);
    pageLayout->addWidget(histogram_, 1);
    tabs_->addTab(histogramPage, QStringLiteral("&Histogram"));

    tabs_->addTab(BuildChartPage(actions), QStringLiteral("&Chart"));
    tabs_->addTab(BuildMapPage(actions), QStringLiteral("&Map"));
    layout->addWidget(tabs_, 1);

    // When the tabs switch, an owed explanation is written once its tab becomes current.
    connect(tabs_, &QTabWidget::currentChanged, this, &WorldDetails::WriteExplanationIfShown);
    // Each pane starts with its text for when no world is selected.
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
    // Lets the chart take the scroll area's width, so it scrolls only upward and downward.
    scroll->setWidgetResizable(true);
    // Tab skips the scroll area and reaches the chart itself.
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
    // The label's mnemonic (Alt+B) moves focus to the figure choice.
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
    // The page takes focus first. Pages 2, 3 and 4, added as histogram, chart and map, then hand
    // it to their view so that keys reach it.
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
    // The world, seed and rolled record are kept for the explanation and for the standing and
    // histogram jobs.
    world_ = world;
    seed_ = seed;
    rolled_ = outcome.record;
    // The standing belonged to the world shown before: it is dropped and its job cancelled. The
    // histogram lane is counted again at the end.
    standing_.reset();
    jobs_.Cancel(Jobs::Lane::Standing);
    // Owed now, and written at once only if the Explanation tab is current; otherwise it is
    // written when that tab is chosen.
    explanationStale_ = true;
    WriteExplanationIfShown();
    CountHistogram();
}

void WorldDetails::ShowProblem(const QString& problem, const QString& place) {
    Name(QStringLiteral("No world: %1 holds a problem").arg(place));
    world_.reset();
    standing_.reset();
    jobs_.Cancel(Jobs::Lane::Histogram);
    jobs_.Cancel(Jobs::Lane::Standing);
    report_->setPlainText(QStringLiteral("This row holds no world.\n\n") + problem);
    // The problem is written straight away, so no explanation is owed.
    explanationStale_ = false;
    explanation_->setPlainText(problem);
    changes_->setVisible(false);
    histogram_->Clear(problem);
}

void WorldDetails::Clear() {
    Name(QStringLiteral("No world selected"));
    world_.reset();
    standing_.reset();
    jobs_.Cancel(Jobs::Lane::Histogram);
    jobs_.Cancel(Jobs::Lane::Standing);
    const QString none = QStringLiteral("Select a world in the table to see its report.");
    report_->setPlainText(none);
    explanationStale_ = false;
    explanation_->setPlainText(QStringLiteral("Select a world in the table to see how each figure was made."));
    changes_->setVisible(false);
    histogram_->Clear(QStringLiteral("Select a world to see the spread of its economy."));
}

void WorldDetails::WriteExplanationIfShown() {
    // Returns unless an explanation is owed, a world is shown and its tab is current.
    if (!explanationStale_ || !world_ || tabs_->currentWidget() != explanation_) return;
    // Before the standing is counted, ExplainWorld gets a null pointer and the placeholder line is
    // appended.
    QString text = QString::fromStdString(ExplainWorld(*world_, seed_, separators_, standing_ ? &*standing_ : nullptr));
    if (!standing_) text += QLatin1Char('\n') + kCountingStanding + QLatin1Char('\n');
    // Written again once the standing is counted: the reader keeps their place.
    const int scrolled = explanation_->verticalScrollBar()->value();
    explanation_->setPlainText(text);
    // setPlainText moves the view back to the top, so the earlier scroll position is put back.
    explanation_->verticalScrollBar()->setValue(scrolled);
    explanationStale_ = false;
    // Counting starts only after the text is written. Its result then writes the explanation
    // again, this time with the standing.
    if (!standing_) CountStanding();
}

void WorldDetails::CountStanding() {
    const QString title = QString::fromStdString(world_->Title());
    // The work copies the world and the rolled record rather than capturing this, so the worker
    // does not read members that a later ShowWorld changes.
    jobs_.Run(
        Jobs::Lane::Standing, QStringLiteral("Counting where %1 stands").arg(title),
        [world = world_->world, rolled = rolled_](const Progress& progress) {
            return StandingOf(world, rolled, progress);
        },
        [this](const EconomyStanding& standing) {
            // On success the standing is kept and the explanation rewritten if its tab is current.
            standing_ = standing;
            explanationStale_ = true;
            WriteExplanationIfShown();
        },
        [this](const Jobs::End& end) {
            // Only a cancelled or failed job, not one replaced by another, changes the text; a job
            // that ended normally is left alone.
            if (end.replaced || (!end.cancelled && end.failure.isEmpty())) return;
            // Shown again, the page counts again.
            explanationStale_ = true;
            // Either the word cancelled or the job's failure text goes into the note.
            const QString why = end.cancelled ? QStringLiteral("it was cancelled") : end.failure;
            QString text = explanation_->toPlainText();
            // If the explanation no longer holds the placeholder, replace changes nothing.
            text.replace(
                kCountingStanding,
                QStringLiteral("Where each figure stands was not counted: %1. Show this page again to count it.")
                    .arg(why));
            explanation_->setPlainText(text);
        });
}

void WorldDetails::CountHistogram() {
    // ShowWorld always sets world_ first, so this guard matters only for other callers.
    if (!world_) return;
    const QString title = QString::fromStdString(world_->Title());
    histogram_->Clear(QStringLiteral("Counting every outcome of the dice of %1…").arg(title));
    jobs_.Run(
        Jobs::Lane::Histogram, QStringLiteral("Counting the histogram of %1").arg(title),
        [world = world_->world, own = rolled_.FinalGrossWorldProduct](const Progress& progress) {
            // Only the world and its own final gross world product go to the worker.
            return ExactHistogram(world, own, progress);
        },
        [this, title](const WorldHistogram& histogram) {
            // The caption gives the number of outcomes counted, formatted with the window's number
            // separators.
            histogram_->Show(histogram,
                             QStringLiteral("%1, exact over all %2 outcomes")
                                 .arg(title, QString::fromStdString(FormatCount(histogram.outcomes, separators_))));
        },
        [this, title](const Jobs::End& end) {
            // As for the standing, a replaced job or one that ended normally leaves the histogram
            // as it is.
            if (end.replaced || (!end.cancelled && end.failure.isEmpty())) return;
            histogram_->Clear(
                end.cancelled ? QStringLiteral("Counting the histogram of %1 was cancelled.").arg(title)
                              : QStringLiteral("The histogram of %1 could not be counted: %2").arg(title, end.failure));
        });
}

}  // namespace kolvane
