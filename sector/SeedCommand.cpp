/*
 * Names each undo step after the seed it sets, marking a New Dice step; undo and redo replay the
 * two stored seeds.
 */
#include "sector/SeedCommand.h"

#include <utility>

namespace kolvane {

SeedCommand::SeedCommand(std::function<void(std::uint64_t)> apply, std::uint64_t before, std::uint64_t after,
                         bool newDice)
    : apply_(std::move(apply)), before_(before), after_(after) {
    setText(newDice ? QStringLiteral("New Dice (seed %1)").arg(after) : QStringLiteral("Seed %1").arg(after));
}

}  // namespace kolvane
