#pragma once

#include "report/NumberFormat.h"
#include "sector/TableFiles.h"
#include "sheet/SheetOptions.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QSpinBox;
class QConcatenateTablesProxyModel;

namespace kolvane {

class ExactColumns;
class JobStatus;
class PictureView;
struct RecoveredEdits;
struct ReadQuestion;
class FileNotesModel;
class ProblemsProxy;
class SectorDocument;
class SectorModel;
class SheetOutput;
class SortProxy;
class TableChart;
class TableMap;
class WorldDetails;
class WorldTableView;

// The sector window: a referee's whole table of worlds with every world's
// economy, rolled from a seed the referee sees and can type, changed world
// by world to see what follows with the same dice, each world explained up
// close. The window is widgets, actions and layout over a SectorDocument,
// which holds the table, its seed, its edits and every background job.
class SectorWindow final : public QMainWindow {
    Q_OBJECT

public:
    // chooser answers the file questions; the real dialogs when none is given.
    explicit SectorWindow(const NumberSeparators& separators, std::unique_ptr<FileChooser> chooser = nullptr,
                          QWidget* parent = nullptr);
    ~SectorWindow() override;

    // Opens a table: with the seed given, else the seed it last had here.
    void OpenFile(const QString& path, std::optional<std::uint64_t> seed = std::nullopt);
    // What the user does, each asking first where edits would be dropped.
    void Reload();
    void SaveAs();
    void PrintSheet();
    void ExportSheet();
    void SetReloadOnChange(bool on);
    // The table's exact columns (P(Deficit), the final product's percentile), counted while shown.
    void ShowExactColumns(bool shown);

    SectorDocument& Document() { return *document_; }
    SectorModel& Model();
    bool IsBusy() const;
    std::uint64_t Seed() const;

    // The window's parts, for the tests and the speed script.
    SortProxy& Proxy() { return *proxy_; }
    WorldTableView& Table() { return *table_; }
    WorldDetails& Details() { return *details_; }
    QLabel& Message() { return *message_; }
    QLabel& Totals() { return *totals_; }
    // The count of worlds and rows with problems, in the status bar.
    QLabel& Counts() { return *counts_; }
    QWidget& ReloadBar() { return *reloadBar_; }
    QAction& Action(const QString& objectName);
    SheetOutput& Sheets() { return *sheet_; }
    // What a sheet made now takes from the window: the table's columns as
    // shown, in their order; the map's figure.
    SheetOptions SheetAsShown() const;

signals:
    // Every economy of the table is shown (after a load, a roll, a reload).
    void EconomiesShown();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Built once (SectorActions.cpp, SectorPanes.cpp).
    void BuildActions();
    void BuildMenus();
    QWidget* BuildCentre();
    QWidget* BuildDiceRow(QWidget* parent);
    QWidget* BuildReloadBar(QWidget* parent);
    QWidget* BuildTablePane(QWidget* parent);
    void BuildStatusBar();
    void ConnectDocument();
    void RebuildColumnMenu();
    void RebuildRecentMenu();

    // What the document tells.
    void TableShown(bool sameFile);
    void FileChangedOnDisk();
    void OfferRecovery(const RecoveredEdits& recovered);
    void AskHowToRead(const ReadQuestion& question);

    // What the window shows of the document.
    void Tell(const QString& status);
    void Warn(const QString& message);
    void ShowTotals();
    void ShowCounts();
    void ShowCurrentWorld();
    void UpdateTitle();

    // What the user does.
    void OpenChosen();
    void TypeSeed();
    void MoveCurrentColumn(int step);
    void FocusPane(int pane);
    void CopyPicture(PictureView& view, const QString& what);
    void SavePicture(PictureView& view, const QString& what);
    bool ReadyForSheet();
    bool IsEditingACell() const;
    // Asks what to do with unsaved edits before the table goes; false keeps it.
    bool MayDropEdits();

    NumberSeparators separators_;
    std::unique_ptr<FileChooser> chooser_;
    std::unique_ptr<SectorDocument> document_;
    SortProxy* proxy_;
    ProblemsProxy* problemsProxy_;
    FileNotesModel* fileNotes_;
    // The problems list: the file's notes, then the rows' problems.
    QConcatenateTablesProxyModel* problemsList_;
    WorldTableView* table_ = nullptr;
    QListView* problems_ = nullptr;
    WorldDetails* details_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QWidget* reloadBar_ = nullptr;
    QLabel* reloadText_ = nullptr;
    QLineEdit* seedEdit_ = nullptr;
    QSpinBox* runsSpin_ = nullptr;
    JobStatus* jobStatus_ = nullptr;
    QMenu* columnMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    SheetOutput* sheet_ = nullptr;
    TableChart* tableChart_ = nullptr;
    TableMap* tableMap_ = nullptr;
    ExactColumns* exactColumns_ = nullptr;
    bool reloadOnChange_ = false;
};

}  // namespace kolvane
