#pragma once

#include "delivery/PrintEconomy.h"
#include "delivery/SaveEconomy.h"
#include "window/Form1.h"
#include "window/WarningPresenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

namespace kolvane::testing {

// Answers the save dialog as a user would: with a name, or by cancelling.
class AnsweringSaveDialog final : public SaveFileDialog {
public:
    explicit AnsweringSaveDialog(std::optional<QString> answer, QStringList* filtersAsked = nullptr)
        : answer_(std::move(answer)), filtersAsked_(filtersAsked) {}
    std::optional<QString> AskSaveFileName(const QString& filter) override {
        if (filtersAsked_ != nullptr) filtersAsked_->append(filter);
        return answer_;
    }

private:
    std::optional<QString> answer_;
    QStringList* filtersAsked_;
};

// Keeps the warnings instead of opening message boxes nobody would close.
class RecordedWarnings final : public WarningPresenter {
public:
    explicit RecordedWarnings(QStringList& messages) : messages_(messages) {}
    void ShowWarning(QWidget*, const QString&, const QString& message) override { messages_.append(message); }

private:
    QStringList& messages_;
};

template <typename Widget>
Widget* Control(const Form1& form, const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
}

inline QListWidget* List(const Form1& form, int number) {
    return Control<QListWidget>(form, qPrintable(QStringLiteral("List%1").arg(number)));
}
inline QCheckBox* Check(const Form1& form, int number) {
    return Control<QCheckBox>(form, qPrintable(QStringLiteral("Check%1").arg(number)));
}
inline QPushButton* Command(const Form1& form, int number) {
    return Control<QPushButton>(form, qPrintable(QStringLiteral("Command%1").arg(number)));
}
inline QLabel* Label(const Form1& form, int number) {
    return Control<QLabel>(form, qPrintable(QStringLiteral("Label%1").arg(number)));
}
inline QPlainTextEdit* TextBox(const Form1& form, int number) {
    return Control<QPlainTextEdit>(form, qPrintable(QStringLiteral("Text%1").arg(number)));
}

inline QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int row = 0; row < list.count(); ++row) items.append(list.item(row)->text());
    return items;
}

// Clicks the item showing `text` as a user would: scrolled into view first.
inline void ClickItem(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (found.size() != 1) qFatal("list %s does not offer %s", qPrintable(list.objectName()), qPrintable(text));
    list.scrollToItem(found.front());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
}

inline void Click(QWidget& widget) {
    QTest::mouseClick(&widget, Qt::LeftButton);
}

// A window shown on the (offscreen) screen, with a given answer to the
// save dialog and warnings recorded.
struct ShownForm {
    Form1 form;
    QStringList warnings;

    ShownForm() {
        form.SetWarnings(std::make_unique<RecordedWarnings>(warnings));
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) qFatal("window was not shown");
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form)) qFatal("window did not become active");
    }
};

// "New Economy", then the seven values by clicking them in their lists.
inline void EnterProfile(Form1& form, const QStringList& values) {
    Click(*Command(form, 1));
    for (int step = 1; step <= values.size(); ++step) ClickItem(*List(form, step), values[step - 1]);
}

}  // namespace kolvane::testing
