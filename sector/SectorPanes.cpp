// The sector window's panes and status bar as they are built once: the dice
// row, the bar that offers a reload, the table with the batch total and the
// problems, the world up close, the progress of every job.
#include "sector/SectorWindow.h"

#include "sector/JobStatus.h"
#include "sector/Jobs.h"
#include "sector/ReadableLabel.h"
#include "sector/SectorDocument.h"
#include "sector/SectorModel.h"
#include "sector/SheetOutput.h"
#include "sector/SortProxy.h"
#include "sector/TableChart.h"
#include "sector/TableMap.h"
#include "sector/WorldDetails.h"
#include "sector/WorldTableView.h"

#include <QAction>
#include <QConcatenateTablesProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kolvane {

// Stacks the dice row, a hidden message line, the hidden reload bar and a splitter holding the
// table pane and the world details. The order of steps matters. BuildTablePane creates table_ and
// gives it proxy_, and only then does table_ have the selection model used below. details_ must
// exist before TableChart and TableMap take its chart and map views. Every Action looked up here
// and in the panes was made by BuildActions, which the constructor calls first.
QWidget* SectorWindow::BuildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(BuildDiceRow(centre));
    message_ = MakeReadableLabel(QStringLiteral("message"), QStringLiteral("Message"), centre);
    // Stays hidden until Warn gives it text, so an empty line takes no room.
    message_->setVisible(false);
    layout->addWidget(message_);
    layout->addWidget(BuildReloadBar(centre));

    auto* splitter = new QSplitter(Qt::Horizontal, centre);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(BuildTablePane(splitter));
    // The six copy and save actions are looked up by the names BuildActions gave them and handed
    // to the details pane in one list.
    details_ = new WorldDetails(separators_, document_->BackgroundJobs(),
                                {&Action(QStringLiteral("copyPicture")), &Action(QStringLiteral("savePicture")),
                                 &Action(QStringLiteral("copyChart")), &Action(QStringLiteral("saveChart")),
                                 &Action(QStringLiteral("copyMap")), &Action(QStringLiteral("saveMap"))},
                                splitter);
    splitter->addWidget(details_);
    // Extra width is shared 3 to 2 between the table and the details. For example, 500 spare
    // pixels give the table 300 and the details 200.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Stretch 1 gives the splitter all spare height, while the rows above keep their natural
    // height.
    layout->addWidget(splitter, 1);
    // The chart follows the table: its worlds, their economies and its order.
    tableChart_ = new TableChart(Model(), *proxy_, *table_, details_->Chart());
    // Each time the document reports new economies, the window re-emits EconomiesShown after its
    // own totals and details are up to date, and the chart redraws from that.
    connect(this, &SectorWindow::EconomiesShown, tableChart_, &TableChart::Update);
    // And so does the map: the worlds at their places, the selected one marked.
    tableMap_ = new TableMap(Model(), *proxy_, *table_, details_->Map(), details_->MapFigure(), separators_);
    connect(this, &SectorWindow::EconomiesShown, tableMap_, &TableMap::Update);
    // Only a change of row reaches ShowCurrentWorld. Moving between cells of one row keeps the
    // same world shown.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SectorWindow::ShowCurrentWorld);
    return centre;
}

