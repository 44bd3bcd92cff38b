#pragma once

#include "generator/TradeCodes.h"
#include "guided_input/InputSteps.h"
#include "window/FormDesign.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kolvane {

inline constexpr std::size_t kCreditCount = 4;

// The window's controls by what they show. Each carries its name in the
// form's design as its object name.
struct FormWidgets {
    QLabel* picture = nullptr;
    QPlainTextEdit* report = nullptr;
    QPlainTextEdit* instructions = nullptr;
    QLabel* instructionsHeading = nullptr;
    std::array<QLabel*, kCreditCount> credits{};
    std::array<QLabel*, kInputStepCount> stepHeadings{};
    std::array<QListWidget*, kInputStepCount> stepLists{};
    QLabel* tradeCodeHeading = nullptr;
    QLabel* starportHeading = nullptr;
    std::array<QCheckBox*, kTradeCodeCount> tradeCodeBoxes{};
    std::array<QCheckBox*, kStarportTypeCount> starportBoxes{};
    QPushButton* newEconomy = nullptr;
    QPushButton* viewEconomy = nullptr;
    QPushButton* saveEconomy = nullptr;
    QPushButton* printEconomy = nullptr;
    QPushButton* quit = nullptr;

    QWidget* At(ControlRole role) const;
};

// Makes every control of the design on `form`, front to back, with its
// caption, place, font and accessible name, in the form's focus order.
FormWidgets BuildForm(QWidget& form);

}  // namespace kolvane
