/*
 * Builds sample world tables as CSV bytes, turns a table file into a sheet source, and reads
 * rendered PDF sheets back as text. Tests write SampleTable's bytes to a file, and SourceOfFile
 * reads that file and rolls its economies with a seed. TextIn and the ReadBack functions run the
 * external pdftotext program through PdfText and reduce its output to non-blank, squeezed lines.
 * ReadBack also takes page sizes and word boxes from PdfReader. Failure reaches callers as an
 * empty text plus the error string that PdfText fills in.
 */
#include "tests/sheet/SheetTestSupport.h"

#include "sheet/SheetSource.h"

#include <QDate>
#include <QProcess>

#include <array>

namespace kolvane::testing {

QByteArray SampleTable(int worlds) {
    static constexpr std::array<const char*, 6> kCodes = {"Ag,Ri", "In", "", "Po,Ni", "Hi,In,Na", "Wa"};
    static constexpr std::array<const char*, 5> kStarports = {"A", "B", "A,B", "C", "D"};
    static const QByteArray kDigits = "0123456789ABCDEF";
    QByteArray table = "Hex,Name,Profile,Codes,Starport\r\n";
    // Each row i is traced like this: i = 0 gives hex 0101, profile 5219300, codes "Ag,Ri" and
    // starport "A". Codes and starports cycle, so i = 7 gets "In" and "A,B".
    for (int i = 0; i < worlds; ++i) {
        QByteArray name = "World " + QByteArray::number(i + 1).rightJustified(3, '0');
        if (i == 1) name = "Ålborg";
        if (i == 2) name.clear();  // a world known by its profile alone
        // Varied profiles within each digit's range: population 0-A,
        // government 0-D, law 0-A, tech 0-F, multiplier 0-9, belts 0-3, gas giants 0-5.
        const QByteArray profile = QByteArray(1, kDigits[(i * 3 + 5) % 11]) + kDigits[(i * 5 + 2) % 14] +
                                   kDigits[(i * 7 + 1) % 11] + kDigits[(i * 11 + 9) % 16] + kDigits[(i * 13 + 3) % 10] +
                                   kDigits[i % 4] + kDigits[(i * 2) % 6];
        // The hex's column is i/10+1 and its row is i%10+1, so there are ten rows per column: i =
        // 12 gives "0203".
        const QByteArray hex = QByteArray::number(i / 10 + 1).rightJustified(2, '0') +
                               QByteArray::number(i % 10 + 1).rightJustified(2, '0');
        table += hex + "," + name + "," + profile + ",\"" + kCodes[i % kCodes.size()] + "\",\"" +
                 kStarports[i % kStarports.size()] + "\"\r\n";
        // This extra row follows the fifth world, so a table of five or more worlds has worlds+1
        // data rows.
        if (i == 4) table += "0999,Efate,76XA500,,B\r\n";  // holds no world
    }
    return table;
}

SheetSource SourceOfFile(const QString& path, std::uint64_t seed) {
    const WorldFile table = ReadWholeWorldFile(path.toStdString(), ReadOptions{});
    // The economies are rolled from the given seed, so sheets built from the same file and seed
    // can be compared.
    const TableEconomies economies = RollEconomies(table.rows, seed, 1);
    return SheetSourceOf(table, economies, FileOrder(table), QDate::currentDate());
}

namespace {

// pdftotext's text of a PDF file, its lines as they stand; an empty text and the error when it fails.
QString PdfText(const QStringList& arguments, QString& error) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  QStringList{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")} + arguments);
    // A start failure, a two-minute timeout and a non-zero exit all end here, with pdftotext's
    // standard error as the message.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QStringList TextIn(const QString& pdfPath, int page, const QRectF& points) {
    QString error;
    const QString number = QString::number(page);
    // The rectangle is rounded outward to whole points, because the crop flags take integers and
    // -r 72 makes one pixel one point.
    const QRect crop = points.toAlignedRect();
    const QString text = PdfText(
        {"-r", "72", "-f", number, "-l", number, "-x", QString::number(crop.x()), "-y", QString::number(crop.y()), "-W",
         QString::number(crop.width()), "-H", QString::number(crop.height()), pdfPath, "-"},
        error);
    // The form feed that ends the page is removed before splitting, so it never forms a line of
    // its own.
    return NonBlankSimplified(QString(text).remove(QLatin1Char('\f')).split(QLatin1Char('\n')));
}

ReadBack ReadBack::OfColumns(const QString& pdfPath) {
    ReadBack sheet;
    const PdfReader reader(pdfPath);
    sheet.sizes = reader.Pages();
    sheet.words = reader.Words();
    for (qsizetype page = 0; page < sheet.sizes.size(); ++page) {
        const PdfPageSize size = sheet.sizes[page];
        QStringList lines;
        for (const int half : {0, 1}) {
            // At 72 dots an inch, pdftotext's crop is in points.
            const QString number = QString::number(page + 1);
            const QString text = PdfText(
                {"-r", "72", "-f", number, "-l", number, "-x", QString::number(static_cast<int>(half * size.width / 2)),
                 "-y", "0", "-W", QString::number(static_cast<int>(size.width / 2)), "-H",
                 QString::number(static_cast<int>(size.height)), pdfPath, "-"},
                sheet.error);
            // On failure, the pages read so far are returned along with the error.
            if (!sheet.error.isEmpty()) return sheet;
            lines += NonBlankSimplified(QString(text).remove(QLatin1Char('\f')).split(QLatin1Char('\n')));
        }
        sheet.pages.push_back(lines);
    }
    return sheet;
}

ReadBack ReadBack::Of(const QString& pdfPath) {
    ReadBack sheet;
    const QString text = PdfText({pdfPath, QStringLiteral("-")}, sheet.error);
    if (!sheet.error.isEmpty()) return sheet;
    QStringList pages = text.split(QLatin1Char('\f'));
    // The text ends with a form feed after the last page, so splitting leaves an empty piece;
    // dropping it keeps PageCount equal to the real page count.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (const QString& page : pages) sheet.pages.push_back(NonBlankSimplified(page.split(QLatin1Char('\n'))));
    const PdfReader reader(pdfPath);
    sheet.sizes = reader.Pages();
    sheet.words = reader.Words();
    return sheet;
}

QString Money(double value, const NumberSeparators& separators) {
    return QString::fromStdString(FormatMoney(value, separators));
}

QString Simplified(const QString& text) {
    // Leading and trailing blanks are trimmed and inner runs of whitespace become one space.
    return text.simplified();
}

}  // namespace kolvane::testing
