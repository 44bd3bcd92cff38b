#pragma once

#include <span>
#include <string_view>

namespace kolvane {

// How the window is laid out, in the twips it was designed in. Which controls
// are enabled, visible or filled at open is the guided input's business; this
// table only says what each control is, what it says and where it sits.
enum class ControlKind { Picture, ReportBox, Heading, Label, List, CheckBox, InstructionsBox, Button };
enum class TextAlignment { Left, Centre, Right };

struct ControlDesign {
    std::string_view name;
    ControlKind kind;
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
std::span<const std::string_view> FormTabOrder();

}  // namespace kolvane
