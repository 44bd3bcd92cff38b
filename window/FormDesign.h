#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kolvane {

// What a control of the window shows of the guided input. Steps, trade codes,
// starports and credit lines are told apart by their index, counting from 0.
enum class Part {
    Picture,
    ReportBox,
    InstructionsBox,
    InstructionsHeading,
    Credit,
    StepHeading,
    StepList,
    TradeCodeHeading,
    StarportHeading,
    TradeCodeBox,
    StarportBox,
    NewEconomy,
    ViewEconomy,
    SaveEconomy,
    PrintEconomy,
    Quit,
};

struct ControlRole {
    Part part;
    std::size_t index = 0;
    friend constexpr bool operator==(const ControlRole&, const ControlRole&) = default;
};

enum class TextAlignment { Left, Centre, Right };

// How the window is laid out, in the twips it was designed in. Which controls
// are enabled, visible or filled at open is the guided input's business; this
// table says what each control is, what it says and where it sits, and is
// the one place where the form's control names meet what they show.
struct ControlDesign {
    std::string_view name;
    ControlRole role;
    std::string_view caption;
    int left;
    int top;
    int width;
    int height;
    TextAlignment alignment = TextAlignment::Left;
    bool twoLines = false;
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

inline constexpr std::string_view kWindowCaption = "Orbilon Kolvane (V1)";
inline constexpr int kClientWidthTwips = 8145;
inline constexpr int kClientHeightTwips = 4545;

// Every control of the window, front to back.
std::span<const ControlDesign> FormControls();

// The keyboard focus order; controls that are disabled or hidden are skipped.
std::span<const ControlRole> FormTabOrder();

// The design of the control that shows `role`.
const ControlDesign& DesignOf(ControlRole role);

}  // namespace kolvane
