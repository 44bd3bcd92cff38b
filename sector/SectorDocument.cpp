#include "sector/SectorDocument.h"

#include "batch/InputFile.h"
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
    // What must be asked before the file is shown; then nothing was rolled.
    std::optional<ReadQuestion> question;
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
    const FileChoices choices = RecentFiles::ChoicesOf(path);
    StartLoad({.path = QFileInfo(path).absoluteFilePath(),
               .seed = seed.value_or(remembered.value_or(seed_)),
               .seedRemembered = remembered.has_value(),
               .choices = choices,
               .choicesRemembered = !choices.IsEmpty()});
}

void SectorDocument::Reload() {
    // While a question about the file waits, the file is read again once it is answered.
    if (path_.isEmpty() || question_) return;
    StartLoad({.path = path_, .seed = seed_, .choices = path_ == shownPath_ ? choicesShown_ : opening_.choices});
}

void SectorDocument::StartLoad(Opening opening, std::shared_ptr<const WorldFile> read) {
    opening_ = std::move(opening);
    question_.reset();
    readBeforeQuestion_.reset();
    path_ = opening_.path;
    loading_ = true;
    const QString name = QFileInfo(path_).fileName();
    const auto runs = static_cast<std::uint64_t>(runsWanted_);
    jobs_->Run(
        Jobs::Lane::Table, QStringLiteral("Opening %1").arg(name),
        [path = path_.toStdString(), name, seed = opening_.seed, runs, choices = opening_.choices,
         read = std::move(read)](const Progress& progress) {
            Loaded loaded;
            if (read) {
                loaded.file = *read;
            } else {
                InputFile input(path);
                loaded.file =
                    ReadWorldFile(input, ReadOptionsFor(choices, name.toStdString()), Within(progress, 0, 0.5));
            }
            loaded.question = QuestionFor(loaded.file, choices, name);
            if (loaded.question) return loaded;
            if (loaded.file.stop) throw InputError(*loaded.file.stop);
            loaded.economies = RollEconomies(loaded.file.rows, seed, runs, Within(progress, 0.5, 1));
            return loaded;
        },
        [this](Loaded loaded) {
            if (loaded.question) {
                Ask(std::move(loaded));
            } else {
                Show(std::move(loaded));
            }
        },
        [this](const Jobs::End& end) { LoadEnded(end.cancelled, end.replaced, end.failure); });
}

// The question is asked once the job has ended, from the event loop: the
// answer may start the next reading at once.
void SectorDocument::Ask(Loaded loaded) {
    question_ = std::move(loaded.question);
    readBeforeQuestion_ = std::make_shared<const WorldFile>(std::move(loaded.file));
    QTimer::singleShot(0, this, [this, asked = question_->kind] {
        if (question_ && question_->kind == asked) emit ChoiceNeeded(*question_);
    });
}

void SectorDocument::ContinueOpening(const FileChoices& choices) {
    if (!question_) return;
    // The first sheet, read already, is only rolled.
    std::shared_ptr<const WorldFile> read;
    if (question_->kind == ReadQuestion::Kind::Worksheet && readBeforeQuestion_ && !readBeforeQuestion_->stop &&
        QString::fromStdString(readBeforeQuestion_->worksheet) == choices.worksheet) {
        read = readBeforeQuestion_;
    }
    Opening next = opening_;
    next.choices = choices;
    StartLoad(std::move(next), std::move(read));
}

void SectorDocument::CancelOpening() {
    if (!question_) return;
    question_.reset();
    readBeforeQuestion_.reset();
    const QString name = QFileInfo(path_).fileName();
    path_ = shownPath_;
    emit OpenFailed(QStringLiteral("Opening %1 was cancelled; nothing changed.").arg(name));
    emit RunsChanged(runsShown_);
}

void SectorDocument::Show(Loaded loaded) {
    const bool sameFile = shownPath_ == path_;
    // The edits of the table shown before go with it, and so does their recovery.
    recoveryDelay_.stop();
    if (!shownPath_.isEmpty()) ForgetRecovery(shownPath_);
    seed_ = loaded.economies.seed;
    runsShown_ = static_cast<int>(loaded.economies.totals.runs);
    model_->SetTable(std::move(loaded.file), std::move(loaded.economies));
    shownPath_ = path_;
    choicesShown_ = opening_.choices;
    const QFileInfo shown(shownPath_);
    loadedModified_ = shown.lastModified();
    loadedSize_ = shown.size();
    undo_->clear();
    RecentFiles::Add(shownPath_);
    RecentFiles::KeepSeed(shownPath_, seed_);
    RecentFiles::KeepChoices(shownPath_, choicesShown_);
    watch_->Watch(shownPath_);
    emit SeedChanged(seed_);
    emit RunsChanged(runsShown_);
    emit TableShown(sameFile);
    emit TitleChanged();
    QStringList told;
    if (opening_.choicesRemembered) {
        told << QStringLiteral("Read with the %1 chosen before.").arg(ChoicesText(choicesShown_));
    }
    if (opening_.seedRemembered) {
        told << QStringLiteral("Seed %1, as %2 last had in this window: the same economies as then.")
                    .arg(seed_)
                    .arg(shown.fileName());
    }
    if (!told.isEmpty()) emit Told(told.join(QLatin1Char(' ')));
    emit EconomiesShown();
}

void SectorDocument::LoadEnded(bool cancelled, bool replaced, const QString& failure) {
    loading_ = false;
    // A newer load or roll took over; it says how it ends.
    if (replaced) return;
    // Shown, and free for what the user does next: edits kept from a window
    // that did not close are offered now.
    if (!cancelled && failure.isEmpty()) {
        // Nothing is shown yet: the question comes first.
        if (question_) return;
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
        Opening again = opening_;
        again.seed = seed_;
        again.seedRemembered = false;
        StartLoad(std::move(again));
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
        // What was chosen for a file written over here no longer fits it: ours is UTF-8, one sheet.
        RecentFiles::KeepChoices(path, {});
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
