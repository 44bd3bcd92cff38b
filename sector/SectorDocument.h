#pragma once

#include "delivery/SaveEconomy.h"
#include "report/NumberFormat.h"
#include "sector/TableFiles.h"
#include "sheet/SheetSource.h"

#include "sector/ReadChoices.h"
#include "sector/Recovery.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;

namespace kolvane {

class FileWatch;
class Jobs;
class SectorModel;

// A referee's table as a sector window holds it: the table model with every
// world's economy, the seed the economies follow from, the runs per world
// of the batch total, the undo stack of edits and seeds, the file it came
// from (watched for changes on disk) and every background job. The window
// over it keeps only widgets, actions and layout.
class SectorDocument final : public QObject {
    Q_OBJECT

public:
    explicit SectorDocument(const NumberSeparators& separators, QObject* parent = nullptr);
    ~SectorDocument() override;

    // Reads a table and rolls its economies off the GUI thread, with the
    // seed given; else the seed the table last had in a sector window (and
    // says so); else the seed shown now. It is read as it was last read here
    // (its sheet, separator, encoding); what the file leaves open is asked
    // (ChoiceNeeded) before anything is shown.
    void Open(const QString& path, std::optional<std::uint64_t> seed = std::nullopt);
    // Reads the table shown again, with its seed and its choices. Edits are
    // dropped: the window asks first.
    void Reload();
    // The answer to ChoiceNeeded: the file is read again with the choices,
    // or (cancelled) nothing is opened and the table shown stays.
    void ContinueOpening(const FileChoices& choices);
    void CancelOpening();

    // Another seed, typed or new dice: every economy rolled again, as a
    // change that can be undone once a table is shown.
    void ChangeSeed(std::uint64_t seed);
    void NewDice();
    // The runs of each world behind the batch total.
    void SetRunsPerWorld(int runs);

    // Writes the table with its economies, all or nothing. A saved table is
    // remembered with its seed, so opened here again it shows the same economies.
    SaveResult SaveAs(const QString& path, TableFormat format);
    // What a sheet of the table is made from, its worlds in `order`.
    SheetSource SheetSourceInOrder(const std::vector<std::size_t>& order) const;

    // Unsaved edits are kept in a recovery file a few seconds after each
    // change, and offered back when the table is opened after a kill or a
    // crash. These apply the offer, or drop it.
    void Restore(const RecoveredEdits& recovered);
    void DropRecovery();
    // The window closes as the user chose: the edits were saved or dropped.
    void Close();

    bool HasTable() const;
    // Reading or rolling the table.
    bool IsBusy() const;
    bool HasUnsavedEdits() const;
    std::uint64_t Seed() const { return seed_; }
    // The runs per world of the economies shown.
    int RunsPerWorld() const { return runsShown_; }
    // The table shown (empty before one is), and the one being opened.
    const QString& ShownPath() const { return shownPath_; }
    const QString& OpeningPath() const { return path_; }
    const NumberSeparators& Separators() const { return separators_; }
    // What the table shown was read with, as the user chose it.
    const FileChoices& ShownChoices() const { return choicesShown_; }

    SectorModel& Model() { return *model_; }
    const SectorModel& Model() const { return *model_; }
    QUndoStack& UndoStack() { return *undo_; }
    Jobs& BackgroundJobs() { return *jobs_; }

signals:
    // A table just read is in the model (sameFile: the one shown before, read again).
    void TableShown(bool sameFile);
    // Every economy of the table is shown (after a load, a roll, a reload).
    void EconomiesShown();
    // Opening failed or was cancelled, in a sentence; the table shown stays.
    void OpenFailed(const QString& message);
    // A passing remark for the status line.
    void Told(const QString& status);
    void SeedChanged(std::uint64_t seed);
    // The runs per world shown, after a roll or when one was cancelled.
    void RunsChanged(int runs);
    // The file shown has changed on disk since it was read.
    void FileChangedOnDisk();
    // The file shown, its seed or whether it has unsaved edits changed.
    void TitleChanged();
    // The table just opened has edits that were never saved, kept from an
    // earlier window that did not close.
    void RecoveryFound(const RecoveredEdits& recovered);
    // The unsaved edits could not be kept for recovery, in a sentence.
    void RecoveryFailed(const QString& message);
    // The file being opened was read, but cannot be shown until the user
    // says how it is to be read; answered by ContinueOpening or CancelOpening.
    void ChoiceNeeded(const ReadQuestion& question);

private:
    struct Loaded;
    // A table on its way to be shown: where, with which seed and choices,
    // and whether they were remembered (and so told).
    struct Opening {
        QString path;
        std::uint64_t seed = 0;
        bool seedRemembered = false;
        FileChoices choices;
        bool choicesRemembered = false;
    };
    // `read`: the file as read already, when the answer to a question was
    // the way it was read (the first sheet), so it is only rolled.
    void StartLoad(Opening opening, std::shared_ptr<const WorldFile> read = nullptr);
    void Ask(Loaded loaded);
    void Show(Loaded loaded);
    void LoadEnded(bool cancelled, bool replaced, const QString& failure);
    void Roll(bool keepChanges);
    void ApplySeed(std::uint64_t seed);
    void KeepOrForgetRecovery();

    NumberSeparators separators_;
    SectorModel* model_;
    QUndoStack* undo_;
    Jobs* jobs_;
    FileWatch* watch_;
    QString path_;     // the table shown, or being opened
    Opening opening_;  // the last opening started
    FileChoices choicesShown_;
    // A question waiting for its answer, and the file read before it.
    std::optional<ReadQuestion> question_;
    std::shared_ptr<const WorldFile> readBeforeQuestion_;
    QString shownPath_;  // the table whose rows the model holds
    std::uint64_t seed_;
    int runsWanted_ = 1;
    int runsShown_ = 1;
    bool loading_ = false;
    // How the table stood on disk when read, for its recovery file.
    QDateTime loadedModified_;
    qint64 loadedSize_ = -1;
    QTimer recoveryDelay_;
};

}  // namespace kolvane
