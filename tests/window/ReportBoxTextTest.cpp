// The report box's paragraphs against the report's CR LF lines.
#include "window/ReportBoxText.h"

#include <QTest>

#include <string>

using namespace kolvane;

class ReportBoxTextTest : public QObject {
    Q_OBJECT

private slots:
    // Rows pair raw report bytes with the text the box must show: CR LF and a lone CR each become
    // one newline, and the bytes C2 A0 come back as U+00A0.
    void aReportShowsOneParagraphPerLine_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lines") << QByteArray("A: 1\r\nB: 2") << QStringLiteral("A: 1\nB: 2");
        QTest::newRow("blank lines stay") << QByteArray("A\r\n\r\nB") << QStringLiteral("A\n\nB");
        QTest::newRow("a lone CR is a line break, not a blank line")
            << QByteArray("A\rB\r\n") << QStringLiteral("A\nB\n");
        // The literal is split so the hex escape stops at A0; joined, the escape would run on into
        // the zeros.
        QTest::newRow("other text is kept") << QByteArray(
                                                   "1\xC2\xA0"
                                                   "000.5 RU")
                                            << QStringLiteral(
                                                   "1\u00A0"
                                                   "000.5 RU");
    }
    void aReportShowsOneParagraphPerLine() {
        QFETCH(QByteArray, report);
        QFETCH(QString, shown);
        // The byte array's own size is passed, so the conversion sees every byte without counting
        // on a terminator.
        QCOMPARE(ReportToBoxText(std::string(report.constData(), static_cast<std::size_t>(report.size()))), shown);
    }

    void theBoxGivesItsLinesBackWithCrLf_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("report");
        // U+2029 separates paragraphs and U+2028 is a line break inside one; like a plain newline,
        // each becomes CR LF.
        QTest::newRow("paragraphs") << QStringLiteral("A\u2029\u2029B") << QStringLiteral("A\r\n\r\nB");
        QTest::newRow("a line break typed with Shift") << QStringLiteral("A\u2028B") << QStringLiteral("A\r\nB");
        QTest::newRow("plain newlines") << QStringLiteral("A\nB") << QStringLiteral("A\r\nB");
        QTest::newRow("non-breaking spaces stay") << QStringLiteral("1\u00A0000") << QStringLiteral("1\u00A0000");
        QTest::newRow("no line break is added at the end") << QStringLiteral("A") << QStringLiteral("A");
    }
    void theBoxGivesItsLinesBackWithCrLf() {
        QFETCH(QString, raw);
        QFETCH(QString, report);
        QCOMPARE(BoxTextToReport(raw), report);
    }
};

QTEST_MAIN(ReportBoxTextTest)
#include "ReportBoxTextTest.moc"
