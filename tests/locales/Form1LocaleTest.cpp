// The window's report under the locale the test runs in, for a world rolled
// with known dice.
#include "tests/locales/LocaleTable.h"

#include "generator/Dice.h"
#include "generator/TradeCodes.h"
#include "tests/window/WindowTestSupport.h"

#include <QTest>

using namespace kolvane;
using namespace kolvane::testing;

// Needs a display, since the form is shown and the test waits for it to be exposed.
class Form1LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void theReportBoxShowsTheLocalesSeparators() {
        // Throws if LC_ALL names a locale with no row in the table.
        const LocaleCase& expected = CaseForEnvironment();
        const TradeCodeSet codes{TradeCode::In, TradeCode::Ri};
        DiceResults dice{};
        // The dice array starts value-initialized, and the table's seven dice are copied to its
        // front.
        std::copy(std::begin(kLocaleWorldDice), std::end(kLocaleWorldDice), dice.begin());
        // As the program starts it: the separators read from the environment.
        Form1 form(std::make_unique<ReplayRandomSource>(dice, RunDice(codes)), NumberSeparators::FromEnvironment());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QStringList world;
        // Each profile character becomes a one-character entry, in step order.
        for (const char digit : kLocaleWorld) world.append(QString(QLatin1Char(digit)));
        EnterProfile(form, world);
        for (const char* box : {"Check8", "Check13", "Check16"}) Click(*Control<QCheckBox>(form, box));  // In, Ri, A
        // Command 2 is clicked last, after the profile and boxes are set.
        Click(*Command(form, 2));

        // The report box's plain text is split on line feeds.
        const QStringList lines = TextBox(form, 2)->toPlainText().split(QLatin1Char('\n'));
        // QStringList::value returns an empty string for a missing index, so a short report fails
        // the comparison instead of reading out of range.
        QCOMPARE(lines.value(10),
                 QStringLiteral("Resource Trade: %1 Excess").arg(QLatin1String(expected.resourceTrade)));
        QCOMPARE(lines.value(11),
                 QStringLiteral("Base Gross World Product: %1 RU").arg(QLatin1String(expected.baseProduct)));
        QCOMPARE(lines.value(16), QStringLiteral("Government Budget: %1 RU").arg(QLatin1String(expected.budget)));
        QCOMPARE(lines.value(17), QStringLiteral("Civilian Expenses: %1 RU").arg(QLatin1String(expected.expenses)));
    }
};

QTEST_MAIN(Form1LocaleTest)
#include "Form1LocaleTest.moc"