// The dice the referee controls: the seed, new dice, the runs per world.
QWidget* SectorWindow::BuildDiceRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* seedLabel = new QLabel(QStringLiteral("S&eed:"), row);
    seedEdit_ = new QLineEdit(row);
    seedEdit_->setObjectName(QStringLiteral("seed"));
    seedEdit_->setAccessibleName(QStringLiteral("Seed"));
    const QString reproducible = QStringLiteral(
        "The dice of every world follow from this number and the world: the same seed gives the same "
        "economies here, in a saved table's dice and with kolvane-cli --seed");
    seedEdit_->setAccessibleDescription(reproducible);
    seedEdit_->setToolTip(reproducible);
    // The validator only allows 1 to 20 digits, which is not the same as the 64-bit range. A
    // 20-digit number above the largest seed passes here, and TypeSeed rejects it when the value
    // is converted.
    seedEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seedEdit_));
    seedEdit_->setText(QString::number(document_->Seed()));
    // Room for about 22 zero digits, enough for the longest 20-digit seed plus some margin.
    seedEdit_->setMaximumWidth(seedEdit_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22);
    seedLabel->setBuddy(seedEdit_);
    // editingFinished fires on Enter and also when the field loses focus. That is why the
    // destructor cuts the field's signals off before the parts are torn down.
    connect(seedEdit_, &QLineEdit::editingFinished, this, &SectorWindow::TypeSeed);
    auto* newDice = new QPushButton(QStringLiteral("New Dice"), row);
    newDice->setObjectName(QStringLiteral("newDiceButton"));
    newDice->setToolTip(QStringLiteral("Pick a new seed (Ctrl+D); Ctrl+Z takes it back"));
    // The document picks the seed. Its SeedChanged signal then writes the new number back into
    // seedEdit_.
    connect(newDice, &QPushButton::clicked, this, [this] { document_->NewDice(); });
    auto* runsLabel = new QLabel(QStringLiteral("&Runs per world:"), row);
    runsSpin_ = new QSpinBox(row);
    runsSpin_->setObjectName(QStringLiteral("runsPerWorld"));
    runsSpin_->setAccessibleName(QStringLiteral("Runs per world"));
    runsSpin_->setAccessibleDescription(
        QStringLiteral("With more than one run, the batch total gives the minimum, mean, median and maximum"));
    // 1 run is the least that gives an economy. 100,000 is the largest batch offered.
    runsSpin_->setRange(1, 100000);
    runsSpin_->setGroupSeparatorShown(true);
    // Without keyboard tracking, typing 250 emits a single value once editing ends, rather than
    // rolling for 2, 25 and then 250.
    runsSpin_->setKeyboardTracking(false);
    runsLabel->setBuddy(runsSpin_);
    // When the document changes the runs itself, the RunsChanged handler blocks this spin box's
    // signals. The value therefore does not come back here as a new request.
    connect(runsSpin_, &QSpinBox::valueChanged, this, [this](int runs) { document_->SetRunsPerWorld(runs); });
    layout->addWidget(seedLabel);
    layout->addWidget(seedEdit_);
    layout->addWidget(newDice);
    layout->addSpacing(12);
    layout->addWidget(runsLabel);
    layout->addWidget(runsSpin_);
    layout->addStretch();
    return row;
}

