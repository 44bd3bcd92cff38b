/*
 * Builds an input world's display title and its seeding identity, each falling back to the profile
 * text when the world has no name.
 */
#include "cli/InputWorld.h"

namespace kolvane {

std::string InputWorld::Title() const {
    const std::string profile = ProfileText(world.profile);
    return name.empty() ? profile : name + " (" + profile + ")";
}

std::string InputWorld::Identity() const {
    return name.empty() ? ProfileText(world.profile) + " " + TradeCodesText(world.codes) : name;
}

}  // namespace kolvane
