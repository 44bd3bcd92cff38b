#pragma once

#include "generator/TradeCodes.h"
#include "guided_input/InputSteps.h"

#include <array>
#include <string>
#include <vector>

namespace kolvane {

// One of the lists the profile values are chosen from.
struct ListView {
    bool enabled = false;
    std::vector<std::string> items;
    friend bool operator==(const ListView&, const ListView&) = default;
};

// One profile value's step: the heading above its list, and the list.
struct InputStepView {
    bool headingEnabled = false;
    ListView list;
    friend bool operator==(const InputStepView&, const InputStepView&) = default;
};

struct CheckBoxView {
    bool enabled = false;
    bool ticked = false;
    friend bool operator==(const CheckBoxView&, const CheckBoxView&) = default;
};

// The trade-code and starport boxes with their two headings.
struct CodesView {
    bool tradeCodeHeadingEnabled = false;
    bool starportHeadingEnabled = false;
    std::array<CheckBoxView, kTradeCodeCount> tradeCodes{};
    std::array<CheckBoxView, kStarportTypeCount> starports{};
    friend bool operator==(const CodesView&, const CodesView&) = default;
};

// Which of the five buttons can be pressed.
struct ButtonsView {
    bool newEconomy = false;
    bool viewEconomy = false;
    bool saveEconomy = false;
    bool printEconomy = false;
    bool quit = false;
    friend bool operator==(const ButtonsView&, const ButtonsView&) = default;
};

// Everything the window shows, by what it means. Which control of the form
// shows which part is the window's business.
struct GuidedInputView {
    std::string instructions;
    bool pictureVisible = true;
    bool reportVisible = false;
    // Counts the texts the model has put into the report box (a run, a
    // replacing edit); the user's typing there does not count. The window
    // rewrites the box only when this changes, so typing keeps its cursor.
    unsigned reportRevision = 0;

    std::array<InputStepView, kInputStepCount> steps{};
    CodesView codes;
    ButtonsView buttons;
    // The "Instructions" heading and the credit lines never change.
    bool instructionsHeadingEnabled = true;
    bool creditsEnabled = true;

    friend bool operator==(const GuidedInputView&, const GuidedInputView&) = default;
};

}  // namespace kolvane
