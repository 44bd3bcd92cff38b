#include "sector/SectorWindow.h"

#include "charts/QtText.h"
#include "delivery/SaveEconomy.h"
#include "generator/RecordFields.h"
#include "report/FigureForm.h"
#include "sector/HistogramView.h"
#include "sector/ProductChartView.h"
#include "sector/RecentFiles.h"
#include "sector/SectorModel.h"
#include "sector/SheetOutput.h"
#include "sector/SortProxy.h"
#include "sector/TableChart.h"
#include "sector/WorldDetails.h"
#include "sheet/SheetSource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

namespace kolvane {
namespace {

// "3 worlds, 1 row with problems", counts in the user's own digits.
QString LoadedCountText(std::size_t worlds, std::size_t badRows) {
    const QLocale locale;
    QString text = locale.toString(static_cast<qulonglong>(worlds)) +
                   (worlds == 1 ? QStringLiteral(" world") : QStringLiteral(" worlds"));
    if (badRows == 0) return text;
    return text + QStringLiteral(", ") + locale.toString(static_cast<qulonglong>(badRows)) +
           (badRows == 1 ? QStringLiteral(" row with problems") : QStringLiteral(" rows with problems"));
}

const QString kReloadSetting = QStringLiteral("sector/reloadOnChange");

QString FieldName(std::size_t field) {
    const auto key = kRecordFields[field].key;
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

SectorWindow::SectorWindow(const NumberSeparators& separators, std::unique_ptr<FileChooser> chooser, QWidget* parent)
    : QMainWindow(parent),
      separators_(separators),
      chooser_(chooser ? std::move(chooser) : std::make_unique<DialogFileChooser>(this)),
      model_(new SectorModel(separators, this)),
      proxy_(new SortProxy(this)),
      problemsProxy_(new ProblemsProxy(this)),
      undo_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("sectorWindow"));
    setAcceptDrops(true);
    model_->SetUndoStack(undo_);
    proxy_->setSourceModel(model_);
    problemsProxy_->setSourceModel(model_);
    seed_ = NewSeed();
    reloadOnChange_ = QSettings().value(kReloadSetting, false).toBool();

    BuildActions();
    BuildMenus();
    setCentralWidget(BuildCentre());
    BuildStatusBar();

