/*
 * Serves the sector window's file questions and the writing of its table. It holds the type lists
 * and filters for the open and save dialogs. TableBytes turns a read table and its economies into
 * the bytes of one of five formats. DialogFileChooser asks about files, unsaved edits, recovery,
 * worksheets, separators and encodings. Its Choose methods return std::nullopt when the user
 * cancels, and a chosen index is mapped back into the list its options were built from.
 */
#include "sector/TableFiles.h"

#include "batch/DescriptorReader.h"
#include "batch/WorldTable.h"
#include "delivery/SaveAsDialog.h"
#include "report/CsvWriter.h"
#include "report/JsonWriter.h"
#include "report/WorkbookWriter.h"
#include "sector/ChoiceDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <vector>

namespace kolvane {
namespace {

// The types Save As offers, in the order of TableFormat.
const std::vector<FileType> kTableTypes = {
    {QStringLiteral("CSV tables"), {QStringLiteral("csv")}},
    {QStringLiteral("TSV tables"), {QStringLiteral("tsv"), QStringLiteral("tab")}},
    {QStringLiteral("JSON Lines"), {QStringLiteral("jsonl"), QStringLiteral("json")}},
    {QStringLiteral("Excel workbooks"), {QStringLiteral("xlsx")}},
    {QStringLiteral("OpenDocument spreadsheets"), {QStringLiteral("ods")}},
};
// Picture types offered by ChoosePicture.
const std::vector<FileType> kPictureTypes = {
    {QStringLiteral("PNG pictures"), {QStringLiteral("png")}},
    {QStringLiteral("SVG pictures"), {QStringLiteral("svg")}},
};
// The one type ChooseSheetPdf offers.
const std::vector<FileType> kSheetTypes = {{QStringLiteral("PDF documents"), {QStringLiteral("pdf")}}};

// A table with bad rows keeps them in CSV and TSV, in place, with their
// problem in a last column, as kolvane-cli --keep-going writes them; a
// semicolon table stays one.
std::unique_ptr<WorldWriter> WriterFor(TableFormat format, const WorldFile& table, bool decimalPoint) {
    // Problems are kept only for a file read as a table that has bad rows; JSON Lines never takes
    // the flag.
    const bool keepProblems = table.IsTable() && table.HasProblems();
    switch (format) {
        case TableFormat::Csv:
            // The CSV separator follows the file's own delimiter; decimalPoint forces '.' and
            // otherwise the choice is left to the writer.
            return std::make_unique<CsvWriter>(CsvSeparatorFor(table.delimiter), keepProblems,
                                               decimalPoint ? std::optional<char>('.') : std::nullopt);
        case TableFormat::Tsv:
            // TSV always uses a tab and has no decimal choice.
            return std::make_unique<CsvWriter>('\t', keepProblems);
        case TableFormat::JsonLines:
            return std::make_unique<JsonWriter>();
        case TableFormat::Xlsx:
            return std::make_unique<WorkbookWriter>(WorkbookFormat::Xlsx, keepProblems);
        case TableFormat::Ods:
            return std::make_unique<WorkbookWriter>(WorkbookFormat::Ods, keepProblems);
    }
    // Returned for a format value outside the listed cases.
    return nullptr;
}

}  // namespace

// Qt splits the filters at ";;"; the first, covering every readable kind, is the one shown first.
QString OpenFilters() {
    return QStringLiteral(
        "Tables of worlds (*.csv *.tsv *.tab *.txt *.ods *.xlsx *.fods);;CSV tables (*.csv);;TSV tables (*.tsv *.tab);;"
        "Spreadsheets (*.ods *.xlsx *.fods);;World lists (*.txt);;All files (*)");
}

QByteArray TableBytes(const WorldFile& table, const TableEconomies& economies, TableFormat format, bool decimalPoint) {
    auto writer = WriterFor(format, table, decimalPoint);
    std::string out;
    const bool text = format == TableFormat::Csv || format == TableFormat::Tsv;
    // The byte order mark is written again only for CSV or TSV made from a table whose file had
    // one.
    if (text && table.IsTable() && table.byteOrderMark) out += kByteOrderMark;
    // A table keeps its file's columns; anything else gets the default header.
    const TableHeader header = table.IsTable() ? TableHeader(table.columns) : TableHeader();
    writer->Begin(out, header);
    // Rows are written in file order, and index also picks each row's outcome from
    // economies.outcomes.
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const InputRow& row = table.rows[index];
        if (const InputWorld* world = row.World()) {
            writer->StartWorld(*world);
            // The outcome at this index is dereferenced, so every row with a world must have one.
            writer->Write(out, WorldResult{*world, *economies.outcomes[index], nullptr});
        } else {
            // A row without a world is written as skipped, with its problem.
            writer->WriteSkipped(out, *row.Problem());
        }
    }
    writer->End(out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<QString> DialogFileChooser::ChooseTable(const QString& folder) {
    const QString path =
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Open a Table of Worlds"), folder, OpenFilters());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<std::pair<QString, TableFormat>> DialogFileChooser::ChooseSaveAs(const QString& suggested) {
    const auto answer = AskSaveAs(parent_, QStringLiteral("Save the Table As"), suggested, kTableTypes);
    if (!answer) return std::nullopt;
    // The chosen type's index is cast to TableFormat, so kTableTypes must stay in the enum's
    // order.
    return std::pair{answer->path, static_cast<TableFormat>(answer->type)};
}

std::optional<QString> DialogFileChooser::ChoosePicture(const QString& title, const QString& suggested) {
    const auto answer = AskSaveAs(parent_, title, suggested, kPictureTypes);
    if (!answer) return std::nullopt;
    return answer->path;
}

UnsavedEdits DialogFileChooser::AskAboutEdits(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kolvane Sector"),
                    QStringLiteral("%1 has edits that are not saved.").arg(fileName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QStringLiteral("Save them as a new table first, or drop them?"));
    box.setDefaultButton(QMessageBox::Save);
    // Cancel and any other way of closing the box keep the edits.
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedEdits::Save;
        case QMessageBox::Discard:
            return UnsavedEdits::Discard;
        default:
            return UnsavedEdits::Keep;
    }
}

RecoveryAnswer DialogFileChooser::AskAboutRecovery(const QString& fileName, std::size_t edits, const QDateTime& kept,
                                                   bool tableChanged) {
    // The count is written in the user's locale, and exactly one edit is singular, as "1 edit".
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Kolvane Sector"),
        QStringLiteral("%1 has %2 that were never saved, kept on %3 when its window did not close.")
            .arg(fileName,
                 edits == 1 ? QStringLiteral("1 edit")
                            : QStringLiteral("%1 edits").arg(QLocale().toString(static_cast<qulonglong>(edits))),
                 QLocale().toString(kept, QLocale::ShortFormat)),
        QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("recoveryQuestion"));
    box.setInformativeText(tableChanged
                               ? QStringLiteral("The file has changed since; the edits may no longer fit its "
                                                "rows. Bring them back (Ctrl+Z takes them back), or drop them?")
                               : QStringLiteral("Bring them back (Ctrl+Z takes them back), or drop them?"));
    QPushButton* restore = box.addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Drop Them"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    // Closing the box without clicking Restore, by Escape or by clicking Drop Them, gives Discard.
    return box.clickedButton() == restore ? RecoveryAnswer::Restore : RecoveryAnswer::Discard;
}

