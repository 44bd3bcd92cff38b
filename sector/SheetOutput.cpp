/*
 * Turns a request to print or export the economy sheet into three steps: a dialog of options, a
 * job on the sheet lane that builds the sheet, and then either a print preview or a PDF saved to a
 * chosen path. Ask shows the dialog and, once it is accepted, adds the window's own choices and
 * starts the job. Made sends the job's result on, and JobEnded reports a cancellation or failure.
 * For printing, the built sheet stays in printing_ while the preview is open. Each paint request
 * paints from it and records its page count, failure or cancellation, and PreviewClosed reports
 * these when the preview closes.
 */
#include "sector/SheetOutput.h"

#include "delivery/PrintEconomy.h"
#include "delivery/SaveEconomy.h"
#include "sector/JobStatus.h"
#include "sector/Jobs.h"
#include "sector/PrintToFileCheck.h"
#include "sector/SheetOptionsDialog.h"
#include "sector/TableFiles.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetPainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>

#include <new>

namespace kolvane {
namespace {

// Makes the sheet, and its PDF file when a page layout is given for one.
SheetJobResult MakeSheet(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                         const std::optional<QPageLayout>& pdfLayout, const Progress& progress) {
    SheetJobResult result;
    // Share of the progress bar given to building: with a PDF to render, building takes the first
    // half and rendering the second; otherwise building takes all of it.
    const double made = pdfLayout ? 0.5 : 1.0;
    Sheet sheet = BuildSheet(source, options, separators, Within(progress, 0, made));
    // Only one result field is filled: the PDF when exporting, the sheet itself when printing, so
    // Made tells the purposes apart by which is set.
    if (pdfLayout) {
        result.pdf = RenderSheetPdf(sheet, *pdfLayout, Within(progress, made, 1));
    } else {
        result.sheet = std::move(sheet);
    }
    return result;
}

// Page count for the status messages, singular only for exactly one; for example, 3 gives "3
// pages".
QString Pages(int pages) {
    return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
}

}  // namespace

SheetOutput::SheetOutput(QWidget* window, Jobs& jobs, FileChooser& chooser, const NumberSeparators& separators)
    : QObject(window), window_(window), jobs_(jobs), chooser_(chooser), separators_(separators) {}

bool SheetOutput::IsBusy() const {
    return jobs_.IsRunning(Jobs::Lane::Sheet);
}

// Later calls return the same printer, so the page size and printer chosen for one print carry
// over to the next.
QPrinter& SheetOutput::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Printing asks for no file, so no suggested path goes on.
void SheetOutput::Print(SheetSource source, const SheetOptions& shown) {
    Ask(Purpose::Print, std::move(source), shown, {});
}

void SheetOutput::ExportPdf(SheetSource source, const SheetOptions& shown, const QString& suggested) {
    Ask(Purpose::Export, std::move(source), shown, suggested);
}

// The preview's painting and the print-to-file rendering also run on the sheet lane, so this
// cancels them too.
void SheetOutput::Cancel() {
    jobs_.Cancel(Jobs::Lane::Sheet);
}

void SheetOutput::Ask(Purpose purpose, SheetSource source, const SheetOptions& shown, const QString& suggested) {
    // Only one sheet job at a time; a second request is refused with a message, not queued.
    if (IsBusy()) {
        emit Failed(QStringLiteral("A sheet is being made already; wait for it or cancel it (Esc)."));
        return;
    }
    // The dialog deletes itself once closed, and open() returns at once, so the rest happens in
    // the accepted handler.
    auto* dialog = new SheetOptionsDialog(
        purpose == Purpose::Print ? QStringLiteral("Preview") : QStringLiteral("Export"), window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog, purpose, source = std::move(source), shown, suggested]() mutable {
                // Saved before the file is asked for, so the choices are kept even if the save
                // dialog is then cancelled.
                dialog->Remember();
                SheetOptions options = dialog->Options();
                // The map, place column, map field and columns come from the window, not the
                // dialog, and overwrite whatever the dialog's options hold.
                options.map = shown.map;
                options.placeColumn = shown.placeColumn;
                options.mapField = shown.mapField;
                options.columns = shown.columns;
                QString path;
                if (purpose == Purpose::Export) {
                    const auto chosen = chooser_.ChooseSheetPdf(suggested);
                    // A cancelled save dialog ends here: no job starts and nothing is reported.
                    if (!chosen) return;
                    path = *chosen;
                }
                Start(purpose, std::move(source), options, dialog->Paper(), path);
            });
    dialog->open();
}

