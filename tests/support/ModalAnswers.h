#pragma once

// Answering the modal windows a user action opens (file dialogs, questions)
// as a user does: by typing into them and pressing their buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

namespace kolvane::testing {

// Runs `answer` on each modal window that opens while `action` runs, even
// on one that opens while an earlier answer is still being typed.
inline void AnswerModals(const std::function<void()>& action, const std::function<void(QWidget*)>& answer) {
    QList<QWidget*> answered;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || answered.contains(modal)) return;
        answered.append(modal);
        // Answered from a timer of its own, so that polling goes on while
        // the answer waits in a window that the answer itself opened.
        QTimer::singleShot(0, modal, [&answer, modal] { answer(modal); });
    });
    poll.start();
    action();
    poll.stop();
    QVERIFY2(!answered.isEmpty(), "no modal window opened");
}

// Runs `action` and answers the modal windows it opens in turn, each with
// the next of `answers`; a dialog shown again after a question counts as a
// new turn. Returns how many were answered, so a test sees a question that
// never came or one too many (left open, it would be closed unanswered).
inline std::size_t AnswerModalsInTurn(const std::function<void()>& action,
                                      const std::vector<std::function<void(QWidget*)>>& answers) {
    std::size_t next = 0;
    QWidget* lastAnswered = nullptr;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == lastAnswered) return;
        lastAnswered = modal;
        if (next >= answers.size()) {
            // One turn too many: end it so the test ends, and let it count.
            ++next;
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        const auto& answer = answers[next++];
        QTimer::singleShot(0, modal, [&answer, modal] { answer(modal); });
    });
    poll.start();
    action();
    // A window opened with open() rather than exec() leaves `action` at
    // once: its turns are answered as they come, for a while.
    QElapsedTimer waited;
    waited.start();
    while ((next < answers.size() || QApplication::activeModalWidget() != nullptr) && waited.elapsed() < 10000) {
        QTest::qWait(20);
    }
    poll.stop();
    return next;
}

// Types a name into a save dialog's name box and presses Enter, as a user does.
inline void TypeNameAndEnter(QFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

// The same for whatever modal window opened, which must be a file dialog.
inline std::function<void(QWidget*)> TypeName(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog != nullptr, "expected a file dialog");
        TypeNameAndEnter(*dialog, path);
    };
}

// Clicks a button of a question, which must be a message box.
inline std::function<void(QWidget*)> Press(QMessageBox::StandardButton which) {
    return [which](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "expected a question");
        QAbstractButton* button = box->button(which);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// Cancels a file dialog with Escape.
inline void CancelDialog(QWidget* modal) {
    QTest::keyClick(modal, Qt::Key_Escape);
}

}  // namespace kolvane::testing