// The bar starts hidden. FileChangedOnDisk fills reloadText_ and shows it, while OpenFile and
// Reload hide it again.
QWidget* SectorWindow::BuildReloadBar(QWidget* parent) {
    reloadBar_ = new QWidget(parent);
    reloadBar_->setObjectName(QStringLiteral("reloadBar"));
    reloadBar_->setAccessibleName(QStringLiteral("The file changed on disk"));
    auto* layout = new QHBoxLayout(reloadBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    reloadText_ = new QLabel(reloadBar_);
    reloadText_->setWordWrap(true);
    auto* reloadButton = new QPushButton(QStringLiteral("Reload (F5)"), reloadBar_);
    reloadButton->setObjectName(QStringLiteral("reloadButton"));
    connect(reloadButton, &QPushButton::clicked, this, &SectorWindow::Reload);
    auto* keepButton = new QPushButton(QStringLiteral("Keep Showing This"), reloadBar_);
    // Keeping the current view only hides the bar. The document and its edits stay as they are
    // until the next change on disk.
    connect(keepButton, &QPushButton::clicked, reloadBar_, &QWidget::hide);
    layout->addWidget(reloadText_, 1);
    layout->addWidget(reloadButton);
    layout->addWidget(keepButton);
    reloadBar_->setVisible(false);
    return reloadBar_;
}

// The table of worlds, its batch total and its problems.
QWidget* SectorWindow::BuildTablePane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // This hint stays visible until the first table is shown. TableShown then hides it for good.
    emptyHint_ = new QLabel(
        QStringLiteral("Open a table of worlds (Ctrl+O), or drop a .csv, .tsv or .txt file on this window."), pane);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setWordWrap(true);
    layout->addWidget(emptyHint_);

    table_ = new WorldTableView(pane);
    table_->setObjectName(QStringLiteral("worldTable"));
    table_->setAccessibleName(QStringLiteral("Worlds"));
    table_->setAccessibleDescription(
        QStringLiteral("One row per world of the file: its own columns, then its dice and economy"));
    // proxy_ already has the model as its source, because the constructor sets it before building
    // the centre. The table therefore shows the sorted view, and any row index must be mapped
    // through proxy_.
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the file's order until the referee sorts
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, typing on a selected cell starts editing it straight away.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
    QHeaderView* heading = table_->horizontalHeader();
    // Moved columns change only the visual order. SheetAsShown reads that order back through
    // logicalIndex.
    heading->setSectionsMovable(true);
    heading->setContextMenuPolicy(Qt::CustomContextMenu);
    // When the table sizes its columns to their contents, it considers only 12 sections per
    // column, so a file with thousands of rows still sizes quickly.
    heading->setResizeContentsPrecision(12);
    connect(heading, &QWidget::customContextMenuRequested, this,
            [this, heading](const QPoint& at) { columnMenu_->popup(heading->mapToGlobal(at)); });
    layout->addWidget(table_, 1);

    totals_ = MakeReadableLabel(QStringLiteral("totals"), QStringLiteral("Batch total"), pane);
    layout->addWidget(totals_);

    auto* problemsLabel = new QLabel(QStringLiteral("Problems:"), pane);
    problems_ = new QListView(pane);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setAccessibleName(QStringLiteral("Problems"));
    problems_->setModel(problemsList_);
    problems_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the list to about six lines of text, so the table keeps most of the height.
    problems_->setMaximumHeight(problems_->fontMetrics().height() * 6);
    problemsLabel->setBuddy(problems_);
    // Choosing a row's problem goes to its row in the table; a note about
    // the whole file has no row to go to.
    connect(problems_, &QListView::activated, this, [this](const QModelIndex& index) {
        // problemsList_ joins fileNotes_ and then problemsProxy_. Mapping back gives an index in
        // whichever of the two models the chosen entry belongs to.
        const QModelIndex problem = problemsList_->mapToSource(index);
        if (problem.model() != problemsProxy_) return;
        // The index is mapped twice: from the problems proxy to a row of the model in file order,
        // then into proxy_ to find where that row now stands in the sorted table.
        const QModelIndex row = proxy_->mapFromSource(problemsProxy_->mapToSource(problem));
        table_->setCurrentIndex(row);
        table_->scrollTo(row);
        // Focus moves to the table, so the arrow keys act on the row just reached.
        table_->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(problemsLabel);
    layout->addWidget(problems_);
    return pane;
}

void SectorWindow::BuildStatusBar() {
    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("counts"));
    counts_->setAccessibleName(QStringLiteral("Worlds and rows with problems"));
    jobStatus_ = new JobStatus(document_->BackgroundJobs(), this);
    // The job status takes all spare width in the status bar, which keeps the counts at its right
    // end.
    statusBar()->addPermanentWidget(jobStatus_, 1);
    statusBar()->addPermanentWidget(counts_);
    sheet_ = new SheetOutput(this, document_->BackgroundJobs(), *chooser_, separators_);
    connect(sheet_, &SheetOutput::Failed, this, &SectorWindow::Warn);
    connect(sheet_, &SheetOutput::Done, this, &SectorWindow::Tell);
    // Esc stops whatever is being done.
    QAction& cancel = Action(QStringLiteral("cancel"));
    // Cancel starts disabled and is then enabled or disabled by the jobs' BusyChanged signal. Esc
    // is therefore live only while a job runs.
    cancel.setEnabled(false);
    connect(&document_->BackgroundJobs(), &Jobs::BusyChanged, &cancel, &QAction::setEnabled);
}

}  // namespace kolvane
