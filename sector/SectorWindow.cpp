/*
 * Carries out the sector window's actions: opening, reloading, choosing a seed, saving, copying
 * pictures, making sheets, and relaying the SectorDocument's signals to the panes. The window owns
 * the document. proxy_ sorts the document's model for the table, while problemsProxy_ and
 * fileNotes_ are joined in problemsList_ to form the problems list. Any action that would replace
 * the table asks MayDropEdits first. Outcomes are reported through Tell, for success in the status
 * line, or Warn, for a failure shown until the next outcome. The constructor wires the models
 * before building the panes that show them, and connects the document only after those panes
 * exist.
 */
#include "sector/SectorWindow.h"

#include "charts/QtText.h"
#include "sector/ExactColumns.h"
#include "sector/Jobs.h"
#include "sector/PictureView.h"
#include "sector/SectorDocument.h"
#include "sector/SectorModel.h"
#include "sector/SheetOutput.h"
#include "sector/SortProxy.h"
#include "sector/TableMap.h"
#include "sector/WorldDetails.h"
#include "sector/WorldTableView.h"
#include "sheet/ProblemText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QConcatenateTablesProxyModel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>

namespace kolvane {
namespace {

// Whether a change on disk reloads by itself. It is off unless the user turned it on.
const QString kReloadSetting = QStringLiteral("sector/reloadOnChange");

// "3 worlds, 1 row with problems", counts in the user's own digits.
QString CountText(std::size_t worlds, std::size_t badRows) {
    const QLocale locale;
    QString text = locale.toString(static_cast<qulonglong>(worlds)) +
                   (worlds == 1 ? QStringLiteral(" world") : QStringLiteral(" worlds"));
    if (badRows == 0) return text;
    return text + QStringLiteral(", ") + locale.toString(static_cast<qulonglong>(badRows)) +
           (badRows == 1 ? QStringLiteral(" row with problems") : QStringLiteral(" rows with problems"));
}

}  // namespace

// A null chooser means the window's own dialogs are used.
SectorWindow::SectorWindow(const NumberSeparators& separators, std::unique_ptr<FileChooser> chooser, QWidget* parent)
    : QMainWindow(parent),
      separators_(separators),
      chooser_(chooser ? std::move(chooser) : std::make_unique<DialogFileChooser>(this)),
      document_(std::make_unique<SectorDocument>(separators)),
      proxy_(new SortProxy(this)),
      problemsProxy_(new ProblemsProxy(this)),
      fileNotes_(new FileNotesModel(document_->Model(), this)),
      problemsList_(new QConcatenateTablesProxyModel(this)) {
    setObjectName(QStringLiteral("sectorWindow"));
    setAcceptDrops(true);
    proxy_->setSourceModel(&Model());
    problemsProxy_->setSourceModel(&Model());
    // File-wide notes come first in the problems list. The activation handler in BuildTablePane
    // tells the two kinds apart by their source model.
    problemsList_->addSourceModel(fileNotes_);
    problemsList_->addSourceModel(problemsProxy_);
    exactColumns_ = new ExactColumns(Model(), document_->BackgroundJobs(), this);
    reloadOnChange_ = QSettings().value(kReloadSetting, false).toBool();

    // Actions come first because the menus, panes and status bar look them up by name.
    // ConnectDocument comes after the panes, since its handlers write into seedEdit_, runsSpin_
    // and the labels. The Show calls fill the labels for the state with no table open.
    BuildActions();
    BuildMenus();
    setCentralWidget(BuildCentre());
    BuildStatusBar();
    ConnectDocument();
    UpdateTitle();
    ShowTotals();
    ShowCounts();
    // Room for the table and the panes, within the screen at any scale.
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(QSize(1100, 700).boundedTo(room));
}

SectorWindow::~SectorWindow() {
    // As the window's parts go they still speak: an editor still open
    // commits, the seed's field finishes its editing as it loses the focus.
    // What is left of the window must hear none of it, and the document
    // (with its jobs) goes first.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
    disconnect(document_.get(), nullptr, this, nullptr);
    // The document and its jobs go here, before any other member is destroyed.
    document_.reset();
}

SectorModel& SectorWindow::Model() {
    return document_->Model();
}

bool SectorWindow::IsBusy() const {
    return document_->IsBusy();
}

std::uint64_t SectorWindow::Seed() const {
    return document_->Seed();
}

void SectorWindow::ConnectDocument() {
    SectorDocument& document = *document_;
    connect(&document, &SectorDocument::TableShown, this, &SectorWindow::TableShown);
    // Totals and the shown world are updated before EconomiesShown is re-emitted, so the chart and
    // the map redraw after the window's own panes.
    connect(&document, &SectorDocument::EconomiesShown, this, [this] {
        ShowTotals();
        ShowCurrentWorld();
        emit EconomiesShown();
    });
    connect(&document, &SectorDocument::OpenFailed, this, &SectorWindow::Warn);
    connect(&document, &SectorDocument::Told, this, &SectorWindow::Tell);
    connect(&document, &SectorDocument::SeedChanged, this,
            [this](std::uint64_t seed) { seedEdit_->setText(QString::number(seed)); });
    connect(&document, &SectorDocument::RunsChanged, this, [this](int runs) {
        // The signal blocker stops valueChanged from sending the same runs back to the document as
        // a new request.
        const QSignalBlocker quiet(runsSpin_);
        runsSpin_->setValue(runs);
    });
    connect(&document, &SectorDocument::TitleChanged, this, &SectorWindow::UpdateTitle);
    connect(&document, &SectorDocument::FileChangedOnDisk, this, &SectorWindow::FileChangedOnDisk);
    connect(&document, &SectorDocument::RecoveryFound, this, &SectorWindow::OfferRecovery);
    connect(&document, &SectorDocument::ChoiceNeeded, this, &SectorWindow::AskHowToRead);
    connect(&document, &SectorDocument::RecoveryFailed, this, [this](const QString& why) {
        Warn(QStringLiteral("Your unsaved edits could not be kept in case of a crash: %1").arg(why));
    });
    // The counts follow every change of a row, a mended one too.
    connect(&Model(), &QAbstractItemModel::modelReset, this, &SectorWindow::ShowCounts);
    connect(&Model(), &SectorModel::RowChanged, this, [this] {
        ShowCounts();
        ShowCurrentWorld();
    });
}

void SectorWindow::OpenFile(const QString& path, std::optional<std::uint64_t> seed) {
    // Callers that may drop edits, such as OpenChosen and dropEvent, ask MayDropEdits before
    // calling this. Here the path is only handed on after clearing the bar and any warning.
    reloadBar_->hide();
    Warn({});
    document_->Open(path, seed);
}

void SectorWindow::Reload() {
    // Does nothing when no file was opened, or when the user chooses to keep the unsaved edits.
    if (document_->OpeningPath().isEmpty() || !MayDropEdits()) return;
    reloadBar_->hide();
    Warn({});
    document_->Reload();
}

// When the same file is shown again, the user's column order, widths and hidden columns stay as
// they were. For a new file the header is reset and the columns are sized to their contents.
void SectorWindow::TableShown(bool sameFile) {
    emptyHint_->setVisible(false);
    table_->SetFrozenColumn(Model().NameColumn());
    if (!sameFile) {
        table_->horizontalHeader()->reset();
        // Resetting the header drops the columns' state, so the frozen column is set once more
        // afterwards.
        table_->SetFrozenColumn(Model().NameColumn());
        table_->resizeColumnsToContents();
    }
    // A new table has no current row: choosing one shows its world.
    if (proxy_->rowCount() > 0) table_->setCurrentIndex(proxy_->index(0, Model().NameColumn()));
    table_->setFocus(Qt::OtherFocusReason);
    RebuildColumnMenu();
}

void SectorWindow::OfferRecovery(const RecoveredEdits& recovered) {
    const auto answer = chooser_->AskAboutRecovery(QFileInfo(recovered.table).fileName(), recovered.edits.size(),
                                                   recovered.kept, recovered.TableChanged());
    // Any answer other than Restore drops the recovered edits.
    if (answer == RecoveryAnswer::Restore) {
        document_->Restore(recovered);
        Tell(QStringLiteral("The unsaved edits are back; Ctrl+Z takes them back."));
    } else {
        document_->DropRecovery();
    }
}

void SectorWindow::AskHowToRead(const ReadQuestion& question) {
    // Starts from the choices the document already holds and changes only the one being asked
    // about. Dismissing the dialog cancels the whole opening.
    FileChoices choices = question.choices;
    bool answered = false;
    switch (question.kind) {
        case ReadQuestion::Kind::Worksheet:
            if (const auto sheet = chooser_->ChooseWorksheet(question.fileName, question.sheets, question.why)) {
                choices.worksheet = *sheet;
                answered = true;
            }
            break;
        case ReadQuestion::Kind::Separator:
            if (const auto separator = chooser_->ChooseSeparator(question.fileName, question.why)) {
                choices.delimiter = *separator;
                answered = true;
            }
            break;
        case ReadQuestion::Kind::Encoding:
            if (const auto encoding = chooser_->ChooseEncoding(question.fileName, question.likely, question.why)) {
                choices.encoding = *encoding;
                answered = true;
            }
            break;
    }
    if (answered) {
        document_->ContinueOpening(choices);
    } else {
        document_->CancelOpening();
    }
}

void SectorWindow::FileChangedOnDisk() {
    const QString name = QFileInfo(document_->ShownPath()).fileName();
    // Reloading by itself drops nothing: not edits, not what is being typed.
    if (reloadOnChange_ && !document_->HasUnsavedEdits() && !IsEditingACell()) {
        document_->Reload();
        return;
    }
    reloadText_->setText(document_->HasUnsavedEdits()
                             ? QStringLiteral("%1 has changed on disk. Reloading it drops your edits.").arg(name)
                             : QStringLiteral("%1 has changed on disk.").arg(name));
    reloadBar_->show();
}

bool SectorWindow::IsEditingACell() const {
    return table_->IsEditing();
}

void SectorWindow::SetReloadOnChange(bool on) {
    reloadOnChange_ = on;
    // The choice is kept in the settings, so the next window starts with it.
    QSettings().setValue(kReloadSetting, on);
    Action(QStringLiteral("reloadOnChange")).setChecked(on);
}

void SectorWindow::ShowExactColumns(bool shown) {
    exactColumns_->SetShown(shown);
    // The signal blocker stops setChecked from triggering this method again through the action.
    const QSignalBlocker quiet(&Action(QStringLiteral("exactColumns")));
    Action(QStringLiteral("exactColumns")).setChecked(shown);
    // The new columns are sized only when the model actually shows them after the change.
    if (shown && Model().ExactColumnsShown()) {
        table_->resizeColumnToContents(Model().DeficitColumn());
        table_->resizeColumnToContents(Model().PercentileColumn());
    }
    // The frozen column's own view hides every other column, the new ones too.
    table_->SetFrozenColumn(table_->FrozenColumn());
    RebuildColumnMenu();
}

// A success is told in the status line and clears an earlier failure; a
// failure is shown until the next outcome, and clears an earlier success.
void SectorWindow::Tell(const QString& status) {
    message_->clear();
    message_->setVisible(false);
    statusBar()->showMessage(status);
}

// An empty message hides the line. A non-empty one also clears an earlier success from the status
// line.
void SectorWindow::Warn(const QString& message) {
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    if (!message.isEmpty()) statusBar()->clearMessage();
}

void SectorWindow::ShowTotals() {
    if (!document_->HasTable()) {
        totals_->setText(QStringLiteral("Batch total: no table open."));
        return;
    }
    const TotalsSummary& totals = Model().Economies().totals;
    const QString names[] = {QStringLiteral("final gross world product"), QStringLiteral("government budget")};
    QString text =
        QStringLiteral("Batch total of %1 worlds").arg(QLocale().toString(static_cast<qulonglong>(totals.worlds)));
    // With one run a single value is shown for each figure, the first of its summary values. With
    // more runs all four values are joined, for example "government budget: 10; 12; 11; 15 RU" in
    // the order given in the heading.
    if (totals.runs <= 1) {
        text += QStringLiteral(": %1 %2 RU; %3 %4 RU.")
                    .arg(names[0], MoneyText(totals.figures[0][0], separators_), names[1],
                         MoneyText(totals.figures[1][0], separators_));
    } else {
        text += QStringLiteral(" over %1 runs each (minimum, mean, median, maximum):")
                    .arg(QLocale().toString(static_cast<qulonglong>(totals.runs)));
        for (std::size_t member = 0; member < totals.figures.size(); ++member) {
            QStringList values;
            for (const double value : totals.figures[member]) values << MoneyText(value, separators_);
            text += QStringLiteral("\n%1: %2 RU").arg(names[member], values.join(QStringLiteral("; ")));
        }
    }
    totals_->setText(text);
}

void SectorWindow::ShowCounts() {
    if (!document_->HasTable()) {
        counts_->clear();
        return;
    }
    // The world and problem counts come from the model's current table, so mended rows are counted
    // correctly.
    const WorldFile& table = Model().Table();
    counts_->setText(CountText(table.WorldCount(), table.ProblemCount()));
}

void SectorWindow::ShowCurrentWorld() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() || !document_->HasTable()) {
        details_->Clear();
        return;
    }
    // Table and Economies are in file order, so the sorted view's row is mapped back through
    // proxy_ before indexing them.
    const int row = proxy_->mapToSource(current).row();
    const InputRow& input = Model().Table().rows[static_cast<std::size_t>(row)];
    const auto& outcome = Model().Economies().outcomes[static_cast<std::size_t>(row)];
    const QString place = Model().PlaceOf(row);
    // A row with a world but no outcome yet falls into this case too, and then shows an empty
    // problem text.
    if (input.Problem() || !outcome) {
        details_->ShowProblem(input.Problem() ? ProblemText(*input.Problem()) : QString(), place);
        return;
    }
    details_->ShowWorld(*input.World(), *outcome, Model().Economies().seed, place, Model().ChangesText(row));
}

