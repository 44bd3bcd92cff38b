// The window from the keyboard: the focus order, lists that choose only when
// the user selects, and keys that press no button by themselves.
#include "tests/window/WindowTestSupport.h"

#include "generator/TradeCodes.h"
#include "generator/World.h"
#include "generator/WorldProfile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kolvane;
using namespace kolvane::testing;

namespace {

// "(none)" stands in when no widget has focus, so a failed comparison still shows readable names.
QString FocusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused == nullptr ? QStringLiteral("(none)") : focused->objectName();
}

// Sends the key to whichever widget has focus, as a real key press would.
void PressKey(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// SkipEmptyParts means repeated spaces in an expected-order string add no empty names.
QStringList Names(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The 19 box names "Check1" to "Check19", in ascending order.
QStringList Boxes() {
    QStringList boxes;
    for (int box = 1; box <= 19; ++box) boxes.append(QStringLiteral("Check%1").arg(box));
    return boxes;
}

// New Economy, then "2" in all seven lists, which leaves the form in the trade-code phase.
void ChooseAll(Form1& form) {
    Click(*Command(form, 1));
    for (int step = 1; step <= 7; ++step) ClickItem(*List(form, step), QStringLiteral("2"));
}

// Interrupting an input leaves the later lists it had opened enabled, so
// several lists can be open at once.
enum class Situation { AtOpen, InterruptedCodes, Codes, Viewed, RestartedOneChoice, RestartedTwoChoices };

}  // namespace

// Registers Situation with the meta-type system, which QTest::addColumn and QFETCH require for a
// data column of this type.
Q_DECLARE_METATYPE(Situation)

namespace {

// Drives the form into the given situation with the mouse. It always ends with focus on Command1,
// the starting point that tabFollowsTheFormOrder checks.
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
        // Three values leave List4 waiting, and New Economy interrupts. Then List1 alone, or List1
        // and List2, are chosen again, so the rows expect List2 and List4 open, or List3 and List4
        // open.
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
        // Prepending each box in turn reverses them. The expected order is Check19 down to Check1,
        // then List1, Command5, Text1 and back to Command1.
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
        // The number of presses equals the number of expected names. Each list ends with Command1,
        // so the walk covers exactly one round.
        for (qsizetype press = 0; press < expected.size(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited.append(FocusedName());
        }
        QCOMPARE(visited, expected);
    }

    // Reaching a list, by Tab or because it has just opened, shows where the
    // cursor is but chooses nothing.
    void reachingAListChoosesNothing() {
        ShownForm shown;
        Form1& form = shown.form;
        // Space presses the focused button at open. The next check shows that it opened List1 and
        // gave it focus.
        PressKey(Qt::Key_Space);
        QListWidget* population = List(form, 1);
        QCOMPARE(QApplication::focusWidget(), population);
        // Tab away and Shift+Tab back only moves focus. The step, the empty selection and the 11
        // items must all stay as they were.
        QTest::keyClick(population, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), population);
        QCOMPARE(form.Model().Step(), InputStep::Step1);
        QVERIFY(population->selectedItems().isEmpty());
        QCOMPARE(population->count(), 11);
    }

    // Whatever key moves the cursor chooses the item it lands on, whether or
    // not the list was reached by the user or opened by the last choice.
    void everyNavigationKeyChoosesTheItemItLandsOn_data() {
        // Rows set either a key or typed text. Typed rows use key 0, and key rows leave the text
        // empty.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        const auto key = [](const char* name, int step, Qt::Key key, const char* chosen) {
            QTest::newRow(name) << step << static_cast<int>(key) << QString() << QString::fromLatin1(chosen);
        };
        key("Down", 1, Qt::Key_Down, "1");
        key("Up on the first item", 1, Qt::Key_Up, "0");
        key("Home on the first item", 1, Qt::Key_Home, "0");
        key("End", 1, Qt::Key_End, "A");
        key("End in a list opened by a choice", 2, Qt::Key_End, "D");
        key("Down in a list opened by a choice", 3, Qt::Key_Down, "1");
        key("Page Up in a list opened by a choice", 4, Qt::Key_PageUp, "0");
        // An empty expected value means the test only checks that Page Down left "0", since the
        // item a page on depends on the list's height.
        key("Page Down, a page on", 1, Qt::Key_PageDown, "");
        QTest::newRow("a typed digit") << 1 << 0 << QStringLiteral("7") << QStringLiteral("7");
        // Typing a lowercase "c" must still choose the item "C".
        QTest::newRow("a typed letter") << 2 << 0 << QStringLiteral("c") << QStringLiteral("C");
        QTest::newRow("the digit under the cursor") << 1 << 0 << QStringLiteral("0") << QStringLiteral("0");
    }
    void everyNavigationKeyChoosesTheItemItLandsOn() {
        QFETCH(int, step);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        ShownForm shown;
        Form1& form = shown.form;
        PressKey(Qt::Key_Space);  // New Economy
        // The earlier lists by the keyboard, from the item under the cursor.
        for (int earlier = 1; earlier < step; ++earlier) PressKey(Qt::Key_Space);
        QListWidget* list = List(form, step);
        QCOMPARE(QApplication::focusWidget(), list);

        if (typed.isEmpty()) {
            QTest::keyClick(list, static_cast<Qt::Key>(key));
        } else {
            QTest::keyClicks(list, typed);
        }
        // One choice moves the model one step past the list just used. A choice in List1 therefore
        // leaves the step one after Step1.
        QCOMPARE(form.Model().Step(), static_cast<InputStep>(static_cast<int>(InputStep::Step1) + step));
        QCOMPARE(list->count(), 1);
        const QString entered = list->item(0)->text();
        if (chosen.isEmpty()) {
            QVERIFY2(entered != QStringLiteral("0"), "Page Down stayed on the first item");
        } else {
            QCOMPARE(entered, chosen);
        }
        // The chosen value must show up at the list's position in the profile text. For step 2
        // that is the second character.
        QCOMPARE(QString::fromStdString(ProfileText(ConvertProfile(form.Model().Profile()))).mid(step - 1, 1), entered);
    }

    // The focus goes where the guided input waits next.
    void focusFollowsTheGuidedInput() {
        ShownForm shown;
        Form1& form = shown.form;
        PressKey(Qt::Key_Space);
        for (int step = 1; step <= 7; ++step) {
            QCOMPARE(FocusedName(), QStringLiteral("List%1").arg(step));
            // Down chooses the item below the cursor, and the focus moves to the next list. After
            // List7 it moves to the first box.
            PressKey(Qt::Key_Down);
        }
        QCOMPARE(FocusedName(), QStringLiteral("Check1"));
        Command(form, 2)->setFocus(Qt::TabFocusReason);
        PressKey(Qt::Key_Space);
        QCOMPARE(FocusedName(), QStringLiteral("Text2"));
        Command(form, 1)->setFocus(Qt::TabFocusReason);
        PressKey(Qt::Key_Space);
        QCOMPARE(FocusedName(), QStringLiteral("List1"));
    }

    // From open to a saved file without the mouse: the values, a trade code,
    // a starport, the report, and the save.
    void aKeyboardOnlyWalkEndsInASavedFile() {
        ShownForm shown;
        Form1& form = shown.form;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("walk.TXT"));
        form.SetSaveDialog(std::make_unique<AnsweringSaveDialog>(path));

        PressKey(Qt::Key_Space);  // New Economy
        // Typing a value into the focused list chooses the matching item, and the focus moves on
        // to the next list.
        for (const char* value : {"7", "6", "A", "5", "3", "2", "4"})
            QTest::keyClicks(QApplication::focusWidget(), value);
        QCOMPARE(QString::fromStdString(ProfileText(ConvertProfile(form.Model().Profile()))),
                 QStringLiteral("76A5324"));
        PressKey(Qt::Key_Space);  // Ag
        // Sixteen Tabs from Check1 reach Check17.
        for (int box = 1; box < 17; ++box) PressKey(Qt::Key_Tab);
        QCOMPARE(FocusedName(), QStringLiteral("Check17"));
        PressKey(Qt::Key_Space);  // starport B
        QVERIFY(form.Model().TradeCodes().Has(TradeCode::Ag));
        QVERIFY(form.Model().Starports().Has(StarportType::B));
        for (const char* next : {"Check18", "Check19", "Command1", "Command2"}) {
            PressKey(Qt::Key_Tab);
            QCOMPARE(FocusedName(), QString::fromLatin1(next));
        }
        PressKey(Qt::Key_Space);  // View Economy
        QCOMPARE(form.Model().Step(), InputStep::Viewed);
        // View Economy puts focus in Text2, so Tab goes on from there to Command1, Text1 and then
        // Save Economy.
        for (const char* next : {"Command1", "Text1", "Command3"}) {
            PressKey(Qt::Key_Tab);
            QCOMPARE(FocusedName(), QString::fromLatin1(next));
        }
        PressKey(Qt::Key_Space);  // Save Economy
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray::fromStdString(form.Model().ReportText()) + "\r\n");
        QVERIFY(shown.warnings.isEmpty());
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
        // saveQuestions records any save dialog that opens, and the printer counts its calls.
        // Either one would show that a key had pressed a button.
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
        // The model's view and step are taken before the keys so they can be compared afterwards.
        const GuidedInputView before = form.Model().View();
        const InputStep stepBefore = form.Model().Step();

        // Return, the keypad Enter key and Escape are all sent to the same focused widget.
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
