#pragma once

#include "sheet/SheetContent.h"
#include "sheet/SheetOptions.h"
#include "tests/delivery/PdfReader.h"

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace kolvane::testing {

// The seed every sheet test rolls with.
inline constexpr std::uint64_t kSheetSeed = 1105;

// A table of `worlds` worlds as a referee's spreadsheet holds it: each at
// its hex (a column of ten after the other), named worlds (one with a name
// outside ASCII, one without a name), varied profiles, codes and
// starports, and one row that holds no world.
QByteArray SampleTable(int worlds);

// The sheet's source for a table file, read and rolled as the sector window
// and kolvane --sheet read and roll it, in the file's order, made today.
SheetSource SourceOfFile(const QString& path, std::uint64_t seed = kSheetSeed);

// A rendered sheet read back with poppler's pdftotext: each page's text as
// lines (blanks squeezed, empty lines dropped), its size, every word's box.
struct ReadBack {
    std::vector<QStringList> pages;
    QList<PdfPageSize> sizes;
    QList<PdfWord> words;
    QString error;

    static ReadBack Of(const QString& pdfPath);
    // The same with each page read as its left half, then its right half:
    // blocks set side by side in two columns come out one after the other.
    static ReadBack OfColumns(const QString& pdfPath);
    int PageCount() const { return static_cast<int>(pages.size()); }
};

// The text pdftotext finds on a page (from 1) within a rectangle in points
// from the page's top left corner, its lines' blanks squeezed, empty lines dropped.
QStringList TextIn(const QString& pdfPath, int page, const QRectF& points);

// Where a line stands in a read-back sheet, pages from 1.
struct LinePlace {
    int page = 0;
    int line = 0;
    friend auto operator<=>(const LinePlace&, const LinePlace&) = default;
};

// The first line at or after `from` that satisfies `matches`, or nothing.
template <typename Matches>
std::optional<LinePlace> FindLine(const ReadBack& sheet, LinePlace from, Matches&& matches) {
    for (int page = std::max(from.page, 1); page <= sheet.PageCount(); ++page) {
        const QStringList& lines = sheet.pages[static_cast<std::size_t>(page - 1)];
        for (int line = page == from.page ? from.line : 0; line < lines.size(); ++line) {
            if (matches(lines[line])) return LinePlace{page, line};
        }
    }
    return std::nullopt;
}

// The money form of a figure as the sheet writes it.
QString Money(double value, const NumberSeparators& separators);

// Blanks squeezed to one, as pdftotext's lines are compared.
QString Simplified(const QString& text);

}  // namespace kolvane::testing
