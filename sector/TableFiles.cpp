#include "sector/TableFiles.h"

#include "report/CsvWriter.h"
#include "report/JsonWriter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

namespace kolvane {
namespace {

const QString kCsvFilter = QStringLiteral("CSV tables (*.csv)");
const QString kTsvFilter = QStringLiteral("TSV tables (*.tsv *.tab)");
const QString kJsonFilter = QStringLiteral("JSON Lines (*.jsonl)");

QString Extension(TableFormat format) {
    switch (format) {
        case TableFormat::Csv:
            return QStringLiteral("csv");
        case TableFormat::Tsv:
            return QStringLiteral("tsv");
        case TableFormat::JsonLines:
            return QStringLiteral("jsonl");
    }
    return {};
}

// A table with bad rows keeps them in CSV and TSV, in place, with their
// problem in a last column, as kolvane-cli --keep-going writes them; a
// semicolon table stays one.
std::unique_ptr<WorldWriter> WriterFor(TableFormat format, const SectorTable& table) {
    const bool keepProblems = table.IsTable() && table.HasProblems();
    switch (format) {
        case TableFormat::Csv:
            return std::make_unique<CsvWriter>(CsvSeparatorFor(table.delimiter), keepProblems);
        case TableFormat::Tsv:
            return std::make_unique<CsvWriter>('\t', keepProblems);
        case TableFormat::JsonLines:
            return std::make_unique<JsonWriter>();
    }
    return nullptr;
}

}  // namespace

QString OpenFilters() {
    return QStringLiteral(
        "Tables of worlds (*.csv *.tsv *.tab *.txt);;CSV tables (*.csv);;TSV tables (*.tsv *.tab);;"
        "World lists (*.txt);;All files (*)");
}

QString SaveFilters() {
    return kCsvFilter + QStringLiteral(";;") + kTsvFilter + QStringLiteral(";;") + kJsonFilter;
}

TableFormat FormatOfFilter(const QString& filter) {
    if (filter == kTsvFilter) return TableFormat::Tsv;
    if (filter == kJsonFilter) return TableFormat::JsonLines;
    return TableFormat::Csv;
}

QString WithExtension(const QString& path, TableFormat format) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool fits =
        (format == TableFormat::Csv && suffix == QStringLiteral("csv")) ||
        (format == TableFormat::Tsv && (suffix == QStringLiteral("tsv") || suffix == QStringLiteral("tab"))) ||
        (format == TableFormat::JsonLines && (suffix == QStringLiteral("jsonl") || suffix == QStringLiteral("json")));
    return fits ? path : path + QLatin1Char('.') + Extension(format);
}

QString PictureFilters() {
    return QStringLiteral("PNG pictures (*.png);;SVG pictures (*.svg)");
}

QString SheetPdfFilter() {
    return QStringLiteral("PDF documents (*.pdf)");
}

QString WithPdfExtension(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0
               ? path
               : path + QStringLiteral(".pdf");
}

QByteArray TableBytes(const SectorTable& table, const SectorEconomies& economies, TableFormat format) {
    auto writer = WriterFor(format, table);
    std::string out;
    const TableHeader header = table.IsTable() ? TableHeader(table.sourceColumns) : TableHeader();
    writer->Begin(out, header);
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const InputRow& row = table.rows[index];
        if (const InputWorld* world = row.World()) {
            writer->StartWorld(*world);
            writer->Write(out, WorldResult{*world, *economies.outcomes[index], nullptr});
        } else {
            writer->WriteSkipped(out, *row.Problem());
        }
    }
    writer->End(out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<QString> DialogFileChooser::ChooseTable(const QString& folder) {
    const QString path =
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Open a Table of Worlds"), folder, OpenFilters());
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<std::pair<QString, TableFormat>> DialogFileChooser::ChooseSaveAs(const QString& suggested) {
    QString filter = kCsvFilter;
    const QString path =
        QFileDialog::getSaveFileName(parent_, QStringLiteral("Save the Table As"), suggested, SaveFilters(), &filter);
    if (path.isEmpty()) return std::nullopt;
    const TableFormat format = FormatOfFilter(filter);
    return std::pair{WithExtension(path, format), format};
}

std::optional<QString> DialogFileChooser::ChoosePicture(const QString& title, const QString& suggested) {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(parent_, title, suggested, PictureFilters(), &filter);
    if (path.isEmpty()) return std::nullopt;
    const bool svg = filter.startsWith(QStringLiteral("SVG"));
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png") || suffix == QStringLiteral("svg")) return path;
    return path + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

UnsavedEdits DialogFileChooser::AskAboutEdits(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kolvane Sector"),
                    QStringLiteral("%1 has edits that are not saved.").arg(fileName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setInformativeText(QStringLiteral("Save them as a new table first, or drop them?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedEdits::Save;
        case QMessageBox::Discard:
            return UnsavedEdits::Discard;
        default:
            return UnsavedEdits::Keep;
    }
}

std::optional<QString> DialogFileChooser::ChooseSheetPdf(const QString& suggested) {
    const QString path =
        QFileDialog::getSaveFileName(parent_, QStringLiteral("Export the Economy Sheet"), suggested, SheetPdfFilter());
    if (path.isEmpty()) return std::nullopt;
    return WithPdfExtension(path);
}

}  // namespace kolvane