void SectorWindow::UpdateTitle() {
    const QString& path = document_->ShownPath();
    if (path.isEmpty()) {
        setWindowTitle(QStringLiteral("Kolvane Sector"));
    } else {
        // The seed in the title: the economies shown follow from it and the
        // table; and the sheet, where the workbook has others.
        QString name = QFileInfo(path).fileName();
        const WorldFile& table = Model().Table();
        if (table.worksheets.size() > 1) {
            name += QStringLiteral(", sheet %1").arg(QString::fromStdString(table.worksheet));
        }
        // [*] is where Qt places the modified mark that setWindowModified turns on and off.
        setWindowTitle(QStringLiteral("%1 (seed %2)[*] — Kolvane Sector").arg(name).arg(document_->Seed()));
    }
    setWindowModified(document_->HasUnsavedEdits());
}

void SectorWindow::OpenChosen() {
    const QString& path = document_->OpeningPath();
    // The folder comes from the path being opened. An empty path leaves the folder choice to the
    // chooser.
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    if (!MayDropEdits()) return;
    if (const auto chosen = chooser_->ChooseTable(folder)) OpenFile(*chosen);
}

void SectorWindow::TypeSeed() {
    bool ok = false;
    // Conversion fails for an empty field, or for a 20-digit number above 18446744073709551615.
    // The field then shows the document's seed again.
    const std::uint64_t seed = seedEdit_->text().toULongLong(&ok);
    if (!ok) {
        seedEdit_->setText(QString::number(document_->Seed()));
        Warn(QStringLiteral("A seed is a whole number from 0 to 18446744073709551615."));
        return;
    }
    document_->ChangeSeed(seed);
}

