// The window from the keyboard: the focus order, lists that choose only when
// the user selects, and keys that press no button by themselves.
#include "WindowTestSupport.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace kolvane;
using namespace kolvane::testing;

namespace {

QString FocusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused == nullptr ? QStringLiteral("(none)") : focused->objectName();
}

QStringList Names(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList Boxes() {
    QStringList boxes;
    for (int box = 1; box <= 19; ++box) boxes.append(QStringLiteral("Check%1").arg(box));
    return boxes;
}

void ChooseAll(Form1& form) {
    Click(*Command(form, 1));
    for (int step = 1; step <= 7; ++step) ClickItem(*List(form, step), QStringLiteral("2"));
}

// Interrupting an input leaves the later lists it had opened enabled, so
// several lists can be open at once.
enum class Situation { AtOpen, InterruptedCodes, Codes, Viewed, RestartedOneChoice, RestartedTwoChoices };

}  // namespace

Q_DECLARE_METATYPE(Situation)

namespace {

void Reach(Form1& form, Situation situation) {
    switch (situation) {
        case Situation::AtOpen:
            break;
        case Situation::InterruptedCodes:
            ChooseAll(form);
            Click(*Command(form, 1));
            break;
        case Situation::Codes:
            ChooseAll(form);
            break;
        case Situation::Viewed:
            ChooseAll(form);
            Click(*Command(form, 2));
            break;
        case Situation::RestartedOneChoice:
        case Situation::RestartedTwoChoices:
            // Interrupted while List4 waits, then started again.
            Click(*Command(form, 1));
            for (int step = 1; step <= 3; ++step) ClickItem(*List(form, step), QStringLiteral("1"));
            Click(*Command(form, 1));
            ClickItem(*List(form, 1), QStringLiteral("1"));
            if (situation == Situation::RestartedTwoChoices) ClickItem(*List(form, 2), QStringLiteral("1"));
            break;
    }
    Command(form, 1)->setFocus(Qt::OtherFocusReason);
}

}  // namespace

