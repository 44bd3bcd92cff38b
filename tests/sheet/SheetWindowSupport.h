#pragma once

#include "sector/SheetOptionsDialog.h"
#include "sector/SheetOutput.h"
#include "tests/sector/SectorTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace kolvane::testing {

// Answers the sheet's options dialog, which Print and Export open, as a user
// does: a click on each choice that differs from the one shown, the paper
// chosen, then a click on the dialog's button.
inline void AnswerSheetOptions(SectorWindow& window, const SheetOptions& wanted, QPageSize::PageSizeId paper) {
    // An earlier dialog may wait to be deleted: the one shown is the one asking.
    SheetOptionsDialog* dialog = nullptr;
    for (auto* shown : window.findChildren<SheetOptionsDialog*>(QStringLiteral("sheetOptions"))) {
        if (shown->isVisible()) dialog = shown;
    }
    ASSERT_TRUE(dialog != nullptr) << "no options dialog";
    const char* kind = wanted.kind == SheetKind::Handout ? "handout" : "refereeSheet";
    QTest::mouseClick(dialog->findChild<QRadioButton*>(QString::fromLatin1(kind)), Qt::LeftButton);
    const std::pair<const char*, bool> boxes[] = {{"explanations", wanted.explanations},
                                                  {"histograms", wanted.histograms},
                                                  {"productChart", wanted.productChart}};
    for (const auto& [name, checked] : boxes) {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(box != nullptr) << name;
        if (box->isEnabled() && box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton);
    }
    auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
    papers->setCurrentIndex(papers->findData(static_cast<int>(paper)));
    EXPECT_EQ(dialog->Options().kind, wanted.kind);
    EXPECT_EQ(dialog->Options().histograms, wanted.histograms);
    EXPECT_EQ(dialog->Options().productChart, wanted.productChart);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// What printing to a file through the print preview met: how many print
// dialogs were answered, and the text of every question and warning.
struct PrintedToFile {
    int dialogs = 0;
    QStringList questions;
    int previewPages = 0;
};

// Print Sheet with the handout's options, then in the preview Print; each
// print dialog's file name set in turn to the next of `names` and its Print
// button clicked; each question or warning answered Yes or OK, as a user does.
inline PrintedToFile PrintToFiles(SectorWindow& window, const QStringList& names) {
    PrintedToFile met;
    window.Action(QStringLiteral("printSheet")).trigger();
    AnswerSheetOptions(window, SheetOptions{.kind = SheetKind::Handout}, QPageSize::A4);
    QPrintPreviewDialog* preview = nullptr;
    const bool previewed = QTest::qWaitFor(
        [&] {
            preview = window.findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"));
            return preview != nullptr && preview->isVisible();
        },
        60000);
    if (!previewed) return met;
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    if (!QTest::qWaitFor([&] { return pages->pageCount() > 0; }, 30000)) return met;
    met.previewPages = pages->pageCount();
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Each click is made once this slot has returned: the dialog it
        // opens waits in an event loop of its own, where this timer goes on.
        const auto click = [](QAbstractButton* button) {
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            met.questions << box->text();
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            click(yes != nullptr ? yes : box->button(QMessageBox::Ok));
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        // A dialog is answered again only once its last answer was questioned.
        const bool answered = met.dialogs > met.questions.size();
        if (dialog == nullptr || !dialog->isVisible() || answered || met.dialogs >= names.size()) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (name == nullptr) {
            dialog->reject();
            return;
        }
        name->setText(names[met.dialogs++]);
        click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    answer.start();
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text().remove('&') == QStringLiteral("Print")) action->trigger();
    }
    return met;
}

}  // namespace kolvane::testing