void SectorWindow::SaveAs() {
    if (!document_->HasTable() || IsBusy()) {
        Warn(document_->HasTable() ? QStringLiteral("Wait until the economies are rolled, then save.")
                                   : QStringLiteral("Open a table first."));
        return;
    }
    const QFileInfo shown(document_->ShownPath());
    // For example, "/maps/rim.csv" suggests "/maps/rim-economy.csv". completeBaseName keeps inner
    // dots, so "a.b.csv" gives "a.b".
    const auto chosen = chooser_->ChooseSaveAs(shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() +
                                               QStringLiteral("-economy.csv"));
    if (!chosen) return;
    const SaveResult result = document_->SaveAs(chosen->first, chosen->second);
    // Any status other than Failed is reported as saved.
    if (result.status == SaveResult::Status::Failed) {
        Warn(result.message);
        return;
    }
    Tell(QStringLiteral("Saved %1").arg(chosen->first));
}

void SectorWindow::CopyPicture(PictureView& view, const QString& what) {
    if (!view.HasPicture()) return;
    QApplication::clipboard()->setImage(view.Picture());
    Tell(QStringLiteral("The %1 is on the clipboard").arg(what));
}

void SectorWindow::SavePicture(PictureView& view, const QString& what) {
    if (!view.HasPicture()) return;
    const QString& shown = document_->ShownPath();
    // For example, table "/m/rim.csv" and what "map" suggest "/m/rim-map.png".
    const QString base = shown.isEmpty() ? what : QFileInfo(shown).completeBaseName() + QLatin1Char('-') + what;
    // "histogram" in a sentence, "Save the Histogram" as the dialog's title.
    const QString title = QStringLiteral("Save the %1").arg(what.left(1).toUpper() + what.mid(1));
    const auto chosen = chooser_->ChoosePicture(
        title, QFileInfo(shown).absolutePath() + QLatin1Char('/') + base + QStringLiteral(".png"));
    if (!chosen) return;
    // Only a name ending in .svg, in any case, is written as SVG. Every other name gets the PNG
    // bytes.
    const bool svg = chosen->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const SaveResult result = SaveFile(*chosen, svg ? view.Svg() : view.Png(), QStringLiteral("the %1").arg(what));
    if (result.status == SaveResult::Status::Failed) {
        Warn(result.message);
        return;
    }
    Tell(QStringLiteral("Saved %1").arg(*chosen));
}

