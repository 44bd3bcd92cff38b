#include "delivery/FileSaveDialog.h"
#include "tests/delivery/FileHelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kolvane {
namespace {

// What the user saw in the window's real save dialog.
struct Seen {
    QStringList filters;
    bool confirmsOverwrite = true;
    bool askedAboutOverwrite = false;
};

// Plays the user at the real dialog: waits for it to open, looks at it and
// answers with `act`. A question box that pops up afterwards (an overwrite
// prompt) is noted and dismissed, so the test cannot hang on it.
Seen AnswerTheDialog(const std::function<void(QFileDialog&)>& act, const std::function<std::optional<QString>()>& show,
                     std::optional<QString>& answer) {
    Seen seen;
    int ticks = 0;
    bool answered = false;
    const auto look = [&] {
        ++ticks;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
                seen.askedAboutOverwrite = true;
                box->reject();
                return;
            }
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && !answered) {
            answered = true;
            seen.filters = dialog->nameFilters();
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            act(*dialog);
        } else if (ticks > 1000) {
            // The answer did not close the dialog: give up rather than hang.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* open = qobject_cast<QDialog*>(window); open != nullptr && open->isVisible()) {
                    open->reject();
                }
            }
        }
    };
    // Two hands: a timer does not fire again while its own handler runs, and
    // an overwrite prompt would open inside the first one's accept().
    QTimer user;
    QTimer secondHand;
    QObject::connect(&user, &QTimer::timeout, look);
    QObject::connect(&secondHand, &QTimer::timeout, look);
    user.start(5);
    secondHand.start(7);
    answer = show();
    return seen;
}

TEST(FileSaveDialogTest, OffersTheTextFileFilterAndTakesAnExistingNameWithoutAQuestion) {
    QTemporaryDir folder;
    const QString existing = folder.filePath("economy.TXT");
    ASSERT_TRUE(testing::WriteAll(existing, "an earlier economy\r\n"));

    FileSaveDialog dialog;
    std::optional<QString> answer;
    const Seen seen = AnswerTheDialog(
        [&](QFileDialog& shown) {
            shown.selectFile(existing);
            static_cast<QDialog&>(shown).accept();  // as the Save button does
        },
        [&] { return dialog.AskSaveFileName(QStringLiteral("Text files (*.TXT)")); }, answer);

    EXPECT_EQ(seen.filters, QStringList{"Text files (*.TXT)"});
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_FALSE(seen.askedAboutOverwrite);
    EXPECT_EQ(answer, existing);
}

TEST(FileSaveDialogTest, CancellingGivesNoName) {
    FileSaveDialog dialog;
    std::optional<QString> answer = QStringLiteral("not yet asked");
    AnswerTheDialog([](QFileDialog& shown) { shown.reject(); },
                    [&] { return dialog.AskSaveFileName(QStringLiteral("Text files (*.TXT)")); }, answer);
    EXPECT_EQ(answer, std::nullopt);
}

}  // namespace
}  // namespace kolvane