std::optional<QString> DialogFileChooser::ChooseSheetPdf(const QString& suggested) {
    const auto answer = AskSaveAs(parent_, QStringLiteral("Export the Economy Sheet"), suggested, kSheetTypes);
    if (!answer) return std::nullopt;
    return answer->path;
}

// Capitalises the separator's name: a name such as "comma" gives "Comma (,)". A tab shows its name
// alone, since the character itself cannot be seen.
QString SeparatorText(char separator) {
    const QString name = QString::fromUtf8(SeparatorName(separator));
    QString title = name.left(1).toUpper() + name.mid(1);
    if (separator == '\t') return title;
    return QStringLiteral("%1 (%2)").arg(title, QString(QLatin1Char(separator)));
}

std::optional<QString> DialogFileChooser::ChooseWorksheet(const QString& fileName, const QStringList& sheets,
                                                          const QString& why) {
    const auto chosen =
        AskChoice(parent_, {.objectName = QStringLiteral("worksheetQuestion"),
                            .title = QStringLiteral("Open a Sheet"),
                            .text = QStringLiteral("%1 has %2 sheets. Which one holds the worlds?")
                                        .arg(fileName, QLocale().toString(static_cast<qlonglong>(sheets.size()))),
                            .detail = why,
                            .listLabel = QStringLiteral("&Sheets:"),
                            .listName = QStringLiteral("Sheets"),
                            .options = sheets,
                            .preselected = 0});
    if (!chosen) return std::nullopt;
    // The chosen index picks from the same list that was offered; the first sheet is preselected.
    return sheets[*chosen];
}

std::optional<char> DialogFileChooser::ChooseSeparator(const QString& fileName, const QString& why) {
    QStringList options;
    // Options are built in kTableSeparators order, so the chosen index maps straight back to a
    // separator.
    for (const char separator : kTableSeparators) options << SeparatorText(separator);
    const auto chosen = AskChoice(
        parent_,
        {.objectName = QStringLiteral("separatorQuestion"),
         .title = QStringLiteral("Choose the Separator"),
         .text =
             QStringLiteral("The header of %1 does not tell what separates its cells. Which one does?").arg(fileName),
         .detail = why,
         .listLabel = QStringLiteral("&Separators:"),
         .listName = QStringLiteral("Separators"),
         .options = options,
         .preselected = 0});
    if (!chosen) return std::nullopt;
    return kTableSeparators[static_cast<std::size_t>(*chosen)];
}

std::optional<TextEncoding> DialogFileChooser::ChooseEncoding(const QString& fileName, TextEncoding likely,
                                                              const QString& why) {
    QStringList options;
    int preselected = 0;
    // The last encoding whose title matches likely is preselected; if none matches, the first
    // stays selected.
    for (const TextEncoding encoding : kChosenEncodings) {
        // UTF-16 in either byte order is one choice: the text tells its order.
        if (EncodingTitle(encoding) == EncodingTitle(likely)) preselected = static_cast<int>(options.size());
        options << QString::fromUtf8(EncodingTitle(encoding));
    }
    const auto chosen =
        AskChoice(parent_, {.objectName = QStringLiteral("encodingQuestion"),
                            .title = QStringLiteral("Choose the Encoding"),
                            .text = QStringLiteral("%1 is not UTF-8 text; it looks like %2. Which encoding is it in?")
                                        .arg(fileName, QString::fromUtf8(EncodingTitle(likely))),
                            .detail = why,
                            .listLabel = QStringLiteral("&Encodings:"),
                            .listName = QStringLiteral("Encodings"),
                            .options = options,
                            .preselected = preselected});
    if (!chosen) return std::nullopt;
    // The index maps back into kChosenEncodings, the order the options were built in.
    return kChosenEncodings[static_cast<std::size_t>(*chosen)];
}

}  // namespace kolvane
