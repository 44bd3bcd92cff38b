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
    for (int i = 0; i < worlds; ++i) {
        QByteArray name = "World " + QByteArray::number(i + 1).rightJustified(3, '0');
        if (i == 1) name = "Ålborg";
        if (i == 2) name.clear();  // a world known by its profile alone
        // Varied profiles within each digit's range: population 0-A,
        // government 0-D, law 0-A, tech 0-F, multiplier 0-9, belts 0-3, gas giants 0-5.
        const QByteArray profile = QByteArray(1, kDigits[(i * 3 + 5) % 11]) + kDigits[(i * 5 + 2) % 14] +
                                   kDigits[(i * 7 + 1) % 11] + kDigits[(i * 11 + 9) % 16] + kDigits[(i * 13 + 3) % 10] +
                                   kDigits[i % 4] + kDigits[(i * 2) % 6];
        table += QByteArray::number(100 + i) + "," + name + "," + profile + ",\"" + kCodes[i % kCodes.size()] +
                 "\",\"" + kStarports[i % kStarports.size()] + "\"\r\n";
        if (i == 4) table += "0999,Efate,76XA500,,B\r\n";  // holds no world
    }
    return table;
}

SheetSource SourceOfFile(const QString& path, std::uint64_t seed) {
    const WorldFile table = ReadWholeWorldFile(path.toStdString(), ReadOptions{});
    const TableEconomies economies = RollEconomies(table.rows, seed, 1);
    return SheetSourceOf(table, economies, FileOrder(table), QDate::currentDate());
}

ReadBack ReadBack::Of(const QString& pdfPath) {
    ReadBack sheet;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        sheet.error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return sheet;
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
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
    return text.simplified();
}

}  // namespace kolvane::testing
