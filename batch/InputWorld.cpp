/*
 * Builds the text forms that describe an InputWorld. Every form falls back to the profile text
 * when the world has no name.
 */
#include "batch/InputWorld.h"

namespace kolvane {

std::string InputWorld::Title() const {
    const std::string profile = ProfileText(world.profile);
    return name.empty() ? profile : name + " (" + profile + ")";
}

std::string InputWorld::Heading() const {
    // An empty list is shown as the word "none".
    const auto listOrNone = [](const std::string& text) { return text.empty() ? std::string("none") : text; };
    return "World " + Title() + ", trade codes: " + listOrNone(TradeCodesText(world.codes)) +
           ", starports: " + listOrNone(StarportsText(world.starports));
}

std::string InputWorld::Identity() const {
    return name.empty() ? ProfileText(world.profile) + " " + TradeCodesText(world.codes) : name;
}

}  // namespace kolvane
