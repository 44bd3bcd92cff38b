#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kolvane::testing {

// One word as poppler's pdftotext places it, in points from the page's top
// left corner.
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfPageSize {
    double width = 0, height = 0;
};

// Reads PDF files back through the poppler command-line tools, as an
// independent check of what was drawn.
class PdfReader {
public:
    explicit PdfReader(QString path) : path_(std::move(path)) {}

    // `pdftotext -layout` of one page (0: all pages), split into lines.
    QStringList LayoutLines(int page = 0) const;
    // Every word with its box (`pdftotext -bbox`).
    QList<PdfWord> Words() const;
    QList<PdfPageSize> Pages() const;
    // The font names `pdffonts` lists.
    QStringList FontNames() const;

    // The last tool's complaint, for failure messages.
    const QString& error() const { return error_; }

private:
    QString Run(const QString& tool, QStringList arguments) const;

    QString path_;
    mutable QString error_;
};

// The non-blank lines of `lines`, with their runs of blanks squeezed to one,
// so a drawn line and its text line compare equal however the tool spaced it.
QStringList NonBlankSimplified(const QStringList& lines);

}  // namespace kolvane::testing