void SheetOutput::Start(Purpose purpose, SheetSource source, const SheetOptions& options, QPageSize::PageSizeId paper,
                        const QString& path) {
    // Kept on the object for Made and JobEnded, which run after the job and get only its result.
    purpose_ = purpose;
    path_ = path;
    // The chosen paper; the print dialog may choose another for the printer.
    if (purpose == Purpose::Print) Printer().setPageSize(QPageSize(paper));
    std::optional<QPageLayout> pdfLayout;
    // Export lays the PDF out on the chosen paper itself; printing leaves the layout to the
    // printer.
    if (purpose == Purpose::Export) pdfLayout = SheetPageLayout(paper);
    jobs_.Run(
        Jobs::Lane::Sheet, QStringLiteral("Making the sheet"),
        [source = std::move(source), options, separators = separators_, pdfLayout](const Progress& progress) {
            return MakeSheet(source, options, separators, pdfLayout, progress);
        },
        [this](SheetJobResult result) { Made(std::move(result)); },
        [this](const Jobs::End& end) {
            // A job ended because another one replaced it reports nothing and emits no Finished.
            if (!end.replaced) JobEnded(end.cancelled, end.failure);
        });
    emit Started();
}

void SheetOutput::Made(SheetJobResult result) {
    if (result.pdf) {
        // Only the Failed status counts as a failure; every other status leads to the Saved
        // message.
        const SaveResult saved = SaveFile(path_, result.pdf->bytes, QStringLiteral("the sheet"));
        if (saved.status == SaveResult::Status::Failed) {
            emit Failed(saved.message);
        } else {
            emit Done(QStringLiteral("Saved the sheet (%1) to %2").arg(Pages(result.pdf->pages), path_));
        }
    } else if (result.sheet) {
        ShowPreview(std::move(*result.sheet));
    }
}

// A job that succeeded gets no message here, since Made has reported it already; Finished follows
// in every case that reaches this.
void SheetOutput::JobEnded(bool cancelled, const QString& failure) {
    const QString what = purpose_ == Purpose::Print ? QStringLiteral("printed") : QStringLiteral("saved");
    if (cancelled) {
        emit Done(QStringLiteral("The sheet was cancelled; nothing was %1.").arg(what));
    } else if (!failure.isEmpty()) {
        emit Failed(QStringLiteral("Could not make the sheet: %1.").arg(failure));
    }
    emit Finished();
}

