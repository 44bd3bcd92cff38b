// The sector window's actions and menus as they are built once; each action
// hands its work to the window or its document.
#include "sector/SectorWindow.h"

#include "sector/HistogramView.h"
#include "sector/Jobs.h"
#include "sector/MapView.h"
#include "sector/ProductChartView.h"
#include "sector/RecentFiles.h"
#include "sector/SectorDocument.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sector/TableChart.h"
#include "sector/TableMap.h"
#include "sector/WorldDetails.h"
#include "sector/WorldTableView.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QUndoStack>

namespace kolvane {

QAction& SectorWindow::Action(const QString& objectName) {
    auto* action = findChild<QAction*>(objectName);
    Q_ASSERT(action != nullptr);
    return *action;
}

void SectorWindow::BuildActions() {
    // Each action is owned by the window and named so that Action can find it. It is added to the
    // window itself, so its shortcut works while the window has focus, whether or not the action
    // sits in a menu.
    const auto make = [this](const QString& name, const QString& text, const QList<QKeySequence>& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    // Wraps one key combination in the list form that make takes.
    const auto keys = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };
    make(QStringLiteral("open"), QStringLiteral("&Open…"), QKeySequence::keyBindings(QKeySequence::Open),
         [this] { OpenChosen(); });
    make(QStringLiteral("reload"), QStringLiteral("&Reload"), keys(Qt::Key_F5), [this] { Reload(); });
    // A plain window manager's theme leaves the standard Save As keys empty:
    // the documented Ctrl+Shift+S is given as well.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    // If the platform's Save As bindings lack Ctrl+Shift+S, it is put first, so it becomes the
    // primary shortcut that the menu shows.
    if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))) {
        saveAsKeys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    }
    make(QStringLiteral("saveAs"), QStringLiteral("Save &As…"), saveAsKeys, [this] { SaveAs(); });
    make(QStringLiteral("close"), QStringLiteral("&Close Window"), QKeySequence::keyBindings(QKeySequence::Close),
         [this] { close(); });
    make(QStringLiteral("newDice"), QStringLiteral("&New Dice"), keys(Qt::CTRL | Qt::Key_D),
         [this] { document_->NewDice(); });
    make(QStringLiteral("editSeed"), QStringLiteral("Type the &Seed"), keys(Qt::CTRL | Qt::Key_L), [this] {
        seedEdit_->setFocus(Qt::ShortcutFocusReason);
        seedEdit_->selectAll();
    });
    make(QStringLiteral("editRuns"), QStringLiteral("R&uns per World"), keys(Qt::CTRL | Qt::Key_U), [this] {
        runsSpin_->setFocus(Qt::ShortcutFocusReason);
        runsSpin_->selectAll();
    });
    // Escape cancels every job of the document, whether it is reading a table or rolling its
    // economies.
    make(QStringLiteral("cancel"), QStringLiteral("&Cancel"), keys(Qt::Key_Escape),
         [this] { document_->BackgroundJobs().CancelAll(); });
    // Undo and redo come from the document's undo stack rather than from make. The stack keeps
    // them enabled only when there is something to undo or redo. It also builds their text from
    // the given prefix and the next command's text.
    QUndoStack& undo = document_->UndoStack();
    QAction* undoAction = undo.createUndoAction(this, QStringLiteral("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    addAction(undoAction);
    QAction* redoAction = undo.createRedoAction(this, QStringLiteral("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    // Redo gets both common bindings explicitly instead of the platform's.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(redoAction);
    make(QStringLiteral("editCell"), QStringLiteral("&Edit Cell"), keys(Qt::Key_F2), [this] {
        table_->setFocus(Qt::ShortcutFocusReason);
        table_->EditCurrent();
    });
    make(QStringLiteral("moveColumnLeft"), QStringLiteral("Move Column &Left"),
         keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), [this] { MoveCurrentColumn(-1); });
    make(QStringLiteral("moveColumnRight"), QStringLiteral("Move Column &Right"),
         keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), [this] { MoveCurrentColumn(1); });
    // With no current cell nothing is hidden, but the frozen column is still set again and the
    // menu rebuilt. SetFrozenColumn is given its own current value after every change of hidden
    // columns, here, in showAllColumns and in the column menu.
    make(QStringLiteral("hideColumn"), QStringLiteral("&Hide Column"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_H), [this] {
        const QModelIndex current = table_->currentIndex();
        if (current.isValid()) table_->setColumnHidden(current.column(), true);
        table_->SetFrozenColumn(table_->FrozenColumn());
        RebuildColumnMenu();
    });
    make(QStringLiteral("showAllColumns"), QStringLiteral("&Show All Columns"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
         [this] {
             // Columns are counted on the proxy here and on the model in RebuildColumnMenu. Both
             // hide by the same column numbers.
             for (int column = 0; column < proxy_->columnCount(); ++column) table_->setColumnHidden(column, false);
             table_->SetFrozenColumn(table_->FrozenColumn());
             RebuildColumnMenu();
         });
    // Its work is done in the toggled slot, which carries the checked state, so triggered has an
    // empty slot. The same holds for reloadOnChange.
    QAction* exactColumns = make(QStringLiteral("exactColumns"), QStringLiteral("E&xact Columns"),
                                 keys(Qt::CTRL | Qt::SHIFT | Qt::Key_X), [] {});
    exactColumns->setCheckable(true);
    exactColumns->setToolTip(QStringLiteral(
        "P(Deficit) and the rolled final product's percentile, exact over every outcome of each world's dice"));
    connect(exactColumns, &QAction::toggled, this, &SectorWindow::ShowExactColumns);
    QAction* reloadOnChange = make(QStringLiteral("reloadOnChange"), QStringLiteral("Reload &When the File Changes"),
                                   keys(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [] {});
    reloadOnChange->setCheckable(true);
    // The action starts out matching the window's current setting. It is checked before
    // connecting, so SetReloadOnChange is not called by this line.
    reloadOnChange->setChecked(reloadOnChange_);
    connect(reloadOnChange, &QAction::toggled, this, &SectorWindow::SetReloadOnChange);
    // Panes 0 to 4 get Ctrl+1 to Ctrl+5 from Key_1 plus the index. For example, pane 3 yields
    // "goToHistogram" on Ctrl+4. These names must match the "goTo" names that BuildMenus asks for.
    const QString paneNames[] = {QStringLiteral("Table"), QStringLiteral("Report"), QStringLiteral("Explanation"),
                                 QStringLiteral("Histogram"), QStringLiteral("Problems")};
    for (int pane = 0; pane < 5; ++pane) {
        make(QStringLiteral("goTo%1").arg(paneNames[pane]), QStringLiteral("Go to the &%1").arg(paneNames[pane]),
             keys(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + pane)), [this, pane] { FocusPane(pane); });
    }
    // Chart and Map are panes 5 and 6 of FocusPane, on Ctrl+6 and Ctrl+7.
    make(QStringLiteral("goToChart"), QStringLiteral("Go to the Ch&art"), keys(Qt::CTRL | Qt::Key_6),
         [this] { FocusPane(5); });
    make(QStringLiteral("goToMap"), QStringLiteral("Go to the &Map"), keys(Qt::CTRL | Qt::Key_7),
         [this] { FocusPane(6); });
    make(QStringLiteral("copyPicture"), QStringLiteral("&Copy Histogram"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this] { CopyPicture(details_->Histogram(), QStringLiteral("histogram")); });
    make(QStringLiteral("savePicture"), QStringLiteral("Save &Histogram…"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         [this] { SavePicture(details_->Histogram(), QStringLiteral("histogram")); });
    // The chart is refreshed first, so the copied picture follows the table as it stands now. The
    // map actions do the same.
    make(QStringLiteral("copyChart"), QStringLiteral("C&opy Chart"), keys(Qt::CTRL | Qt::ALT | Qt::Key_C), [this] {
        tableChart_->Refresh();
        CopyPicture(details_->Chart(), QStringLiteral("chart"));
    });
    make(QStringLiteral("saveChart"), QStringLiteral("Sa&ve Chart…"), keys(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] {
        tableChart_->Refresh();
        SavePicture(details_->Chart(), QStringLiteral("chart"));
    });
    make(QStringLiteral("copyMap"), QStringLiteral("Copy &Map"), keys(Qt::CTRL | Qt::ALT | Qt::Key_M), [this] {
        tableMap_->Refresh();
        CopyPicture(details_->Map(), QStringLiteral("map"));
    });
    make(QStringLiteral("saveMap"), QStringLiteral("Save M&ap…"), keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_M),
         [this] {
             tableMap_->Refresh();
             SavePicture(details_->Map(), QStringLiteral("map"));
         });
    make(QStringLiteral("printSheet"), QStringLiteral("&Print Sheet…"), QKeySequence::keyBindings(QKeySequence::Print),
         [this] { PrintSheet(); });
    make(QStringLiteral("exportSheet"), QStringLiteral("&Export Sheet as PDF…"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
         [this] { ExportSheet(); });
}

// BuildActions must have run first, because every entry here is looked up by the object name given
// there.
void SectorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(&Action(QStringLiteral("open")));
    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    // The recent list can change while this window is open, so the menu is rebuilt each time it is
    // about to show. It is also built once now, so it is not empty beforehand.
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
    for (const char* name : {"newDice", "editSeed", "editRuns", "cancel"}) {
        dice->addAction(&Action(QString::fromLatin1(name)));
    }

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The column submenu starts empty. RebuildColumnMenu fills it with one checkable entry per
    // column.
    columnMenu_ = view->addMenu(QStringLiteral("&Columns"));
    columnMenu_->setObjectName(QStringLiteral("columnMenu"));
    for (const char* name : {"hideColumn", "showAllColumns", "moveColumnLeft", "moveColumnRight", "exactColumns"}) {
        view->addAction(&Action(QString::fromLatin1(name)));
    }
    view->addSeparator();
    for (const QString& pane :
         {QStringLiteral("Table"), QStringLiteral("Report"), QStringLiteral("Explanation"), QStringLiteral("Histogram"),
          QStringLiteral("Problems"), QStringLiteral("Chart"), QStringLiteral("Map")}) {
        view->addAction(&Action(QStringLiteral("goTo") + pane));
    }
    view->addSeparator();
    view->addAction(&Action(QStringLiteral("reloadOnChange")));

    QMenu* picture = menuBar()->addMenu(QStringLiteral("&Pictures"));
    for (const char* name : {"copyPicture", "savePicture", "copyChart", "saveChart", "copyMap", "saveMap"}) {
        picture->addAction(&Action(QString::fromLatin1(name)));
    }
}

// Clearing discards the old entries, so the menu can be rebuilt after each hide or show. Each
// entry is checked before its toggled handler is connected, so building the menu changes no
// column.
void SectorWindow::RebuildColumnMenu() {
    columnMenu_->clear();
    SectorModel& model = Model();
    for (int column = 0; column < model.columnCount(); ++column) {
        QAction* action = columnMenu_->addAction(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
        action->setChecked(!table_->isColumnHidden(column));
        // The lambda captures the column number. Hiding and showing therefore apply to that model
        // column wherever the header has moved it.
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            table_->setColumnHidden(column, !shown);
            table_->SetFrozenColumn(table_->FrozenColumn());
        });
    }
}

void SectorWindow::RebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = RecentFiles::List();
    // Entries are numbered from 1 for their keyboard accelerator and show only the file name, with
    // the full path as tooltip. For example, the third path /a/b/sector.csv appears as "&3
    // sector.csv".
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            // The user is asked whether unsaved edits may be dropped before another table is
            // opened.
            if (MayDropEdits()) OpenFile(path);
        });
    }
    // An empty list shows a disabled placeholder, and Clear the List is disabled too.
    if (recent.isEmpty()) recentMenu_->addAction(QStringLiteral("No recent tables"))->setEnabled(false);
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("&Clear the List"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [] { RecentFiles::Clear(); });
}