bool SectorWindow::ReadyForSheet() {
    if (!document_->HasTable()) {
        Warn(QStringLiteral("Open a table first."));
        return false;
    }
    if (IsBusy()) {
        Warn(QStringLiteral("Wait until the economies are rolled, then make the sheet."));
        return false;
    }
    // Clears any earlier warning once the sheet can go ahead.
    Warn({});
    return true;
}

// The sheet shows what the window shows: the table's columns in the order
// they stand, those hidden left out; the map coloured by the figure the map
// pane shows.
SheetOptions SectorWindow::SheetAsShown() const {
    SheetOptions options;
    options.mapField = tableMap_->Field();
    const SectorModel& model = document_->Model();
    const QHeaderView* heading = table_->horizontalHeader();
    std::vector<SheetColumn> columns;
    // Walks the columns by where they stand on screen. For example, after the user drags the dice
    // column first, visual 0 maps to it. Columns of no known kind are left out.
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        if (table_->isColumnHidden(column)) continue;
        const auto index = static_cast<std::size_t>(column);
        if (column < model.SourceColumnCount()) {
            columns.push_back({model.Table().IsTable() ? SheetColumn::Kind::Source : SheetColumn::Kind::Member, index});
        } else if (column == model.DiceColumn()) {
            columns.push_back({SheetColumn::Kind::Dice, 0});
        } else if (const auto field = model.FieldOfColumn(column)) {
            columns.push_back({SheetColumn::Kind::Field, *field});
        }
    }
    // Every column hidden: the sheet's own choice rather than a table of nothing.
    if (!columns.empty()) options.columns = std::move(columns);
    return options;
}

