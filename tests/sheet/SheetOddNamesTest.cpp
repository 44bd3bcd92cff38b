#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kolvane::testing {
namespace {

// Names as referees type them: one word of 20 letters, one of 200, names in
// right-to-left scripts (Hebrew, and Arabic, whose letters join), emoji;
// in a table with enough columns that its width is tight.
const QString kTwenty = QStringLiteral("Abcdefghijklmnopqrst");
const QString kTwoHundred = QStringLiteral("Longnameofaworldwithoutanyspace").repeated(7).left(200);
const QString kHebrew = QStringLiteral("ירושלים החדשה");
const QString kArabic = QStringLiteral("مدينة الشمس");
const QString kEmoji = QStringLiteral("Rocket \U0001F680 Halcyon");

QByteArray OddTable() {
    QByteArray table = "Hex,Name,Profile,Codes,Starport,Allegiance,Bases,Zone,PBG,Remarks\n";
    const QStringList names = {kTwenty, kTwoHundred, kHebrew, kArabic, kEmoji, QStringLiteral("Plain")};
    const QStringList profiles = {"766A500", "8A7C934", "766A500", "A867533", "766A500", "6A5A733"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        table += QStringLiteral("01%1,%2,%3,\"Ag,Ri\",A,Im,NS,A,703,165.375 ly\n")
                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                     .arg(names[i], profiles[i])
                     .toUtf8();
    }
    return table;
}

// The words of a PDF file's page, each as pdftotext places it.
QList<PdfWord> WordsOn(const ReadBack& read, int page) {
    QList<PdfWord> words;
    for (const PdfWord& word : read.words) {
        if (word.page == page) words << word;
    }
    return words;
}

// The letters of a right-to-left name as they stand on a line, left to
// right, where the line's top is `top`: pdftotext gives each letter of a
// right-to-left word as a word of its own. Arabic letters are read in their
// joined forms, so each is taken back to its letter.
QString LettersLeftToRight(const QList<PdfWord>& words, double top, const QString& letters) {
    std::vector<std::pair<double, QString>> found;
    for (const PdfWord& word : words) {
        const QString text = word.text.normalized(QString::NormalizationForm_KC);
        if (std::abs(word.yMin - top) < 1 && text.size() == 1 && letters.contains(text)) {
            found.emplace_back(word.xMin, text);
        }
    }
    std::sort(found.begin(), found.end());
    QString line;
    for (const auto& [x, letter] : found) line += letter;
    return line;
}

// The text backwards, without its blanks.
QString Reversed(QString text) {
    text.remove(QLatin1Char(' '));
    std::reverse(text.begin(), text.end());
    return text;
}

class SheetOddNamesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        ASSERT_TRUE(WriteAll(folder_->filePath("odd.csv"), OddTable()));
        source_ = new SheetSource(SourceOfFile(folder_->filePath("odd.csv")));
        ASSERT_EQ(source_->worlds.size(), 6U);
    }
    static void TearDownTestSuite() {
        delete source_;
        delete folder_;
    }

    // The sheet rendered and read back; the sheet itself in `sheet`.
    static ReadBack Rendered(SheetKind kind, const QString& name, Sheet& sheet) {
        SheetOptions options;
        options.kind = kind;
        options.map = false;
        sheet = BuildSheet(*source_, options, NumberSeparators::English(), NoProgress);
        const SheetPdf pdf = RenderSheetPdf(sheet, SheetPageLayout(QPageSize::A4), NoProgress);
        const QString path = folder_->filePath(name);
        EXPECT_TRUE(WriteAll(path, pdf.bytes));
        ReadBack read = ReadBack::Of(path);
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        return read;
    }
    static QString PathOf(const QString& name) { return folder_->filePath(name); }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline SheetSource* source_ = nullptr;
};

// A long name breaks inside its word, a dozen letters a line at least;
// every other cell (profiles, codes, numbers) stays whole on its line.
TEST_F(SheetOddNamesTest, LongNamesWrapAndFiguresStayWhole) {
    Sheet sheet;
    const ReadBack read = Rendered(SheetKind::Handout, QStringLiteral("handout.pdf"), sheet);
    QStringList words;
    for (const PdfWord& word : read.words) words << word.text;
    const qsizetype nameColumn = sheet.summary.header.indexOf(QStringLiteral("Name"));
    ASSERT_GE(nameColumn, 0);
    for (const QStringList& row : sheet.summary.rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column == nameColumn) continue;
            for (const QString& word : row[column].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                EXPECT_TRUE(words.contains(word))
                    << "'" << word.toStdString() << "' of " << row[nameColumn].toStdString() << " is not whole";
            }
        }
    }
    // The long names' lines: pieces of the name, one under the other, each of
    // about a dozen letters or more but the last.
    for (const QString& name : {kTwenty, kTwoHundred}) {
        const auto start = std::find_if(read.words.begin(), read.words.end(), [&](const PdfWord& word) {
            return word.text.size() >= 5 && name.startsWith(word.text);
        });
        ASSERT_NE(start, read.words.end()) << name.toStdString();
        QList<PdfWord> pieces;
        for (const PdfWord& word : read.words) {
            if (word.page == start->page && std::abs(word.xMin - start->xMin) < 1 && word.yMin >= start->yMin &&
                name.contains(word.text))
                pieces << word;
        }
        std::sort(pieces.begin(), pieces.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
        QString joined;
        for (qsizetype i = 0; i < pieces.size() && joined.size() < name.size(); ++i) {
            joined += pieces[i].text;
            if (joined.size() < name.size()) {
                EXPECT_GE(pieces[i].text.size(), 10) << pieces[i].text.toStdString();
            }
        }
        EXPECT_EQ(joined, name);
    }
}

