#include "sector/SectorDocument.h"

#include "batch/InputProblem.h"
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "sector/EditCellCommand.h"
#include "sector/FileWatch.h"
#include "sector/Jobs.h"
#include "sector/RecentFiles.h"
#include "sector/SectorModel.h"
#include "sector/SeedCommand.h"
#include "sheet/ProblemText.h"

#include <QDate>
#include <QFileInfo>
#include <QUndoStack>

#include <memory>

namespace kolvane {
namespace {

// Edits are kept for recovery once they have rested this long.
constexpr int kRecoveryDelayMilliseconds = 2000;

}  // namespace

// A table read and rolled off the GUI thread, on its way to the model.
struct SectorDocument::Loaded {
    WorldFile file;
    TableEconomies economies;
};

SectorDocument::SectorDocument(const NumberSeparators& separators, QObject* parent)
    : QObject(parent),
      separators_(separators),
      model_(new SectorModel(separators, this)),
      undo_(new QUndoStack(this)),
      jobs_(new Jobs(this)),
      watch_(new FileWatch(this)),
      seed_(NewSeed()) {
    model_->SetUndoStack(undo_);
    // An edited world is rolled again at once; the totals follow from every
    // world, rolled again off the GUI thread.
    connect(model_, &SectorModel::RowChanged, this, [this] { Roll(true); });
    connect(undo_, &QUndoStack::cleanChanged, this, &SectorDocument::TitleChanged);
    connect(watch_, &FileWatch::Changed, this, &SectorDocument::FileChangedOnDisk);
    recoveryDelay_.setSingleShot(true);
    recoveryDelay_.setInterval(kRecoveryDelayMilliseconds);
    connect(&recoveryDelay_, &QTimer::timeout, this, &SectorDocument::KeepOrForgetRecovery);
    connect(undo_, &QUndoStack::indexChanged, this, [this] {
        if (HasTable()) recoveryDelay_.start();
    });
}

SectorDocument::~SectorDocument() {
    // As the parts go they still speak (the undo stack says it is clean as it
    // is cleared): what is left of the document must hear none of it.
    for (QObject* part : children()) disconnect(part, nullptr, this, nullptr);
    model_->SetUndoStack(nullptr);
}

bool SectorDocument::HasTable() const {
    return model_->HasTable();
}

bool SectorDocument::IsBusy() const {
    return jobs_->IsRunning(Jobs::Lane::Table);
}

bool SectorDocument::HasUnsavedEdits() const {
    return !undo_->isClean();
}

void SectorDocument::Open(const QString& path, std::optional<std::uint64_t> seed) {
    const std::optional<std::uint64_t> remembered = seed ? std::nullopt : RecentFiles::SeedOf(path);
    StartLoad(QFileInfo(path).absoluteFilePath(), seed.value_or(remembered.value_or(seed_)), remembered.has_value());
}

void SectorDocument::Reload() {
    if (!path_.isEmpty()) StartLoad(path_, seed_, false);
}

void SectorDocument::StartLoad(const QString& path, std::uint64_t seed, bool seedRemembered) {
    path_ = path;
    loading_ = true;
    const QString name = QFileInfo(path).fileName();
    const auto runs = static_cast<std::uint64_t>(runsWanted_);
    jobs_->Run(
        Jobs::Lane::Table, QStringLiteral("Opening %1").arg(name),
        [path = path.toStdString(), name = name.toStdString(), seed, runs](const Progress& progress) {
            ReadOptions options;
            options.name = name;
            Loaded loaded;
            loaded.file = ReadWholeWorldFile(path, options, Within(progress, 0, 0.5));
            loaded.economies = RollEconomies(loaded.file.rows, seed, runs, Within(progress, 0.5, 1));
            return loaded;
        },
        [this, seedRemembered](Loaded loaded) { Show(std::move(loaded), seedRemembered); },
        [this](const Jobs::End& end) { LoadEnded(end.cancelled, end.replaced, end.failure); });
}

void SectorDocument::Show(Loaded loaded, bool seedRemembered) {
    const bool sameFile = shownPath_ == path_;
    // The edits of the table shown before go with it, and so does their recovery.
    recoveryDelay_.stop();
    if (!shownPath_.isEmpty()) ForgetRecovery(shownPath_);
    seed_ = loaded.economies.seed;
    runsShown_ = static_cast<int>(loaded.economies.totals.runs);
    model_->SetTable(std::move(loaded.file), std::move(loaded.economies));
    shownPath_ = path_;
    const QFileInfo shown(shownPath_);
    loadedModified_ = shown.lastModified();
    loadedSize_ = shown.size();
    undo_->clear();
    RecentFiles::Add(shownPath_);
    RecentFiles::KeepSeed(shownPath_, seed_);
    watch_->Watch(shownPath_);
    emit SeedChanged(seed_);
    emit RunsChanged(runsShown_);
    emit TableShown(sameFile);
    emit TitleChanged();
    if (seedRemembered) {
        emit Told(QStringLiteral("Seed %1, as %2 last had in this window: the same economies as then.")
                      .arg(seed_)
                      .arg(QFileInfo(shownPath_).fileName()));
    }
    emit EconomiesShown();
}

void SectorDocument::LoadEnded(bool cancelled, bool replaced, const QString& failure) {
    loading_ = false;
    // A newer load or roll took over; it says how it ends.
    if (replaced) return;
    // Shown, and free for what the user does next: edits kept from a window
    // that did not close are offered now.
    if (!cancelled && failure.isEmpty()) {
        if (const auto recovered = FindRecovery(shownPath_)) emit RecoveryFound(*recovered);
        return;
    }
    if (cancelled) {
        path_ = shownPath_;
        emit OpenFailed(QStringLiteral("Opening was cancelled; nothing changed."));
        emit RunsChanged(runsShown_);
    } else if (!failure.isEmpty()) {
        const QString name = QFileInfo(path_).fileName();
        path_ = shownPath_;
        emit OpenFailed(QStringLiteral("Could not open %1: %2").arg(name, failure));
        emit RunsChanged(runsShown_);
    }
}

void SectorDocument::Roll(bool keepChanges) {
    if (!HasTable()) return;
    // A roll never replaces a table still being opened: the opening starts
    // again with the new seed and runs.
    if (loading_) {
        StartLoad(path_, seed_, false);
        return;
    }
    jobs_->Run(
        Jobs::Lane::Table, QStringLiteral("Rolling the economies"),
        [rows = model_->Table().rows, seed = seed_, runs = static_cast<std::uint64_t>(runsWanted_)](
            const Progress& progress) { return RollEconomies(rows, seed, runs, progress); },
        [this, keepChanges](TableEconomies economies) {
            runsShown_ = static_cast<int>(economies.totals.runs);
            model_->SetEconomies(std::move(economies), keepChanges);
            emit RunsChanged(runsShown_);
            emit EconomiesShown();
        },
        [this](const Jobs::End& end) {
            if (end.replaced) return;
            // Cancelled or failed: the runs asked for are not what is shown.
            if (end.cancelled || !end.failure.isEmpty()) {
                runsWanted_ = runsShown_;
                emit RunsChanged(runsShown_);
            }
            if (!end.failure.isEmpty())
                emit OpenFailed(QStringLiteral("Could not roll the economies: %1").arg(end.failure));
        });
}

void SectorDocument::ChangeSeed(std::uint64_t seed) {
    if (seed == seed_) return;
    if (!HasTable()) {
        seed_ = seed;
        emit SeedChanged(seed_);
        return;
    }
    undo_->push(new SeedCommand([this](std::uint64_t chosen) { ApplySeed(chosen); }, seed_, seed, false));
}

void SectorDocument::NewDice() {
    std::uint64_t seed = seed_;
    while (seed == seed_) seed = NewSeed();
    if (!HasTable()) {
        ChangeSeed(seed);
        return;
    }
    undo_->push(new SeedCommand([this](std::uint64_t chosen) { ApplySeed(chosen); }, seed_, seed, true));
}

void SectorDocument::ApplySeed(std::uint64_t seed) {
    seed_ = seed;
    if (!shownPath_.isEmpty()) RecentFiles::KeepSeed(shownPath_, seed_);
    emit SeedChanged(seed_);
    emit TitleChanged();
    Roll(false);
}

void SectorDocument::SetRunsPerWorld(int runs) {
    if (runs == runsWanted_) return;
    runsWanted_ = runs;
    Roll(true);
}

SaveResult SectorDocument::SaveAs(const QString& path, TableFormat format) {
    QByteArray bytes;
    try {
        bytes = TableBytes(model_->Table(), model_->Economies(), format);
    } catch (const InputError& error) {
        // A cell the format cannot hold (text that is not UTF-8 in JSON or a
        // workbook): nothing is written, and the message says which.
        return SaveResult{SaveResult::Status::Failed, path,
                          QStringLiteral("Could not save the table: %1").arg(ProblemText(error.Problem()))};
    }
    SaveResult result = SaveFile(path, bytes, QStringLiteral("the table"));
    if (result.status == SaveResult::Status::Saved) {
        undo_->setClean();
        RecentFiles::KeepSeed(path, seed_);
    }
    return result;
}

// The recovery file mirrors the edits not saved: the edits of the undo
// stack up to where it stands, with the seed; none once they are saved or undone.
void SectorDocument::KeepOrForgetRecovery() {
    if (!HasTable()) return;
    if (!HasUnsavedEdits()) {
        ForgetRecovery(shownPath_);
        return;
    }
    RecoveredEdits recovered;
    recovered.table = shownPath_;
    recovered.seed = seed_;
    recovered.tableSize = loadedSize_;
    recovered.tableModified = loadedModified_;
    recovered.kept = QDateTime::currentDateTime();
    for (int index = 0; index < undo_->index(); ++index) {
        if (const auto* edit = dynamic_cast<const EditCellCommand*>(undo_->command(index))) {
            recovered.edits.push_back({edit->Row(), edit->Column(), edit->After()});
        }
    }
    if (const auto failure = KeepRecovery(recovered)) emit RecoveryFailed(*failure);
}

void SectorDocument::Restore(const RecoveredEdits& recovered) {
    ChangeSeed(recovered.seed);
    for (const RecoveredEdits::Edit& edit : recovered.edits) {
        if (edit.row >= model_->rowCount() || edit.column >= model_->SourceColumnCount()) continue;
        model_->setData(model_->index(edit.row, edit.column), edit.text, Qt::EditRole);
    }
}

void SectorDocument::DropRecovery() {
    if (!shownPath_.isEmpty()) ForgetRecovery(shownPath_);
}

void SectorDocument::Close() {
    recoveryDelay_.stop();
    DropRecovery();
}

SheetSource SectorDocument::SheetSourceInOrder(const std::vector<std::size_t>& order) const {
    return SheetSourceOf(model_->Table(), model_->Economies(), order, QDate::currentDate());
}

}  // namespace kolvane
