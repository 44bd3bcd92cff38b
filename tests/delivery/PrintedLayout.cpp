#include "tests/delivery/PrintedLayout.h"

#include "tests/delivery/SampleReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kolvane::testing {
namespace {

// Courier and the fixed-pitch faces that stand in for it advance 0.6 em per
// character, so at 8 points every character is 4.8 points wide.
constexpr double kCharacterAdvanceAt8Points = 0.6 * 8.0;

// A row of words drawn on one baseline.
struct Row {
    int page = 0;
    double yMin = 0;
    QString text;
};

QList<Row> RowsOf(const QList<PdfWord>& words) {
    QList<Row> rows;
    for (const PdfWord& word : words) {
        if (!rows.isEmpty() && rows.back().page == word.page && std::abs(rows.back().yMin - word.yMin) < 0.5) {
            rows.back().text += QLatin1Char(' ') + word.text;
        } else {
            rows.append({word.page, word.yMin, word.text});
        }
    }
    return rows;
}

// Where the printed line number `index` (0: the blank first line) sits on
// its page: its top is the margin plus index line spacings, give or take the
// difference between the font's and the reader's idea of a glyph's top.
struct LineGrid {
    double top = 0;
    double spacing = 0;
    double worstMiss = 0;  // largest distance of a row from its grid line
};

// Least-squares fit of row tops against the printed line numbers they should
// have.
LineGrid FitGrid(const QList<double>& tops, const QList<int>& indexes) {
    const double n = tops.size();
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        sumX += indexes[i];
        sumY += tops[i];
        sumXX += double(indexes[i]) * indexes[i];
        sumXY += indexes[i] * tops[i];
    }
    LineGrid grid;
    grid.spacing = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
    grid.top = (sumY - grid.spacing * sumX) / n;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        grid.worstMiss = std::max(grid.worstMiss, std::abs(grid.top + grid.spacing * indexes[i] - tops[i]));
    }
    return grid;
}

}  // namespace

void ExpectReportLinesAfterABlankFirstLine(const PdfReader& pdf, const QString& text) {
    const QStringList reportLines = LinesOf(text);
    EXPECT_EQ(NonBlankSimplified(pdf.LayoutLines()), NonBlankSimplified(reportLines)) << pdf.error().toStdString();

    // Each non-blank report line must sit on its own printed line: line i of
    // the report on printed line i + 1, after the blank first line. Blank
    // report lines leave their gap, so the rows fall on one even grid.
    const QList<Row> rows = RowsOf(pdf.Words());
    QList<double> tops;
    QList<int> indexes;
    for (qsizetype i = 0; i < reportLines.size(); ++i) {
        if (!reportLines[i].trimmed().isEmpty()) {
            indexes << int(i) + 1;
        }
    }
    ASSERT_EQ(rows.size(), indexes.size());
    for (const Row& row : rows) {
        tops << row.yMin;
    }
    const LineGrid grid = FitGrid(tops, indexes);

    // 8-point type sits on lines 8 to 12 points apart.
    EXPECT_GE(grid.spacing, 8.0);
    EXPECT_LE(grid.spacing, 12.0);
    EXPECT_LT(grid.worstMiss, 0.2 * grid.spacing) << "a line is off its place: a blank line lost or added";
    // Printed line 0 is the blank one: its place is at the top margin.
    // Without it, the grid would start a whole line higher.
    EXPECT_NEAR(grid.top, kMarginPoints, 0.5 * grid.spacing);
}

void ExpectOneFixedPitchFontAtEightPoints(const PdfReader& pdf) {
    const QStringList fonts = pdf.FontNames();
    EXPECT_EQ(fonts.size(), 1) << fonts.join(", ").toStdString();

    // In a fixed-pitch face "Infrastructure:" and "ECONOMIC" take the same
    // room per character; in a proportional one they differ by far more
    // than the tolerance.
    const QList<PdfWord> words = pdf.Words();
    ASSERT_FALSE(words.isEmpty()) << pdf.error().toStdString();
    for (const PdfWord& word : words) {
        const double advance = (word.xMax - word.xMin) / word.text.size();
        EXPECT_NEAR(advance, kCharacterAdvanceAt8Points, 0.1)
            << "\"" << word.text.toStdString() << "\" in " << fonts.join(", ").toStdString();
    }
}

}  // namespace kolvane::testing
