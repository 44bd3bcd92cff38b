// The sector window's actions, menus, panes and status bar as they are
// built once; what they do when used is in SectorWindow.cpp.
#include "sector/SectorWindow.h"

#include "sector/CellEditors.h"
#include "sector/HistogramView.h"
#include "sector/MeasuredHeader.h"
#include "sector/ProductChartView.h"
#include "sector/ReadableLabel.h"
#include "sector/RecentFiles.h"
#include "sector/SectorModel.h"
#include "sector/SheetOutput.h"
#include "sector/SortProxy.h"
#include "sector/TableChart.h"
#include "sector/WorldDetails.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

namespace kolvane {

// Looks an action up by the object name BuildActions gave it, so every name asked for must match
// one set there. BuildActions must run before BuildMenus and BuildCentre, which both ask for
// actions by name. A name with no action fails the assertion in debug builds.
QAction& SectorWindow::Action(const QString& objectName) {
    auto* action = findChild<QAction*>(objectName);
    Q_ASSERT(action != nullptr);
    return *action;
}

// Makes every window action once, each named so Action and the tests can find it, and each added
// to the window so its shortcut works wherever the focus is in it. Several slots reach widgets
// that BuildCentre makes (the seed field, the runs box, the table), so those actions only work
// once BuildCentre has run.
void SectorWindow::BuildActions() {
    // The helper sets each action's object name, text and shortcut and connects its trigger. It
    // returns the action so a caller can change it further, as the checkable reload action does.
    const auto make = [this](const QString& name, const QString& text, const QKeySequence& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    make(QStringLiteral("open"), QStringLiteral("&Open…"), QKeySequence::Open, [this] {
        // The chooser starts in the open table's folder. With no table open the folder is empty,
        // and the chooser picks its own start.
        const QString folder = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
        // Edits are asked about before the file question, so declining keeps the table and shows
        // no chooser. When the chooser gives no file, nothing is opened.
        if (!MayDropEdits()) return;
        if (const auto chosen = chooser_->ChooseTable(folder)) OpenFile(*chosen);
    });
    make(QStringLiteral("reload"), QStringLiteral("&Reload"), QKeySequence(Qt::Key_F5), [this] { Reload(); });
    make(QStringLiteral("saveAs"), QStringLiteral("Save &As…"), QKeySequence::SaveAs, [this] { SaveAs(); });
    make(QStringLiteral("close"), QStringLiteral("&Close Window"), QKeySequence::Close, [this] { close(); });
    make(QStringLiteral("newDice"), QStringLiteral("&New Dice"), QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { NewDice(); });
    // Focus goes to the seed field with its text selected, so typing replaces the whole seed.
    make(QStringLiteral("editSeed"), QStringLiteral("Type the &Seed"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        seedEdit_->setFocus(Qt::ShortcutFocusReason);
        seedEdit_->selectAll();
    });
    // The same for the runs box: focus and selection, so a typed number replaces the old one.
    make(QStringLiteral("editRuns"), QStringLiteral("R&uns per World"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
        runsSpin_->setFocus(Qt::ShortcutFocusReason);
        runsSpin_->selectAll();
    });
    // The status bar code enables and disables this action as sheet output starts and finishes.
    make(QStringLiteral("cancel"), QStringLiteral("&Cancel"), QKeySequence(Qt::Key_Escape), [this] { CancelJob(); });
    // Undo and redo come from the undo stack rather than the helper, so their text and enabled
    // state follow the stack's next command. They are named and added to the window by hand, to
    // get the same lookup and window-wide shortcuts as the rest.
    QAction* undo = undo_->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction* redo = undo_->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    // Redo answers to the platform's redo keys and also to Ctrl+Y.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(redo);
    // The table takes focus either way, but a cell is only opened for editing when there is a
    // current one.
    make(QStringLiteral("editCell"), QStringLiteral("&Edit Cell"), QKeySequence(Qt::Key_F2), [this] {
        table_->setFocus(Qt::ShortcutFocusReason);
        if (table_->currentIndex().isValid()) table_->edit(table_->currentIndex());
    });
    make(QStringLiteral("moveColumnLeft"), QStringLiteral("Move Column &Left"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), [this] { MoveCurrentColumn(-1); });
    make(QStringLiteral("moveColumnRight"), QStringLiteral("Move Column &Right"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), [this] { MoveCurrentColumn(1); });
    make(QStringLiteral("hideColumn"), QStringLiteral("&Hide Column"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         [this] {
             // The current index is a proxy index, so the hidden column is the view's column under
             // the cursor. The column menu is rebuilt even when nothing was hidden, so its entries
             // always match the table.
             const QModelIndex current = table_->currentIndex();
             if (current.isValid()) table_->setColumnHidden(current.column(), true);
             RebuildColumnMenu();
         });
    make(QStringLiteral("showAllColumns"), QStringLiteral("&Show All Columns"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] {
             // Every proxy column is shown again, and then the column menu is rebuilt to match.
             for (int column = 0; column < proxy_->columnCount(); ++column) table_->setColumnHidden(column, false);
             RebuildColumnMenu();
         });
    // The helper needs a slot, so an empty one is given; the checked state reaches
    // SetReloadOnChange through toggled instead.
    QAction* reloadOnChange = make(QStringLiteral("reloadOnChange"), QStringLiteral("Reload &When the File Changes"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [] {});
    reloadOnChange->setCheckable(true);
    // This runs before toggled is connected, so setting the first state from reloadOnChange_ does
    // not call SetReloadOnChange.
    reloadOnChange->setChecked(reloadOnChange_);
    connect(reloadOnChange, &QAction::toggled, this, &SectorWindow::SetReloadOnChange);
    // The five panes get Ctrl+1 to Ctrl+5 in this order, so Table is Ctrl+1 and Problems is
    // Ctrl+5. The names also form the object names, such as goToTable, that BuildMenus looks up.
    // The chart, pane 5, is added on its own with Ctrl+6.
    const QString paneNames[] = {QStringLiteral("Table"), QStringLiteral("Report"), QStringLiteral("Explanation"),
                                 QStringLiteral("Histogram"), QStringLiteral("Problems")};
    for (int pane = 0; pane < 5; ++pane) {
        make(QStringLiteral("goTo%1").arg(paneNames[pane]), QStringLiteral("Go to the &%1").arg(paneNames[pane]),
             QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + pane)), [this, pane] { FocusPane(pane); });
    }
    make(QStringLiteral("goToChart"), QStringLiteral("Go to the Ch&art"), QKeySequence(Qt::CTRL | Qt::Key_6),
         [this] { FocusPane(5); });
    // These act on the details pane's histogram. The same four picture actions are handed to
    // WorldDetails in BuildCentre.
    make(QStringLiteral("copyPicture"), QStringLiteral("&Copy Histogram"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this] { CopyPicture(details_->Histogram(), QStringLiteral("histogram")); });
    make(QStringLiteral("savePicture"), QStringLiteral("Save &Histogram…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         [this] { SavePicture(details_->Histogram(), QStringLiteral("histogram")); });
    make(QStringLiteral("copyChart"), QStringLiteral("C&opy Chart"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
         [this] {
             // Refresh runs first, so the copy follows a fresh refresh of the table chart rather
             // than only its last update on EconomiesShown.
             tableChart_->Refresh();
             CopyPicture(details_->Chart(), QStringLiteral("chart"));
         });
    make(QStringLiteral("saveChart"), QStringLiteral("Sa&ve Chart…"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
         [this] {
             tableChart_->Refresh();
             SavePicture(details_->Chart(), QStringLiteral("chart"));
         });
    make(QStringLiteral("printSheet"), QStringLiteral("&Print Sheet…"), QKeySequence::Print, [this] { PrintSheet(); });
    make(QStringLiteral("exportSheet"), QStringLiteral("&Export Sheet as PDF…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { ExportSheet(); });
}

// Fills the menu bar from the actions BuildActions made, looked up by name. The column menu is
// only created here; RebuildColumnMenu fills it.
void SectorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(&Action(QStringLiteral("open")));
    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    // The recent list is rebuilt each time the menu is about to open, so it shows the files as
    // they are then. The call below fills it once now, so it is not empty before it is first
    // shown.
    connect(recentMenu_, &QMenu::aboutToShow, this, &SectorWindow::RebuildRecentMenu);
    RebuildRecentMenu();
    file->addAction(&Action(QStringLiteral("reload")));
    file->addAction(&Action(QStringLiteral("saveAs")));
    file->addSeparator();
    file->addAction(&Action(QStringLiteral("printSheet")));
    file->addAction(&Action(QStringLiteral("exportSheet")));
    file->addSeparator();
    file->addAction(&Action(QStringLiteral("close")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(&Action(QStringLiteral("undo")));
    edit->addAction(&Action(QStringLiteral("redo")));
    edit->addAction(&Action(QStringLiteral("editCell")));

    QMenu* dice = menuBar()->addMenu(QStringLiteral("&Dice"));
    dice->addAction(&Action(QStringLiteral("newDice")));
    dice->addAction(&Action(QStringLiteral("editSeed")));
    dice->addAction(&Action(QStringLiteral("editRuns")));
    dice->addAction(&Action(QStringLiteral("cancel")));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    columnMenu_ = view->addMenu(QStringLiteral("&Columns"));
    columnMenu_->setObjectName(QStringLiteral("columnMenu"));
    view->addAction(&Action(QStringLiteral("hideColumn")));
    view->addAction(&Action(QStringLiteral("showAllColumns")));
    view->addAction(&Action(QStringLiteral("moveColumnLeft")));
    view->addAction(&Action(QStringLiteral("moveColumnRight")));
    view->addSeparator();
    // These names must match the goTo object names made in BuildActions, Chart included; a name
    // that does not match fails in Action.
    for (const QString& pane : {QStringLiteral("Table"), QStringLiteral("Report"), QStringLiteral("Explanation"),
                                QStringLiteral("Histogram"), QStringLiteral("Problems"), QStringLiteral("Chart")}) {
        view->addAction(&Action(QStringLiteral("goTo") + pane));
    }
    view->addSeparator();
    view->addAction(&Action(QStringLiteral("reloadOnChange")));

    QMenu* picture = menuBar()->addMenu(QStringLiteral("&Pictures"));
    for (const char* name : {"copyPicture", "savePicture", "copyChart", "saveChart"}) {
        picture->addAction(&Action(QString::fromLatin1(name)));
    }
}

// Builds the window's centre: the dice row, the hidden message and reload bar, then a splitter
// with the table, totals and problems on the left and the world details on the right. proxy_,
// problemsProxy_ and the picture actions must already exist when this runs.
QWidget* SectorWindow::BuildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);

    // The dice the referee controls.
    auto* diceRow = new QHBoxLayout;
    auto* seedLabel = new QLabel(QStringLiteral("S&eed:"), centre);
    seedEdit_ = new QLineEdit(centre);
    seedEdit_->setObjectName(QStringLiteral("seed"));
    seedEdit_->setAccessibleName(QStringLiteral("Seed"));
    seedEdit_->setAccessibleDescription(
        QStringLiteral("The dice of every world follow from this number and the world, as kolvane-cli --seed"));
    // The validator lets through one to twenty digits, which can be more than the largest 64-bit
    // seed; the conversion below catches the rest.
    seedEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seedEdit_));
    seedEdit_->setText(QString::number(seed_));
    // Room for 22 digit widths fits the longest 20-digit seed with some margin.
    seedEdit_->setMaximumWidth(seedEdit_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22);
    seedLabel->setBuddy(seedEdit_);
    // When typing ends, the text is read as an unsigned 64-bit number. For example,
    // 99999999999999999999 passes the validator but is beyond 18446744073709551615, so the
    // conversion fails, the field goes back to the current seed and a message says why. Retyping
    // the current seed changes nothing, so no roll happens.
    connect(seedEdit_, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const std::uint64_t seed = seedEdit_->text().toULongLong(&ok);
        if (!ok) {
            seedEdit_->setText(QString::number(seed_));
            ShowMessage(QStringLiteral("A seed is a whole number from 0 to 18446744073709551615."));
            return;
        }
        if (seed != seed_) SetSeed(seed);
    });
    auto* newDice = new QPushButton(QStringLiteral("New Dice"), centre);
    newDice->setObjectName(QStringLiteral("newDiceButton"));
    newDice->setToolTip(QStringLiteral("Pick a new seed (Ctrl+D)"));
    connect(newDice, &QPushButton::clicked, this, &SectorWindow::NewDice);
    auto* runsLabel = new QLabel(QStringLiteral("&Runs per world:"), centre);
    runsSpin_ = new QSpinBox(centre);
    runsSpin_->setObjectName(QStringLiteral("runsPerWorld"));
    runsSpin_->setAccessibleName(QStringLiteral("Runs per world"));
    runsSpin_->setAccessibleDescription(
        QStringLiteral("With more than one run, the batch total gives the minimum, mean, median and maximum"));
    runsSpin_->setRange(1, 100000);
    runsSpin_->setGroupSeparatorShown(true);
    // Without keyboard tracking, valueChanged fires only when typing ends or an arrow steps. So
    // typing 500 asks for one change, not three for 5, 50 and 500.
    runsSpin_->setKeyboardTracking(false);
    runsLabel->setBuddy(runsSpin_);
    connect(runsSpin_, &QSpinBox::valueChanged, this, &SectorWindow::SetRunsPerWorld);
    diceRow->addWidget(seedLabel);
    diceRow->addWidget(seedEdit_);
    diceRow->addWidget(newDice);
    diceRow->addSpacing(12);
    diceRow->addWidget(runsLabel);
    diceRow->addWidget(runsSpin_);
    diceRow->addStretch();
    layout->addLayout(diceRow);

    message_ = MakeReadableLabel(QStringLiteral("message"), QStringLiteral("Message"), centre);
    message_->setVisible(false);
    layout->addWidget(message_);

    // The bar stays hidden until a change on disk is shown. Its Reload button goes through Reload,
    // which asks about edits first; Keep only hides the bar and leaves the table as loaded.
    reloadBar_ = new QWidget(centre);
    reloadBar_->setObjectName(QStringLiteral("reloadBar"));
    reloadBar_->setAccessibleName(QStringLiteral("The file changed on disk"));
    auto* barLayout = new QHBoxLayout(reloadBar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    reloadText_ = new QLabel(reloadBar_);
    reloadText_->setWordWrap(true);
    auto* reloadButton = new QPushButton(QStringLiteral("Reload (F5)"), reloadBar_);
    reloadButton->setObjectName(QStringLiteral("reloadButton"));
    connect(reloadButton, &QPushButton::clicked, this, &SectorWindow::Reload);
    auto* keepButton = new QPushButton(QStringLiteral("Keep Showing This"), reloadBar_);
    connect(keepButton, &QPushButton::clicked, reloadBar_, &QWidget::hide);
    barLayout->addWidget(reloadText_, 1);
    barLayout->addWidget(reloadButton);
    barLayout->addWidget(keepButton);
    reloadBar_->setVisible(false);
    layout->addWidget(reloadBar_);

    auto* splitter = new QSplitter(Qt::Horizontal, centre);
    splitter->setObjectName(QStringLiteral("splitter"));
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    emptyHint_ = new QLabel(
        QStringLiteral("Open a table of worlds (Ctrl+O), or drop a .csv, .tsv or .txt file on this window."), left);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setWordWrap(true);
    leftLayout->addWidget(emptyHint_);

    table_ = new QTableView(left);
    table_->setObjectName(QStringLiteral("worldTable"));
    table_->setAccessibleName(QStringLiteral("Worlds"));
    table_->setAccessibleDescription(
        QStringLiteral("One row per world of the file: its own columns, then its dice and economy"));
    table_->setHorizontalHeader(new MeasuredHeader(Qt::Horizontal, table_));
    table_->setVerticalHeader(new MeasuredHeader(Qt::Vertical, table_));
    // The view shows the sort proxy, not the model, so every row and column index in this view is
    // a proxy index.
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the file's order until the referee sorts
    table_->setItemDelegate(new CellEditorDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
    // Columns can be dragged into a new order, and SheetAsShown reads that order for sheets.
    table_->horizontalHeader()->setSectionsMovable(true);
    table_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sizing a column to its contents looks at a limited number of sections, 12, rather than every
    // row.
    table_->horizontalHeader()->setResizeContentsPrecision(12);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Right-clicking the header opens the same column menu as View > Columns, at the point of the
    // click.
    connect(table_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { columnMenu_->popup(table_->horizontalHeader()->mapToGlobal(at)); });
    // This is connected after setModel, because setting a model gives the view a new selection
    // model. Moving to another row shows that world in the details.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SectorWindow::ShowCurrentWorld);
    leftLayout->addWidget(table_, 1);

    totals_ = MakeReadableLabel(QStringLiteral("totals"), QStringLiteral("Batch total"), left);
    leftLayout->addWidget(totals_);

    auto* problemsLabel = new QLabel(QStringLiteral("Problems:"), left);
    problems_ = new QListView(left);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setAccessibleName(QStringLiteral("Problems"));
    problems_->setModel(problemsProxy_);
    problems_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is held to six text lines high, so the table keeps most of the height.
    problems_->setMaximumHeight(problems_->fontMetrics().height() * 6);
    problemsLabel->setBuddy(problems_);
    // Choosing a problem goes to its row in the table.
    connect(problems_, &QListView::activated, this, [this](const QModelIndex& index) {
        // The problem's index is mapped down to its source row and back up through the sort proxy,
        // which needs problemsProxy_ and proxy_ to share one source model. The row found becomes
        // current, is scrolled into view and takes focus.
        const QModelIndex row = proxy_->mapFromSource(problemsProxy_->mapToSource(index));
        table_->setCurrentIndex(row);
        table_->scrollTo(row);
        table_->setFocus(Qt::OtherFocusReason);
    });
    leftLayout->addWidget(problemsLabel);
    leftLayout->addWidget(problems_);

    details_ = new WorldDetails(separators_,
                                {&Action(QStringLiteral("copyPicture")), &Action(QStringLiteral("savePicture")),
                                 &Action(QStringLiteral("copyChart")), &Action(QStringLiteral("saveChart"))},
                                splitter);
    // The chart follows the table: its worlds, their economies and its order.
    tableChart_ = new TableChart(*model_, *proxy_, *table_, details_->Chart());
    connect(this, &SectorWindow::EconomiesShown, tableChart_, &TableChart::Update);
    splitter->addWidget(left);
    splitter->addWidget(details_);
    // The table side gets three parts of any extra width for every two the details get.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    // Totals are shown once now, so the label has its text before any table is loaded.
    ShowTotals();
    return centre;
}

// Puts a progress bar and a cancel button, both hidden until needed, at the right of the status
// bar. It also makes the sheet output, which reports through that status bar and the window's
// message.
void SectorWindow::BuildStatusBar() {
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Progress"));
    // Progress runs on a 0 to 1000 scale, finer than whole percents.
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setToolTip(QStringLiteral("Stop reading or rolling (Esc)"));
    cancel_->setVisible(false);
    connect(cancel_, &QPushButton::clicked, this, &SectorWindow::CancelJob);
    // The progress bar gets the stretch, so it takes the room the permanent widgets leave free.
    statusBar()->addPermanentWidget(progress_, 1);
    statusBar()->addPermanentWidget(cancel_);
    sheet_ = new SheetOutput(this, statusBar(), *chooser_, separators_);
    // Failures show in the window's message, while finished sheets only show in the status bar.
    connect(sheet_, &SheetOutput::Failed, this, &SectorWindow::ShowMessage);
    connect(sheet_, &SheetOutput::Done, this, [this](const QString& text) { statusBar()->showMessage(text); });
    // Esc stops a sheet being made as it stops a table being read.
    connect(sheet_, &SheetOutput::Started, this, [this] { Action(QStringLiteral("cancel")).setEnabled(true); });
    // When a sheet is done, Esc stays enabled only if a table job is still running. So finishing a
    // sheet does not take the cancel away from a read or a roll still going on.
    connect(sheet_, &SheetOutput::Finished, this,
            [this] { Action(QStringLiteral("cancel")).setEnabled(job_.isRunning()); });
}

}  // namespace kolvane
