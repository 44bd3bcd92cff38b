#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kolvane {

// Where the guided input stands. Step1-Step7 each wait for one profile value.
enum class InputStep { Welcome, Step1, Step2, Step3, Step4, Step5, Step6, Step7, Codes, Viewed };

inline constexpr std::size_t kInputStepCount = 7;

// One profile value's step: the list that offers it, the heading above that
// list (both by control number), and the prompt shown while it is awaited.
// The profile field is the step's own index.
struct InputStepInfo {
    int list;
    int heading;
    std::string_view prompt;
};

inline constexpr std::array<InputStepInfo, kInputStepCount> kInputSteps = {{
    {1, 1, "Input Population Exponent for world."},
    {2, 2, "Input Government Type for world."},
    {3, 3, "Input Law Level for world."},
    {4, 4, "Input Tech Level for world."},
    {5, 8, "Input Population Multiplier for world."},
    {6, 9, "Input number of Planetoid Belts in system."},
    {7, 10, "Input number of Gas Giants in system."},
}};

inline constexpr std::string_view kWelcomeText = "Welcome to the Orbilon Kolvane.";
inline constexpr std::string_view kCodesPrompt =
    "Select Trade Codes and Starport Type then select View Economy to display Details for world.";

// Headings of the codes phase.
inline constexpr int kTradeCodeHeading = 5;
inline constexpr int kStarportHeading = 6;

}  // namespace kolvane
