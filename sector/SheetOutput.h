#pragma once

#include "report/NumberFormat.h"
#include "sheet/SheetContent.h"
#include "sheet/SheetPdf.h"

#include <QObject>
#include <QPrinter>

#include <memory>
#include <optional>

class QWidget;

namespace kolvane {

class FileChooser;
class Jobs;
class SheetOptionsDialog;

// What a sheet job hands back: the sheet made (to print), or its PDF file's
// bytes (to save).
struct SheetJobResult {
    std::optional<Sheet> sheet;
    std::optional<SheetPdf> pdf;
};

// The sector window's economy sheet on its way out. Print and Export ask
// what the sheet shows, make it as one of the document's jobs (its progress
// and Cancel in the window's status bar), and then show it in the system's
// print preview, whose Print sends it to a printer of the print service, or
// save it as a PDF file all or nothing. A failure is told, nothing is lost.
class SheetOutput final : public QObject {
    Q_OBJECT

public:
    SheetOutput(QWidget* window, Jobs& jobs, FileChooser& chooser, const NumberSeparators& separators);

    // The sheet of `source`. The window's choices come in `shown` (the
    // histograms' runs, the table's columns, the map's figure); who the sheet
    // is for, what it carries besides and its paper are asked.
    void Print(SheetSource source, const SheetOptions& shown);
    // suggested: the PDF file the save dialog proposes.
    void ExportPdf(SheetSource source, const SheetOptions& shown, const QString& suggested);
    void Cancel();
    bool IsBusy() const;

    // The printer the preview prints on, with the page layout the user chose;
    // asked of the print service the first time it is wanted, not when the
    // window opens.
    QPrinter& Printer();

signals:
    // Something went wrong, in a sentence for the window's message line.
    void Failed(const QString& message);
    // Done, in a few words for the status bar.
    void Done(const QString& status);
    // A sheet's job has started, or ended however it ended.
    void Started();
    void Finished();

private:
    enum class Purpose { Print, Export };
    void Ask(Purpose purpose, SheetSource source, const SheetOptions& shown, const QString& suggested);
    void Start(Purpose purpose, SheetSource source, const SheetOptions& options, QPageSize::PageSizeId paper,
               const QString& path);
    void Made(SheetJobResult result);
    void JobEnded(bool cancelled, const QString& failure);
    void ShowPreview(Sheet sheet);
    void PaintOnPrinter(QPrinter* printer);
    void SaveInsteadOfPrinting(const QPrinter& printer);
    void PreviewClosed(int result);

    QWidget* window_;
    Jobs& jobs_;
    FileChooser& chooser_;
    NumberSeparators separators_;
    std::unique_ptr<QPrinter> printer_;
    Purpose purpose_ = Purpose::Export;
    QString path_;  // where an export goes
    // The sheet the print preview shows and prints, and how its last painting went.
    std::optional<Sheet> printing_;
    int printedPages_ = 0;
    QString printFailure_;
    bool printCancelled_ = false;
};

}  // namespace kolvane
