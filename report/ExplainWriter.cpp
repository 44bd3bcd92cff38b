/*
 * Turns a traced run of a world into text: a heading, the dice drawn, then the report's lines,
 * each followed by the steps that made its figures. ExplainWorld and ExplainFigures replay the
 * world's first run for a seed through BatchRun and pass the result to WriteHeader and
 * WriteFigures. ExplainWriter formats results handed to it directly. AppendStep fills each step's
 * "{}" placeholders with its operands in turn through AppendOperand.
 */
#include "report/ExplainWriter.h"

#include "generator/ProfileDigit.h"
#include "report/FormatReport.h"
#include "report/PercentText.h"

#include <string_view>
#include <vector>

namespace kolvane {
namespace {

void AppendOperand(std::string& out, const StepOperand& operand, const NumberSeparators& separators) {
    using Kind = StepOperand::Kind;
    switch (operand.kind) {
        case Kind::Number:
            AppendGeneral(out, operand.number, separators);
            return;
        case Kind::Signed: {
            // The number is truncated to an integer and its sign is spaced from it: -3 gives "-
            // 3", 2 gives "+ 2" and 0 gives "+ 0".
            const auto amount = static_cast<long long>(operand.number);
            out += amount < 0 ? "- " + std::to_string(-amount) : "+ " + std::to_string(amount);
            return;
        }
        case Kind::Text:
            out += operand.text;
            return;
        case Kind::Die:
            out += DieText(operand.die);
            return;
        case Kind::Range:
            out += DieRangeText(operand.die);
            return;
        case Kind::Starports:
            out += StarportsText(operand.starports);
            return;
        case Kind::Digit:
            out += DigitChar(static_cast<int>(operand.number));
            return;
    }
}

void WriteHeader(std::string& out, const WorldResult& result) {
    out += result.input.Heading();
    out += '\n';
    out += DiceDrawnText(result.world(), result.outcome.dice);
    out += "\n\n";
}

// The report's lines down to its last figure, each figure's steps under it.
void WriteFigures(std::string& out, const WorldResult& result, const NumberSeparators& separators,
                  const EconomyStanding* standing = nullptr) {
    // The report is formatted with "\n" between lines and split again, so each figure's steps can
    // follow the very line that shows it.
    const std::string report = FormatReport(result.outcome.record, separators, "\n");
    const auto lines = SplitAt(report, '\n');
    const auto& steps = result.trace->Steps();
    // Lines run up to the line of kFigureLines' last entry. lines.at throws if the report has
    // fewer lines than that.
    for (std::size_t line = 0; line <= kFigureLines.back().line; ++line) {
        out += lines.at(line);
        out += '\n';
        for (const FigureLine& shown : kFigureLines) {
            if (shown.line != line) continue;
            // A line may show several figures; each gets every step whose section is that figure,
            // in trace order, indented by two spaces.
            for (const TraceStep& step : steps) {
                if (step.section != shown.figure) continue;
                out += "  ";
                AppendStep(out, step, separators);
                out += '\n';
            }
            // With a standing, each figure ends in where its value stands. The resource trade also
            // ends in the chance of a Deficit, noting when this run is one.
            if (standing == nullptr) continue;
            out += "  " + StandingText(standing->Of(shown.figure), separators) + '\n';
            if (shown.figure == &EconomyRecord::ResourceTrade) {
                out += "  P(Deficit) " + FormatPercent(standing->deficitOutcomes, standing->outcomes, separators) +
                       (standing->deficit ? ", a Deficit as here\n" : "\n");
            }
        }
    }
}

// The world's first run for the seed, with its steps, written by `write`.
template <typename Write>
std::string ExplainFirstRun(const InputWorld& world, std::uint64_t seed, Write write) {
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, true);
    std::string text;
    // The callback receives the replayed run and appends its text to text through write.
    batch.RollWorld(world, 1, [&](const WorldResult& result) { write(text, result); });
    return text;
}

}  // namespace

std::string DiceDrawnText(const World& world, const DiceResults& results) {
    std::string out = "Dice drawn:";
    // RunDice gives each draw's die from the world's codes, so the die's range can follow the
    // value rolled; results and dice share the draw order.
    const auto dice = RunDice(world.codes);
    for (std::size_t i = 0; i < kDrawCount; ++i) {
        out += i == 0 ? " " : ", ";
        out += kDrawNames[i];
        out += ' ' + std::to_string(results[i]) + " (" + DieRangeText(dice[i]) + ")";
    }
    return out;
}

std::string ExplainWorld(const InputWorld& world, std::uint64_t seed, const NumberSeparators& separators,
                         const EconomyStanding* standing) {
    return ExplainFirstRun(world, seed, [&](std::string& out, const WorldResult& result) {
        WriteHeader(out, result);
        WriteFigures(out, result, separators, standing);
    });
}

std::string StandingText(const FigureStanding& standing, const NumberSeparators& separators) {
    const std::uint64_t outcomes = standing.Outcomes();
    // Both "at most" and "at least" include the outcomes equal to this value. For example, with
    // below 40, exactly 10 and above 50 out of 100 outcomes, they read 50%, 10% and 60%.
    return "P(at most) " + FormatPercent(standing.below + standing.exactly, outcomes, separators) + ", P(exactly) " +
           FormatPercent(standing.exactly, outcomes, separators) + ", P(at least) " +
           FormatPercent(standing.exactly + standing.above, outcomes, separators) + " of all " +
           FormatCount(outcomes, separators) + (outcomes == 1 ? " outcome" : " outcomes");
}

std::string ExplainFigures(const InputWorld& world, std::uint64_t seed, const NumberSeparators& separators) {
    return ExplainFirstRun(world, seed,
                           [&](std::string& out, const WorldResult& result) { WriteFigures(out, result, separators); });
}

void AppendStep(std::string& out, const TraceStep& step, const NumberSeparators& separators) {
    std::string_view wording = step.wording;
    std::size_t next = 0;
    // Each "{}" takes the next operand, and one found after the operands run out yields nothing.
    // For example, "{} plus {}" with the single operand 3 gives "3 plus ". Text after the last
    // "{}" is appended unchanged.
    for (auto at = wording.find("{}"); at != std::string_view::npos; at = wording.find("{}")) {
        out += wording.substr(0, at);
        if (next < step.operandCount) AppendOperand(out, step.operands[next++], separators);
        wording.remove_prefix(at + 2);
    }
    out += wording;
}

void ExplainWriter::Write(std::string& out, const WorldResult& result) {
    // A blank line goes before every world except the first.
    if (!first_) out += '\n';
    first_ = false;
    WriteHeader(out, result);
    WriteFigures(out, result, separators_);
}

}  // namespace kolvane