    connect(&job_, &QFutureWatcher<TableJobResult>::finished, this, &SectorWindow::JobFinished);
    connect(&job_, &QFutureWatcher<TableJobResult>::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(&job_, &QFutureWatcher<TableJobResult>::progressTextChanged, progress_,
            [this](const QString& text) { progress_->setFormat(text + QStringLiteral(" %p%")); });
    connect(model_, &SectorModel::RowChanged, this, [this](int row) {
        ShowCurrentWorld();
        // The totals follow from every world: rolled again off the GUI thread.
        RollAgain(true);
        Q_UNUSED(row);
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &SectorWindow::RebuildColumnMenu);
    connect(undo_, &QUndoStack::cleanChanged, this, &SectorWindow::UpdateTitle);
    changeSettle_.setSingleShot(true);
    changeSettle_.setInterval(400);
    connect(&changeSettle_, &QTimer::timeout, this, &SectorWindow::CheckFileOnDisk);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SectorWindow::FileChangedOnDisk);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SectorWindow::FileChangedOnDisk);
    UpdateTitle();
    // Room for the table and the panes, within the screen at any scale.
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(QSize(1100, 700).boundedTo(room));
}

SectorWindow::~SectorWindow() {
    job_.cancel();
    job_.waitForFinished();
    // As the window's parts go they still speak: an editor still open
    // commits, the undo stack says it is clean as it is cleared, the seed's
    // field finishes its editing as it loses the focus. What is left of the
    // window must hear none of it.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
    model_->SetUndoStack(nullptr);
}

bool SectorWindow::IsBusy() const {
    return job_.isRunning();
}

void SectorWindow::OpenFile(const QString& path) {
    path_ = QFileInfo(path).absoluteFilePath();
    reloadBar_->hide();
    ShowMessage({});
    StartJob(StartLoad(path_, seed_, static_cast<std::uint64_t>(runs_)), true, false);
}

void SectorWindow::Reload() {
    if (path_.isEmpty() || !MayDropEdits()) return;
    OpenFile(path_);
}

void SectorWindow::StartJob(QFuture<TableJobResult> future, bool isLoad, bool keepChanges) {
    // A newer job replaces an older one: a roll never replaces a load, though.
    if (job_.isRunning()) {
        if (jobIsLoad_ && !isLoad) {
            job_.cancel();
            job_.waitForFinished();
            future.cancel();
            StartJob(StartLoad(path_, seed_, static_cast<std::uint64_t>(runs_)), true, false);
            return;
        }
        job_.cancel();
    }
    jobIsLoad_ = isLoad;
    jobKeepsChanges_ = keepChanges;
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setVisible(true);
    cancel_->setVisible(true);
    Action(QStringLiteral("cancel")).setEnabled(true);
    job_.setFuture(future);
}

void SectorWindow::CancelJob() {
    if (job_.isRunning()) job_.cancel();
    sheet_->Cancel();
}

void SectorWindow::JobFinished() {
    progress_->setVisible(false);
    cancel_->setVisible(false);
    Action(QStringLiteral("cancel")).setEnabled(sheet_->IsBusy());
    if (job_.isCanceled() || job_.future().resultCount() == 0) {
        if (jobIsLoad_) {
            ShowMessage(QStringLiteral("Opening was cancelled; nothing changed."));
            path_ = shownPath_;
        }
        return;
    }
    TableJobResult result = job_.result();
    if (result.cancelled) return;
    if (!result.error.isEmpty()) {
        ShowMessage(QStringLiteral("Could not open %1: %2").arg(QFileInfo(path_).fileName(), result.error));
        path_ = shownPath_;
        return;
    }
    bool worldShown = false;
    if (result.table) {
        const bool sameFile = shownPath_ == path_;
        model_->SetTable(std::move(*result.table), std::move(*result.economies));
        shownPath_ = path_;
        undo_->clear();
        RecentFiles::Add(path_);
        WatchFile();
        emptyHint_->setVisible(false);
        if (!sameFile) {
            table_->horizontalHeader()->reset();
            table_->resizeColumnsToContents();
        }
        const auto worlds = model_->Table().WorldCount();
        const auto bad = model_->Table().rows.size() - worlds;
        statusBar()->showMessage(LoadedCountText(worlds, bad));
        // A new table has no current row: choosing one shows its world.
        if (proxy_->rowCount() > 0) {
            table_->setCurrentIndex(proxy_->index(0, 0));
            worldShown = true;
        }
        table_->setFocus(Qt::OtherFocusReason);
    } else if (result.economies) {
        model_->SetEconomies(std::move(*result.economies), jobKeepsChanges_);
    }
    UpdateTitle();
    ShowTotals();
    if (!worldShown) ShowCurrentWorld();
    emit EconomiesShown();
}

void SectorWindow::RollAgain(bool keepChanges) {
    if (!model_->HasTable()) return;
    StartJob(StartRoll(model_->Table().rows, seed_, static_cast<std::uint64_t>(runs_)), false, keepChanges);
}

void SectorWindow::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    seedEdit_->setText(QString::number(seed));
    RollAgain(false);
}

void SectorWindow::NewDice() {
    std::uint64_t seed = seed_;
    while (seed == seed_) seed = NewSeed();
    SetSeed(seed);
}

void SectorWindow::SetRunsPerWorld(int runs) {
    if (runs == runs_) return;
    runs_ = runs;
    if (runsSpin_->value() != runs) runsSpin_->setValue(runs);
    RollAgain(true);
}

void SectorWindow::SetReloadOnChange(bool on) {
    reloadOnChange_ = on;
    QSettings().setValue(kReloadSetting, on);
    Action(QStringLiteral("reloadOnChange")).setChecked(on);
}

void SectorWindow::ShowMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

void SectorWindow::ShowTotals() {
    if (!model_->HasTable()) {
        totals_->setText(QStringLiteral("Batch total: no table open."));
        return;
    }
    const TotalsSummary& totals = model_->Economies().totals;
    const QString names[] = {QStringLiteral("final gross world product"), QStringLiteral("government budget")};
    QString text = QStringLiteral("Batch total of %1 worlds").arg(totals.worlds);
    if (totals.runs <= 1) {
        text += QStringLiteral(": %1 %2 RU; %3 %4 RU.")
                    .arg(names[0], MoneyText(totals.figures[0][0], separators_), names[1],
                         MoneyText(totals.figures[1][0], separators_));
    } else {
        text += QStringLiteral(" over %1 runs each (minimum, mean, median, maximum):").arg(totals.runs);
        for (std::size_t member = 0; member < totals.figures.size(); ++member) {
            QStringList values;
            for (const double value : totals.figures[member]) values << MoneyText(value, separators_);
            text += QStringLiteral("\n%1: %2 RU").arg(names[member], values.join(QStringLiteral("; ")));
        }
    }
    totals_->setText(text);
}

