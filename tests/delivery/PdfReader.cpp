/*
 * Runs poppler's pdftotext and pdffonts on one PDF file and turns their output into text lines,
 * positioned words, page sizes and font names for the delivery tests. Every reader method goes
 * through Run, which returns the tool's standard output as UTF-8 text. When the tool fails or runs
 * over a minute, Run returns an empty string and keeps a message in error_ for the caller's
 * failure output. Words and Pages read the XHTML that pdftotext -bbox writes, and
 * NonBlankSimplified lets layout text be compared line by line.
 */
#include "tests/delivery/PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace kolvane::testing {

// Gives the tool 60 seconds. A timeout, a crash or a non-zero exit code all count as failure:
// error_ gets the tool, the file, Qt's error string and the tool's stderr, and the caller gets
// empty text. error_ is mutable so that const readers can record this.
QString PdfReader::Run(const QString& tool, QStringList arguments) const {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = tool + " failed on " + path_ + ": " + process.errorString() + " " +
                 QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfReader::LayoutLines(int page) const {
    QStringList arguments{"-layout", "-enc", "UTF-8"};
    // Passing the same number to -f and -l limits the output to that one page.
    if (page > 0) {
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    }
    // The output file "-" makes pdftotext write to stdout, which Run captures.
    arguments << path_ << "-";
    QString text = Run("pdftotext", arguments);
    // pdftotext ends each page with a form feed. Removing it keeps the form feed from sticking to
    // the first line of the next page. If the tool failed, the text is empty and the result is a
    // single empty line.
    text.remove(QLatin1Char('\f'));
    return text.split(QLatin1Char('\n'));
}

QList<PdfWord> PdfReader::Words() const {
    QList<PdfWord> words;
    QXmlStreamReader xml(Run("pdftotext", {"-bbox", "-enc", "UTF-8", path_, "-"}));
    int page = 0;
    // Only start elements matter. Every page element raises the page number, so words are numbered
    // from 1 in document order.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto attributes = xml.attributes();
            PdfWord word;
            word.page = page;
            word.xMin = attributes.value("xMin").toDouble();
            word.yMin = attributes.value("yMin").toDouble();
            word.xMax = attributes.value("xMax").toDouble();
            word.yMax = attributes.value("yMax").toDouble();
            // readElementText reads the word's text and moves to its end element, so the loop
            // continues after the word.
            word.text = xml.readElementText();
            words.append(word);
        }
    }
    return words;
}

QList<PdfPageSize> PdfReader::Pages() const {
    QList<PdfPageSize> pages;
    QXmlStreamReader xml(Run("pdftotext", {"-bbox", path_, "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("page")) {
            pages.append({xml.attributes().value("width").toDouble(), xml.attributes().value("height").toDouble()});
        }
    }
    return pages;
}

QStringList PdfReader::FontNames() const {
    // pdffonts prints two heading lines, then one font a line, its name first.
    QStringList lines = Run("pdffonts", {path_}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList names;
    // Starts at 2 to skip the heading and the dashed rule. section takes the first field, with
    // runs of spaces skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        names << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    return names;
}

QStringList NonBlankSimplified(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty()) {
            kept << simplified;
        }
    }
    return kept;
}

}  // namespace kolvane::testing