// A world's heading wraps its long name whole, never cut short.
TEST_F(SheetOddNamesTest, AWorldsHeadingWrapsItsLongName) {
    Sheet sheet;
    Rendered(SheetKind::Referee, QStringLiteral("referee.pdf"), sheet);
    // The blocks stand side by side: each page read a column at a time.
    const ReadBack read = ReadBack::OfColumns(PathOf(QStringLiteral("referee.pdf")));
    QString all;
    for (const QStringList& page : read.pages) all += page.join(QString());
    all.remove(QLatin1Char(' '));
    EXPECT_TRUE(all.contains(kTwoHundred + QStringLiteral("(8A7C934)")));
    EXPECT_TRUE(all.contains(kTwenty + QStringLiteral("(766A500)")));
    EXPECT_FALSE(all.contains(QStringLiteral("…")));
}

// A name in a right-to-left script is set right to left, in a line that
// still reads left to right: in the world's heading its letters stand in
// reverse order with the profile after them on the right, and so in the
// table, where the name may wrap between its words. Arabic's letters are
// joined (shaped), not set one by one.
TEST_F(SheetOddNamesTest, RightToLeftNamesStandInTheirOrder) {
    Sheet sheet;
    const ReadBack read = Rendered(SheetKind::Referee, QStringLiteral("rtl.pdf"), sheet);
    for (const auto& named :
         {std::pair{kHebrew, QStringLiteral("(766A500)")}, std::pair{kArabic, QStringLiteral("(A867533)")}}) {
        const QString& name = named.first;
        const QString& profile = named.second;
        SCOPED_TRACE(name.toStdString());
        const QString logical = Reversed(Reversed(name));  // without its blanks
        int headings = 0;
        int lines = 0;
        for (int page = 1; page <= read.PageCount(); ++page) {
            const QList<PdfWord> words = WordsOn(read, page);
            std::map<int, double> tops;  // the lines that hold a letter of the name
            for (const PdfWord& word : words) {
                const QString text = word.text.normalized(QString::NormalizationForm_KC);
                if (text.size() == 1 && name.contains(text)) tops[static_cast<int>(word.yMin * 4)] = word.yMin;
            }
            for (const auto& line : tops) {
                const double top = line.second;
                const QString letters = LettersLeftToRight(words, top, name);
                if (letters.size() < 3) continue;
                ++lines;
                // Read right to left, the line's letters are the name's, or a part of it where it wraps.
                EXPECT_TRUE(logical.contains(Reversed(letters))) << letters.toStdString();
                const auto after = std::find_if(words.begin(), words.end(), [&](const PdfWord& word) {
                    return word.text == profile && std::abs(word.yMin - top) < 2;
                });
                if (after == words.end()) continue;
                ++headings;
                EXPECT_EQ(Reversed(letters), logical);
                for (const PdfWord& word : words) {
                    if (std::abs(word.yMin - top) < 1 &&
                        name.contains(word.text.normalized(QString::NormalizationForm_KC))) {
                        EXPECT_LT(word.xMax, after->xMin + 0.5) << "a letter right of the profile";
                    }
                }
            }
        }
        EXPECT_EQ(headings, 1) << "the world's heading";
        EXPECT_GE(lines, 2) << "the heading and the table's row";
    }
    // Joined: the Arabic letters come back as the joined forms a shaped text has.
    bool joined = false;
    for (const PdfWord& word : read.words) {
        const QChar first = word.text.isEmpty() ? QChar() : word.text.front();
        joined = joined || (first.unicode() >= 0xFE70 && first.unicode() <= 0xFEFF);
    }
    EXPECT_TRUE(joined);
}

// Emoji are drawn in an outline face the PDF file embeds, not in a colour
// face whose pictures a PDF writer leaves out: the room after "Rocket" in
// the table holds ink.
TEST_F(SheetOddNamesTest, EmojiAreDrawnInTheFile) {
    Sheet sheet;
    const ReadBack read = Rendered(SheetKind::Handout, QStringLiteral("emoji.pdf"), sheet);
    EXPECT_TRUE(PdfReader(PathOf("emoji.pdf")).FontNames().contains(QStringLiteral("Symbola")));
    const auto rocket = std::find_if(read.words.begin(), read.words.end(),
                                     [](const PdfWord& word) { return word.text == QStringLiteral("Rocket"); });
    ASSERT_NE(rocket, read.words.end());
    constexpr int kDpi = 144;
    QProcess render;
    render.start("pdftoppm", {"-png", "-gray", "-r", QString::number(kDpi), "-f", QString::number(rocket->page), "-l",
                              QString::number(rocket->page), "-singlefile", PathOf("emoji.pdf"), PathOf("emoji")});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << render.readAllStandardError().toStdString();
    const QImage page(PathOf("emoji.png"));
    ASSERT_FALSE(page.isNull());
    const auto inkIn = [&](const QRectF& points) {
        const QRect pixels = QRectF(points.topLeft() * (kDpi / 72.0), points.size() * (kDpi / 72.0)).toRect();
        int ink = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
        return ink;
    };
    // The blank before the rocket, then the rocket: a square as high as the word.
    const double height = rocket->yMax - rocket->yMin;
    const QRectF room(rocket->xMax + height * 0.3, rocket->yMin, height, height);
    EXPECT_GT(inkIn(room), 20) << "no rocket after 'Rocket'";
}

}  // namespace
}  // namespace kolvane::testing