// The move works on visual positions in the header, not on model columns. For example, with a
// frozen column, first is 1, so a column at visual 1 with step -1 gets to = 0 and stays put.
// Without one, visual 0 with step -1 gives -1 and also stops.
void SectorWindow::MoveCurrentColumn(int step) {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    QHeaderView* header = table_->horizontalHeader();
    const int from = header->visualIndex(current.column());
    const int to = from + step;
    // The frozen column stays first.
    const int first = table_->FrozenColumn() >= 0 ? 1 : 0;
    if (from < first || to < first || to >= header->count()) return;
    header->moveSection(from, to);
    // Scrolling keeps the moved current cell in view.
    table_->scrollTo(current);
}

// Pane numbers match the goTo actions. 0 is the table and 4 the problems list. 1 to 3 show detail
// pages 0 to 2 (Report, Explanation, Histogram). 5 and 6 show pages 3 and 4 (Chart, Map).
void SectorWindow::FocusPane(int pane) {
    if (pane == 0) {
        table_->setFocus(Qt::ShortcutFocusReason);
        // With no current cell, the first cell is made current when there are rows, so keyboard
        // navigation has a starting point.
        if (!table_->currentIndex().isValid() && proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, 0));
    } else if (pane == 4) {
        problems_->setFocus(Qt::ShortcutFocusReason);
    } else if (pane == 5) {
        details_->ShowPage(3);
    } else if (pane == 6) {
        details_->ShowPage(4);
    } else {
        details_->ShowPage(pane - 1);
    }
}

}  // namespace kolvane