void SheetOutput::ShowPreview(Sheet sheet) {
    // The sheet stays here while the preview is open, because the preview may ask for painting
    // again and each request paints from it.
    printing_ = std::move(sheet);
    Printer().setDocName(printing_->documentTitle);
    auto* preview = new QPrintPreviewDialog(&Printer(), window_);
    // PaintOnPrinter finds the preview by this name to parent its waiting dialog on it.
    preview->setObjectName(QStringLiteral("sheetPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("Print Preview — %1").arg(printing_->documentTitle));
    preview->setAccessibleName(QStringLiteral("Print preview of the economy sheet"));
    connect(preview, &QPrintPreviewDialog::paintRequested, this, &SheetOutput::PaintOnPrinter);
    new PrintToFileCheck(*preview);
    // PreviewClosed reports how the last painting went and drops the sheet.
    connect(preview, &QDialog::finished, this, &SheetOutput::PreviewClosed);
    preview->open();
}

void SheetOutput::PaintOnPrinter(QPrinter* printer) {
    // After PreviewClosed has dropped the sheet, a late request paints nothing.
    if (!printing_) return;
    // The preview paints through a recording engine; printing through the printer's own.
    const bool preview = printer->paintEngine()->type() == QPaintEngine::Picture;
    // Only the last painting counts: a page too small in one preview may be
    // put right in the next.
    printFailure_.clear();
    printCancelled_ = false;
    // Print to file in the print dialog goes through SaveInsteadOfPrinting, not the printer's own
    // PDF writing.
    if (!preview && printer->outputFormat() == QPrinter::PdfFormat) {
        SaveInsteadOfPrinting(*printer);
        return;
    }
    if (!preview) {
        // Checked only for real printing, so a preview is still shown for a printer that would
        // refuse; a refusal is recorded and nothing is painted.
        if (const auto refusal = PrinterRefusal(printer->printerName())) {
            printFailure_ = QStringLiteral("Could not print the sheet: %1.").arg(*refusal);
            return;
        }
    }
    QWidget* parent = window_->findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"));
    const Sheet& sheet = *printing_;
    try {
        // The waiting dialog lives for this scope, over the blocking run; it stands over the
        // preview when that is found, else over the window.
        const JobStatusDialog waiting(jobs_, parent ? parent : window_);
        const bool painted = jobs_.RunAndWait(
            Jobs::Lane::Sheet, preview ? QStringLiteral("Laying out the preview") : QStringLiteral("Printing"),
            [printer, &sheet, this](const Progress& progress) {
                QPainter painter;
                // A printer that cannot begin painting is reported through the same
                // SheetDoesNotFit path as a sheet that does not fit.
                if (!painter.begin(printer)) throw SheetDoesNotFit("the printer did not take the sheet");
                try {
                    printedPages_ = PaintSheet(painter, *printer, sheet, progress);
                } catch (const Cancelled&) {
                    printer->abort();  // before the painter ends, so nothing is printed
                    painter.end();
                    // Rethrown so the job runner sees the cancellation; a false result from
                    // RunAndWait is then taken as cancelled.
                    throw;
                }
                painter.end();
            });
        // A cancelled preview is not recorded, since nothing was sent.
        if (!preview && !painted) printCancelled_ = true;
        // The painting finished, yet the printer reports an error state, so the message says the
        // output may be incomplete.
        if (!preview && painted && printer->printerState() == QPrinter::Error) {
            printFailure_ = QStringLiteral("The sheet may not have printed completely: %1 reported an error.")
                                .arg(printer->printerName());
        }
    } catch (const SheetDoesNotFit& error) {
        printFailure_ = QStringLiteral("Could not print the sheet: %1.").arg(QString::fromStdString(error.what()));
    }
}

// "Print to file" in the print dialog: the PDF is made in memory and saved
// all or nothing, as Export does, rather than written where the file stands.
void SheetOutput::SaveInsteadOfPrinting(const QPrinter& printer) {
    // Read before the job, so the PDF uses the file name and the page layout chosen in the print
    // dialog.
    const QString path = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    SheetPdf pdf;
    try {
        const Sheet& sheet = *printing_;
        const JobStatusDialog waiting(jobs_, window_);
        if (!jobs_.RunAndWait(Jobs::Lane::Sheet, QStringLiteral("Writing the PDF file"),
                              [&](const Progress& progress) { pdf = RenderSheetPdf(sheet, layout, progress); })) {
            printCancelled_ = true;
            return;
        }
    } catch (const SheetDoesNotFit& error) {
        printFailure_ = QStringLiteral("Could not make the sheet: %1.").arg(QString::fromStdString(error.what()));
        return;
    }
    const SaveResult saved = SaveFile(path, pdf.bytes, QStringLiteral("the sheet"));
    // The failure is kept for PreviewClosed to report; the page count below is set regardless.
    if (saved.status == SaveResult::Status::Failed) printFailure_ = saved.message;
    printedPages_ = pdf.pages;
}

void SheetOutput::PreviewClosed(int result) {
    // Order of precedence: a failure, then a cancellation, then a print. A preview closed without
    // printing reports nothing.
    if (!printFailure_.isEmpty()) {
        emit Failed(printFailure_);
    } else if (printCancelled_) {
        emit Done(QStringLiteral("Printing was cancelled; nothing was printed."));
    } else if (result == QDialog::Accepted) {
        // A PDF print names its file; a real print names the printer.
        const QString where =
            Printer().outputFormat() == QPrinter::PdfFormat ? Printer().outputFileName() : Printer().printerName();
        emit Done(QStringLiteral("Sent the sheet (%1) to %2").arg(Pages(printedPages_), where));
    }
    printing_.reset();
}

}  // namespace kolvane
