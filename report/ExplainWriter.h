#pragma once

#include "exact/ExactEconomy.h"
#include "report/NumberFormat.h"
#include "report/WorldWriter.h"

namespace kolvane {

// The report's figures with every step the run took to make them, in the
// rules' own words: each die with its range, each addition and its reason,
// the clamp, the demand table's row and column, each formula with its
// numbers put in. The figure lines are the report's own lines, so the
// explanation can be read against a report line by line. Worlds are
// separated by one blank line.
class ExplainWriter final : public WorldWriter {
public:
    explicit ExplainWriter(const NumberSeparators& separators) : separators_(separators) {}
    bool WantsTrace() const override { return true; }
    void Write(std::string& out, const WorldResult& result) override;

private:
    NumberSeparators separators_;
    bool first_ = true;
};

// The line that follows an explanation's heading: the run's seven dice in
// draw order, each with its range ("Dice drawn: Resources 0 (0-11), ...").
std::string DiceDrawnText(const World& world, const DiceResults& results);

// A world's explanation for a seed, as kolvane-cli --seed N --format explain
// gives it: the world's first run again with the same dice, keeping its steps.
// With a standing (StandingOf the same economy), each figure's steps end in
// where its value stands among all of the world's outcomes.
std::string ExplainWorld(const InputWorld& world, std::uint64_t seed, const NumberSeparators& separators,
                         const EconomyStanding* standing = nullptr);

// Where one figure's value stands among all of a world's outcomes, as the
// explanation says it: "P(at most) 45.2%, P(exactly) 8.3%, P(at least)
// 62.8% of all 1,234 outcomes".
std::string StandingText(const FigureStanding& standing, const NumberSeparators& separators);
// The same without its heading and dice: the report's lines with each
// figure's steps, for a page that shows the world and its dice already.
std::string ExplainFigures(const InputWorld& world, std::uint64_t seed, const NumberSeparators& separators);

// One step as a line of text: its wording with the operands put in, numbers
// in the report's general form.
void AppendStep(std::string& out, const TraceStep& step, const NumberSeparators& separators);

}  // namespace kolvane
