#include "delivery/PrintEconomy.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace kolvane {
namespace {

const QString kDocumentName = QStringLiteral("Kolvane economy");

// Courier at 8 points. Where no face of that name is installed, the hints
// make the font matcher fall back to another fixed-pitch face rather than
// the default proportional one, so the columns of the report still line up.
QFont ReportFont() {
    QFont font(QStringLiteral("Courier"), 8);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

QString PrinterLabel(const QPrinter& printer) {
    if (!printer.printerName().isEmpty()) {
        return printer.printerName();
    }
    if (!printer.outputFileName().isEmpty()) {
        return printer.outputFileName();
    }
    return QStringLiteral("the printer");
}

PrintResult Failure(const QString& printerName, const QString& message, int pages = 0) {
    return {PrintResult::Status::Failed, printerName, pages, message};
}

// The three calls of the print service's library that the queue check
// needs. The library is loaded when the user prints, not at start: linked
// to the program it would bring some twenty libraries of its own (TLS,
// Kerberos, service discovery) into every start.
struct CupsCalls {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    static std::optional<CupsCalls> Load() {
        QLibrary library(QStringLiteral("cups"), 2);
        CupsCalls calls;
        calls.getNamedDest = reinterpret_cast<decltype(&cupsGetNamedDest)>(library.resolve("cupsGetNamedDest"));
        calls.getOption = reinterpret_cast<decltype(&cupsGetOption)>(library.resolve("cupsGetOption"));
        calls.freeDests = reinterpret_cast<decltype(&cupsFreeDests)>(library.resolve("cupsFreeDests"));
        if (calls.getNamedDest == nullptr || calls.getOption == nullptr || calls.freeDests == nullptr) {
            return std::nullopt;
        }
        return calls;
    }
};

}  // namespace

// Qt hands the finished document to the print service without saying
// whether it was taken, so a queue that will not take jobs would swallow the
// report in silence. Asking the queue first turns that into a message.
std::optional<QString> PrinterRefusal(const QString& printerName) {
    const std::optional<CupsCalls> cups = CupsCalls::Load();
    if (!cups) {
        return std::nullopt;  // no print service library: the print itself decides
    }
    const QString queue = printerName.section(QLatin1Char('/'), 0, 0);
    const QString instance = printerName.section(QLatin1Char('/'), 1);
    cups_dest_t* destination = cups->getNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                                                  instance.isEmpty() ? nullptr : instance.toUtf8().constData());
    if (destination == nullptr) {
        return std::nullopt;  // Qt found the printer; let the print itself decide
    }
    const char* accepting =
        cups->getOption("printer-is-accepting-jobs", destination->num_options, destination->options);
    std::optional<QString> refusal;
    if (accepting != nullptr && std::strcmp(accepting, "false") == 0) {
        refusal = QStringLiteral("the printer %1 is not accepting jobs").arg(printerName);
    }
    cups->freeDests(1, destination);
    return refusal;
}

QStringList PrintedLines(const QString& reportText) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return reportText.split(lineBreak);
}

PrintResult PrintEconomy(const QString& reportText, QPrinter& printer) {
    const QString name = PrinterLabel(printer);
    printer.setDocName(kDocumentName);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return Failure(name, QStringLiteral("Could not print the economy: %1 did not accept the job.").arg(name));
    }
    painter.setFont(ReportFont());
    painter.setPen(Qt::black);

    // Metrics in the printer's own units, so lines sit the same distance
    // apart at any printer resolution.
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal lineSpacing = metrics.lineSpacing();
    const qreal pageHeight = printer.height();
    const int linesPerPage = std::max(1, static_cast<int>(std::floor(pageHeight / lineSpacing)));

    QStringList lines = PrintedLines(reportText);
    lines.prepend(QString());  // the document opens with one blank line

    bool newPageFailed = false;
    int pages = 1;
    int lineOnPage = 0;
    for (const QString& line : lines) {
        if (lineOnPage == linesPerPage) {
            // Errors past this point do not stop the document: what is left
            // still goes to the printer, and the failure is reported after.
            if (!printer.newPage()) {
                newPageFailed = true;
            }
            ++pages;
            lineOnPage = 0;
        }
        const qreal baseline = lineOnPage * lineSpacing + metrics.ascent();
        painter.drawText(QPointF(0, baseline), line);
        ++lineOnPage;
    }

    const bool ended = painter.end();
    if (!ended || newPageFailed || printer.printerState() == QPrinter::Error) {
        return Failure(name,
                       QStringLiteral("The economy may not have printed completely: %1 reported an error.").arg(name),
                       pages);
    }
    return {PrintResult::Status::Printed, name, pages, {}};
}

PrintResult PrintEconomy(const QString& reportText) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        return Failure({}, QStringLiteral("No printer is installed, or none is set as the default printer: "
                                          "the economy was not printed."));
    }
    if (const std::optional<QString> refusal = PrinterRefusal(defaultPrinter.printerName())) {
        return Failure(defaultPrinter.printerName(), QStringLiteral("Could not print the economy: %1.").arg(*refusal));
    }
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        return Failure(defaultPrinter.printerName(),
                       QStringLiteral("Could not print the economy: the printer %1 cannot be used.")
                           .arg(defaultPrinter.printerName()));
    }
    return PrintEconomy(reportText, printer);
}

}  // namespace kolvane
