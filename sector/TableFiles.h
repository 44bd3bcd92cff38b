#pragma once

#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace kolvane {

// What the sector window saves a table as.
enum class TableFormat { Csv, Tsv, JsonLines, Xlsx, Ods };

// The file types the open dialog offers.
QString OpenFilters();

// The table with its economies as file bytes, written by the core's writers
// as kolvane-cli --format csv|tsv|json|xlsx|ods writes them: a table's own
// columns and cells first, as they were read; a bad row of a table keeps its
// cells in CSV, TSV and the workbooks, with its economy empty, and is left
// out of JSON Lines, which has no place for a row without a world. A table
// read with a UTF-8 byte-order mark gets it back in CSV and TSV; semicolon
// CSV has decimal commas unless decimalPoint. Throws InputError for a cell
// that JSON or a workbook cannot hold (not UTF-8), with the front end's
// hint CarryCellsAsIs.
QByteArray TableBytes(const WorldFile& table, const TableEconomies& economies, TableFormat format,
                      bool decimalPoint = false);

// What to do with edits not yet saved when the table is about to go.
enum class UnsavedEdits { Save, Discard, Keep };
// What to do with edits kept from a window that did not close.
enum class RecoveryAnswer { Restore, Discard };

// A table separator as the window offers it: "Comma (,)", "Semicolon (;)", "Tab".
QString SeparatorText(char separator);

// The questions the sector window asks about files. The window asks real file
// dialogs, the tests a scripted chooser.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // A table to open; nothing when the user cancelled.
    virtual std::optional<QString> ChooseTable(const QString& folder) = 0;
    // Where to save the table, and in which format.
    virtual std::optional<std::pair<QString, TableFormat>> ChooseSaveAs(const QString& suggested) = 0;
    // Where to save a picture (.png or .svg); title names it ("Save the Histogram").
    virtual std::optional<QString> ChoosePicture(const QString& title, const QString& suggested) = 0;
    // Where to save the economy sheet as a PDF file.
    virtual std::optional<QString> ChooseSheetPdf(const QString& suggested) = 0;
    // Whether to save, drop or keep the edits to the table named.
    virtual UnsavedEdits AskAboutEdits(const QString& fileName) = 0;
    // Whether to bring back the edits kept for the table named, made before
    // `kept`; tableChanged: the file has changed since they were made.
    virtual RecoveryAnswer AskAboutRecovery(const QString& fileName, std::size_t edits, const QDateTime& kept,
                                            bool tableChanged) = 0;
    // How to read a file that does not say by itself; nothing when the user
    // cancelled, and then nothing is opened. `why` is the reader's problem
    // in words, when there is one.
    // Which sheet of a workbook to open, the first offered first.
    virtual std::optional<QString> ChooseWorksheet(const QString& fileName, const QStringList& sheets,
                                                   const QString& why) = 0;
    // Which separator splits a table's cells, when its header did not tell.
    virtual std::optional<char> ChooseSeparator(const QString& fileName, const QString& why) = 0;
    // Which encoding a text that is not UTF-8 is in, the likely one offered first.
    virtual std::optional<TextEncoding> ChooseEncoding(const QString& fileName, TextEncoding likely,
                                                       const QString& why) = 0;
};

// The chooser of real file dialogs.
class DialogFileChooser final : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* parent) : parent_(parent) {}
    std::optional<QString> ChooseTable(const QString& folder) override;
    std::optional<std::pair<QString, TableFormat>> ChooseSaveAs(const QString& suggested) override;
    std::optional<QString> ChoosePicture(const QString& title, const QString& suggested) override;
    std::optional<QString> ChooseSheetPdf(const QString& suggested) override;
    UnsavedEdits AskAboutEdits(const QString& fileName) override;
    RecoveryAnswer AskAboutRecovery(const QString& fileName, std::size_t edits, const QDateTime& kept,
                                    bool tableChanged) override;
    std::optional<QString> ChooseWorksheet(const QString& fileName, const QStringList& sheets,
                                           const QString& why) override;
    std::optional<char> ChooseSeparator(const QString& fileName, const QString& why) override;
    std::optional<TextEncoding> ChooseEncoding(const QString& fileName, TextEncoding likely,
                                               const QString& why) override;

private:
    QWidget* parent_;
};

}  // namespace kolvane
