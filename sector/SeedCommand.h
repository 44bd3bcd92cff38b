#pragma once

#include <QUndoCommand>

#include <cstdint>
#include <functional>

namespace kolvane {

// Another seed for the table, typed or new dice: every economy is rolled
// again, and undoing it brings the earlier seed's economies back.
class SeedCommand final : public QUndoCommand {
public:
    // apply: sets a seed and rolls the table again.
    SeedCommand(std::function<void(std::uint64_t)> apply, std::uint64_t before, std::uint64_t after, bool newDice);
    void undo() override { apply_(before_); }
    void redo() override { apply_(after_); }

private:
    std::function<void(std::uint64_t)> apply_;
    std::uint64_t before_;
    std::uint64_t after_;
};

}  // namespace kolvane
