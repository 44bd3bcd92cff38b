#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

namespace kolvane {

struct PrintResult {
    enum class Status { Printed, Failed };

    Status status = Status::Failed;
    QString printerName;  // the printer the document went to, when one was found
    int pages = 0;        // pages drawn
    QString message;      // for the user when printing failed, otherwise empty
};

// Why the print service's queue of a printer will not take a job ("the
// printer X is not accepting jobs"), or nothing when it will or cannot be
// asked. Qt hands a document to the print service without saying whether
// it was taken, so this is asked to tell the user.
std::optional<QString> PrinterRefusal(const QString& printerName);

// The printed lines of `reportText`: every CR LF starts a new line. A lone
// CR or LF does too, since a printer can show neither.
QStringList PrintedLines(const QString& reportText);

// "Print Economy" on a given printer (a real queue or a PDF file): one
// document with one empty line first, then each line of `reportText` in
// Courier at 8 points, on as many pages as it needs. The text is not changed.
PrintResult PrintEconomy(const QString& reportText, QPrinter& printer);

// "Print Economy" on the system's default printer. Without one, or when the
// printer will not take the job, the result says so; nothing is printed.
PrintResult PrintEconomy(const QString& reportText);

}  // namespace kolvane