void SectorWindow::PrintSheet() {
    if (!ReadyForSheet()) return;
    // proxy_->SourceRows() gives the rows in the table's current sort order.
    sheet_->Print(document_->SheetSourceInOrder(proxy_->SourceRows()), SheetAsShown());
}

void SectorWindow::ExportSheet() {
    if (!ReadyForSheet()) return;
    const QFileInfo shown(document_->ShownPath());
    // The PDF name is suggested next to the table, for example "rim-sheet.pdf" for "rim.csv".
    sheet_->ExportPdf(
        document_->SheetSourceInOrder(proxy_->SourceRows()), SheetAsShown(),
        shown.absolutePath() + QLatin1Char('/') + shown.completeBaseName() + QStringLiteral("-sheet.pdf"));
}

void SectorWindow::dragEnterEvent(QDragEnterEvent* event) {
    const auto urls = event->mimeData()->urls();
    // The drop is offered only when the first URL is a local file. Later URLs are checked in
    // dropEvent.
    if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void SectorWindow::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    // If the user keeps the edits, none of the dropped files opens, not even those that would get
    // a window of their own.
    if (!MayDropEdits()) return;
    OpenFile(urls.front().toLocalFile());
    // Further files each get a window of their own.
    for (qsizetype i = 1; i < urls.size(); ++i) {
        if (!urls[i].isLocalFile()) continue;
        // Each extra window has no parent and uses the default chooser. WA_DeleteOnClose frees it
        // when it is closed.
        auto* window = new SectorWindow(separators_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->OpenFile(urls[i].toLocalFile());
    }
}

bool SectorWindow::MayDropEdits() {
    if (!document_->HasUnsavedEdits()) return true;
    switch (chooser_->AskAboutEdits(QFileInfo(document_->ShownPath()).fileName())) {
        case UnsavedEdits::Save:
            SaveAs();
            // Saving counts only if it left no unsaved edits. A cancelled or failed save keeps the
            // table open.
            return !document_->HasUnsavedEdits();
        case UnsavedEdits::Discard:
            return true;
        case UnsavedEdits::Keep:
            return false;
    }
    // Reached only for a value outside the three handled answers, which keeps the table.
    return false;
}

void SectorWindow::closeEvent(QCloseEvent* event) {
    if (!MayDropEdits()) {
        event->ignore();
        return;
    }
    // Jobs are cancelled before the document closes, so no job finishes into a closed document.
    document_->BackgroundJobs().CancelAll();
    document_->Close();
    QMainWindow::closeEvent(event);
}

}  // namespace kolvane
