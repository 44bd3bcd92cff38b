#pragma once

#include "sector/SheetOptionsDialog.h"
#include "sector/SheetOutput.h"
#include "tests/sector/SectorTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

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

}  // namespace kolvane::testing