void SectorWindow::ShowCurrentWorld() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() || !model_->HasTable()) {
        details_->Clear();
        return;
    }
    const int row = proxy_->mapToSource(current).row();
    const InputRow& input = model_->Table().rows[static_cast<std::size_t>(row)];
    const auto& outcome = model_->Economies().outcomes[static_cast<std::size_t>(row)];
    if (input.Problem() || !outcome) {
        details_->ShowProblem(input.Problem() ? ProblemText(*input.Problem()) : QString());
        return;
    }
    QStringList changes;
    for (const auto& change : model_->ChangesOf(row)) {
        const NumberForm form = ReportFormOf(kRecordFields[change.field].number);
        changes << QStringLiteral("%1 %2 → %3 (%4)")
                       .arg(FieldName(change.field),
                            QString::fromStdString(FormatInForm(change.before, form, separators_)),
                            QString::fromStdString(FormatInForm(change.after, form, separators_)),
                            QString::fromStdString(FormatChange(change.after - change.before, form, separators_)));
    }
    const QString changed =
        changes.isEmpty() ? QString() : QStringLiteral("The last edit changed: ") + changes.join(QStringLiteral("; "));
    details_->ShowWorld(*input.World(), *outcome, model_->Economies().seed, changed);
}

void SectorWindow::RebuildColumnMenu() {
    columnMenu_->clear();
    for (int column = 0; column < model_->columnCount(); ++column) {
        QAction* action =
            columnMenu_->addAction(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
        action->setChecked(!table_->isColumnHidden(column));
        connect(action, &QAction::toggled, this,
                [this, column](bool shown) { table_->setColumnHidden(column, !shown); });
    }
}

void SectorWindow::RebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = RecentFiles::List();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (MayDropEdits()) OpenFile(path);
        });
    }
    if (recent.isEmpty()) recentMenu_->addAction(QStringLiteral("No recent tables"))->setEnabled(false);
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("&Clear the List"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [] { RecentFiles::Clear(); });
}

void SectorWindow::MoveCurrentColumn(int step) {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    QHeaderView* header = table_->horizontalHeader();
    const int from = header->visualIndex(current.column());
    const int to = from + step;
    if (to < 0 || to >= header->count()) return;
    header->moveSection(from, to);
    table_->scrollTo(current);
}

void SectorWindow::FocusPane(int pane) {
    if (pane == 0) {
        table_->setFocus(Qt::ShortcutFocusReason);
        if (!table_->currentIndex().isValid() && proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, 0));
    } else if (pane == 4) {
        problems_->setFocus(Qt::ShortcutFocusReason);
    } else if (pane == 5) {
        details_->ShowPage(3);
    } else {
        details_->ShowPage(pane - 1);
    }
}

void SectorWindow::WatchFile() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    const QFileInfo info(shownPath_);
    loadedModified_ = info.lastModified();
    loadedSize_ = info.size();
    watcher_.addPath(shownPath_);
    // A spreadsheet saves by writing a new file and renaming it over the old:
    // the folder sees that when the file's own watch has gone with the old file.
    watcher_.addPath(info.absolutePath());
}

void SectorWindow::FileChangedOnDisk() {
    changeSettle_.start();
}

void SectorWindow::CheckFileOnDisk() {
    if (shownPath_.isEmpty()) return;
    const QFileInfo info(shownPath_);
    if (!info.exists()) return;  // in the middle of a save: the folder's next change tells
    if (!watcher_.files().contains(shownPath_)) watcher_.addPath(shownPath_);
    if (info.lastModified() == loadedModified_ && info.size() == loadedSize_) return;
    if (reloadOnChange_ && undo_->isClean()) {
        Reload();
        return;
    }
    reloadText_->setText(
        undo_->isClean()
            ? QStringLiteral("%1 has changed on disk.").arg(info.fileName())
            : QStringLiteral("%1 has changed on disk. Reloading it drops your edits.").arg(info.fileName()));
    reloadBar_->show();
}

