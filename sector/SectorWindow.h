#pragma once

#include "report/NumberFormat.h"
#include "sector/TableFiles.h"
#include "sector/TableJobs.h"
#include "sheet/SheetSource.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QUndoStack;

namespace kolvane {

class PictureView;
class ProblemsProxy;
class SheetOutput;
class TableChart;
class SectorModel;
class SortProxy;
class WorldDetails;

// The sector window: a referee's whole table of worlds with every world's
// economy, rolled from a seed the referee sees and can type, changed world
// by world to see what follows with the same dice, each world explained up
// close. Reading and rolling run off the GUI thread.
class SectorWindow final : public QMainWindow {
    Q_OBJECT

public:
    // chooser answers the file questions; the real dialogs when none is given.
    explicit SectorWindow(const NumberSeparators& separators, std::unique_ptr<FileChooser> chooser = nullptr,
                          QWidget* parent = nullptr);
    ~SectorWindow() override;

    // Reads a table and rolls its economies, off the GUI thread.
    void OpenFile(const QString& path);
    void Reload();
    void SaveAs();
    // Another seed: every economy rolled again.
    void SetSeed(std::uint64_t seed);
    void NewDice();
    void SetRunsPerWorld(int runs);
    void SetReloadOnChange(bool on);
    // The economy sheet of the table as shown: through the print preview, or as a PDF file.
    void PrintSheet();
    void ExportSheet();

    std::uint64_t Seed() const { return seed_; }
    bool IsBusy() const;
    QString CurrentPath() const { return path_; }

    // For the tests and the speed script.
    SectorModel& Model() { return *model_; }
    SortProxy& Proxy() { return *proxy_; }
    QTableView& Table() { return *table_; }
    WorldDetails& Details() { return *details_; }
    QUndoStack& UndoStack() { return *undo_; }
    QLabel& Message() { return *message_; }
    QLabel& Totals() { return *totals_; }
    QWidget& ReloadBar() { return *reloadBar_; }
    QAction& Action(const QString& objectName);
    SheetOutput& Sheets() { return *sheet_; }

signals:
    // Every economy of the table is shown (after a load, a roll, a reload).
    void EconomiesShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    QWidget* BuildCentre();
    void BuildStatusBar();
    void StartJob(QFuture<TableJobResult> future, bool isLoad, bool keepChanges);
    void JobFinished();
    void CancelJob();
    void RollAgain(bool keepChanges);
    void ShowMessage(const QString& text);
    void ShowTotals();
    void ShowCurrentWorld();
    void RebuildColumnMenu();
    void RebuildRecentMenu();
    void MoveCurrentColumn(int step);
    void FileChangedOnDisk();
    void CheckFileOnDisk();
    void WatchFile();
    void UpdateTitle();
    // Asks what to do with unsaved edits before the table goes; false keeps it.
    bool MayDropEdits();
    void CopyPicture(PictureView& view, const QString& what);
    void SavePicture(PictureView& view, const QString& what);
    void FocusPane(int pane);
    // What a sheet of the table is made from: the worlds as shown.
    SheetSource ShownSheetSource() const;
    bool ReadyForSheet();

    NumberSeparators separators_;
    std::unique_ptr<FileChooser> chooser_;
    SectorModel* model_;
    SortProxy* proxy_;
    ProblemsProxy* problemsProxy_;
    QUndoStack* undo_;
    QTableView* table_ = nullptr;
    QListView* problems_ = nullptr;
    WorldDetails* details_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QWidget* reloadBar_ = nullptr;
    QLabel* reloadText_ = nullptr;
    QLineEdit* seedEdit_ = nullptr;
    QSpinBox* runsSpin_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMenu* columnMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    SheetOutput* sheet_ = nullptr;
    TableChart* tableChart_ = nullptr;

    QString path_;       // the table shown, or being opened
    QString shownPath_;  // the table whose rows the model holds
    std::uint64_t seed_ = 0;
    int runs_ = 1;
    bool reloadOnChange_ = false;
    QFutureWatcher<TableJobResult> job_;
    bool jobIsLoad_ = false;
    bool jobKeepsChanges_ = false;
    QFileSystemWatcher watcher_;
    QTimer changeSettle_;  // a spreadsheet writes a file in steps: wait for the last
    QDateTime loadedModified_;
    qint64 loadedSize_ = -1;
};

}  // namespace kolvane