class Form1KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // One full round of Tab from "New Economy", through every control that is
    // enabled and not hidden, in the order the form lays down.
    void tabFollowsTheFormOrder_data() {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("expected");
        // Lists 5 to 7 start enabled though empty; the picture covers them
        // and Text1 but hides neither.
        QTest::newRow("at open") << Situation::AtOpen << false
                                 << Names("Text1 Command5 List5 List6 List7 Picture1 Command1");
        QTest::newRow("after an interrupted codes phase")
            << Situation::InterruptedCodes << false << Names("Text1 Command5 List1") + Boxes() + Names("Command1");
        QStringList backwards = Names("List1 Command5 Text1 Command1");
        for (const QString& box : Boxes()) backwards.prepend(box);
        QTest::newRow("after an interrupted codes phase, Shift+Tab")
            << Situation::InterruptedCodes << true << backwards;
        QTest::newRow("codes phase") << Situation::Codes << false
                                     << Names("Command2 Text1 Command5") + Boxes() + Names("Command1");
        QTest::newRow("restarted, List2 and List4 open")
            << Situation::RestartedOneChoice << false << Names("List4 Text1 Command5 List5 List6 List7 List2 Command1");
        QTest::newRow("restarted, List3 and List4 open")
            << Situation::RestartedTwoChoices << false
            << Names("List3 List4 Text1 Command5 List5 List6 List7 Command1");
        QTest::newRow("viewed") << Situation::Viewed << false
                                << Names("Text1 Command3 Command4 Command5 Text2 Command1");
    }
    void tabFollowsTheFormOrder() {
        QFETCH(Situation, situation);
        QFETCH(bool, backwards);
        QFETCH(QStringList, expected);
        ShownForm shown;
        Reach(shown.form, situation);
        QCOMPARE(FocusedName(), QStringLiteral("Command1"));
        QStringList visited;
        for (qsizetype press = 0; press < expected.size(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited.append(FocusedName());
        }
        QCOMPARE(visited, expected);
    }

    // Reaching a list with Tab shows where the cursor is but chooses nothing;
    // the arrow keys and the space bar do choose.
    void onlyTheUserSelectingChoosesFromAList() {
        ShownForm shown;
        Form1& form = shown.form;
        Click(*Command(form, 1));
        QTest::keyClick(Command(form, 1), Qt::Key_Tab, Qt::ShiftModifier);
        QListWidget* population = List(form, 1);
        QCOMPARE(QApplication::focusWidget(), population);
        QCOMPARE(form.Model().Step(), InputStep::Step1);
        QVERIFY(population->selectedItems().isEmpty());
        QCOMPARE(population->count(), 11);

        // Down moves to the row after the cursor (the first row when there is none).
        const int expectedRow = population->currentRow() + 1;
        const QString expected = population->item(expectedRow)->text();
        QTest::keyClick(population, Qt::Key_Down);
        QCOMPARE(form.Model().Step(), InputStep::Step2);
        QCOMPARE(QString::fromStdString(form.Model().Profile().Population), expected);
        QCOMPARE(Items(*population), QStringList{expected});

        // The next list has just opened; the user moves to it with Tab.
        QListWidget* government = List(form, 2);
        Command(form, 1)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Command(form, 1), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), government);
        QCOMPARE(form.Model().Step(), InputStep::Step2);
        QVERIFY(government->currentItem() != nullptr);
        const QString underCursor = government->currentItem()->text();
        QTest::keyClick(government, Qt::Key_Space);
        QCOMPARE(form.Model().Step(), InputStep::Step3);
        QCOMPARE(QString::fromStdString(form.Model().Profile().Government), underCursor);
    }

    // Enter and Escape on a focused button, box or list change nothing.
    void enterAndEscapePressNothing_data() {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("focused");
        QTest::newRow("New Economy at open") << Situation::AtOpen << QStringLiteral("Command1");
        QTest::newRow("Quit at open") << Situation::AtOpen << QStringLiteral("Command5");
        QTest::newRow("a list with its cursor") << Situation::InterruptedCodes << QStringLiteral("List1");
        QTest::newRow("a trade-code box") << Situation::Codes << QStringLiteral("Check3");
        QTest::newRow("View Economy") << Situation::Codes << QStringLiteral("Command2");
        QTest::newRow("New Economy after viewing") << Situation::Viewed << QStringLiteral("Command1");
        QTest::newRow("Save Economy") << Situation::Viewed << QStringLiteral("Command3");
        QTest::newRow("Print Economy") << Situation::Viewed << QStringLiteral("Command4");
    }
    void enterAndEscapePressNothing() {
        QFETCH(Situation, situation);
        QFETCH(QString, focused);
        ShownForm shown;
        Form1& form = shown.form;
        QStringList saveQuestions;
        int prints = 0;
        form.SetSaveDialog(std::make_unique<AnsweringSaveDialog>(std::nullopt, &saveQuestions));
        form.SetPrinter([&prints](const QString&) {
            ++prints;
            return PrintResult{PrintResult::Status::Printed, {}, 1, {}};
        });
        Reach(form, situation);
        auto* target = form.findChild<QWidget*>(focused);
        QVERIFY(target != nullptr && target->isEnabled());
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        const GuidedInputView before = form.Model().View();
        const InputStep stepBefore = form.Model().Step();

        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
        }
        QVERIFY(form.Model().View() == before);
        QCOMPARE(form.Model().Step(), stepBefore);
        QVERIFY(saveQuestions.isEmpty());
        QCOMPARE(prints, 0);
        QVERIFY(form.isVisible());
        QVERIFY(!form.Model().QuitRequested());
    }
};

QTEST_MAIN(Form1KeyboardTest)
#include "Form1KeyboardTest.moc"