void SectorWindow::SaveAs() {
    if (!model_->HasTable() || IsBusy()) {
        ShowMessage(model_->HasTable() ? QStringLiteral("Wait until the economies are rolled, then save.")
                                       : QStringLiteral("Open a table first."));
        return;
    }
    const QFileInfo shown(shownPath_);
    const QString suggested =
        shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() + QStringLiteral("-economy.csv");
    const auto chosen = chooser_->ChooseSaveAs(suggested);
    if (!chosen) return;
    const QByteArray bytes = TableBytes(model_->Table(), model_->Economies(), chosen->second);
    const SaveResult result = SaveFile(chosen->first, bytes, QStringLiteral("the table"));
    if (result.status == SaveResult::Status::Failed) {
        ShowMessage(result.message);
        return;
    }
    ShowMessage({});
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(chosen->first));
    undo_->setClean();
}

void SectorWindow::CopyPicture(PictureView& view, const QString& what) {
    if (!view.HasPicture()) return;
    QApplication::clipboard()->setImage(view.Picture());
    statusBar()->showMessage(QStringLiteral("The %1 is on the clipboard").arg(what));
}

void SectorWindow::SavePicture(PictureView& view, const QString& what) {
    if (!view.HasPicture()) return;
    const QString base =
        shownPath_.isEmpty() ? what : QFileInfo(shownPath_).completeBaseName() + QLatin1Char('-') + what;
    // "histogram" in a sentence, "Save the Histogram" as the dialog's title.
    const QString title = QStringLiteral("Save the %1").arg(what.left(1).toUpper() + what.mid(1));
    const auto chosen = chooser_->ChoosePicture(
        title, QFileInfo(shownPath_).absolutePath() + QLatin1Char('/') + base + QStringLiteral(".png"));
    if (!chosen) return;
    const bool svg = chosen->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const SaveResult result = SaveFile(*chosen, svg ? view.Svg() : view.Png(), QStringLiteral("the %1").arg(what));
    if (result.status == SaveResult::Status::Failed) {
        ShowMessage(result.message);
        return;
    }
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(*chosen));
}

SheetSource SectorWindow::ShownSheetSource() const {
    return SheetSourceOf(model_->Table(), model_->Economies(), proxy_->SourceRows(), QDate::currentDate());
}

bool SectorWindow::ReadyForSheet() {
    if (!model_->HasTable()) {
        ShowMessage(QStringLiteral("Open a table first."));
        return false;
    }
    if (IsBusy()) {
        ShowMessage(QStringLiteral("Wait until the economies are rolled, then make the sheet."));
        return false;
    }
    ShowMessage({});
    return true;
}

void SectorWindow::PrintSheet() {
    if (!ReadyForSheet()) return;
    sheet_->Print(ShownSheetSource(), static_cast<std::uint64_t>(details_->HistogramRuns().value()));
}

void SectorWindow::ExportSheet() {
    if (!ReadyForSheet()) return;
    const QFileInfo shown(shownPath_);
    sheet_->ExportPdf(
        ShownSheetSource(), static_cast<std::uint64_t>(details_->HistogramRuns().value()),
        shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() + QStringLiteral("-sheet.pdf"));
}

void SectorWindow::UpdateTitle() {
    const QString name = shownPath_.isEmpty() ? QString() : QFileInfo(shownPath_).fileName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Kolvane Sector")
                                  : QStringLiteral("%1[*] — Kolvane Sector").arg(name));
    setWindowModified(!undo_->isClean());
}

void SectorWindow::dragEnterEvent(QDragEnterEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void SectorWindow::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    if (!MayDropEdits()) return;
    OpenFile(urls.front().toLocalFile());
    // Further files each get a window of their own.
    for (qsizetype i = 1; i < urls.size(); ++i) {
        if (!urls[i].isLocalFile()) continue;
        auto* window = new SectorWindow(separators_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->OpenFile(urls[i].toLocalFile());
    }
}

bool SectorWindow::MayDropEdits() {
    if (undo_->isClean()) return true;
    switch (chooser_->AskAboutEdits(QFileInfo(shownPath_).fileName())) {
        case UnsavedEdits::Save:
            SaveAs();
            return undo_->isClean();
        case UnsavedEdits::Discard:
            return true;
        case UnsavedEdits::Keep:
            return false;
    }
    return false;
}

void SectorWindow::closeEvent(QCloseEvent* event) {
    if (!MayDropEdits()) {
        event->ignore();
        return;
    }
    job_.cancel();
    QMainWindow::closeEvent(event);
}

}  // namespace kolvane
