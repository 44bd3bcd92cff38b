#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kolvane {

// Where the guided input stands. Step1-Step7 each wait for one profile value.
enum class InputStep { Welcome, Step1, Step2, Step3, Step4, Step5, Step6, Step7, Codes, Viewed };

inline constexpr std::size_t kInputStepCount = 7;

// The prompt shown while each profile value is awaited; the value's field is
// the step's own index.
inline constexpr std::array<std::string_view, kInputStepCount> kStepPrompts = {
    "Input Population Exponent for world.",
    "Input Government Type for world.",
    "Input Law Level for world.",
    "Input Tech Level for world.",
    "Input Population Multiplier for world.",
    "Input number of Planetoid Belts in system.",
    "Input number of Gas Giants in system.",
};

inline constexpr std::string_view kWelcomeText = "Welcome to the Orbilon Kolvane.";
inline constexpr std::string_view kCodesPrompt =
    "Select Trade Codes and Starport Type then select View Economy to display Details for world.";

}  // namespace kolvane
