#pragma once

#include "generator/Dice.h"
#include "generator/EconomyRecord.h"
#include "generator/TradeCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kolvane {

// A numeric figure of the record, named by its member.
using Figure = double EconomyRecord::*;

// One operand of a step the run took: a number (the value of a record figure
// when `figure` is set), a signed amount ("+ 1", "- 2"), a fixed text, a die
// ("Int(r x 12) + 2"), the range of a die ("2-13"), a set of starport
// classes ("A,C") or a profile digit ("D").
struct StepOperand {
    enum class Kind : std::uint8_t { Number, Signed, Text, Die, Range, Starports, Digit };
    Kind kind = Kind::Number;
    double number = 0;
    Figure figure = nullptr;
    std::string_view text;
    DieShape die{};
    StarportSet starports;
};

// Wrappers that say how a value is to be read, for StepOperand's kinds.
struct Signed {
    int amount;
};
struct RangeOf {
    DieShape die;
};
struct DigitOf {
    int value;
};
// A number that is the value of a record figure.
struct FigureValue {
    Figure figure;
    double value;
};
inline FigureValue Of(Figure figure, double value) {
    return {figure, value};
}

// One step of a rule, in the rule's own words: "{}" in the wording stands
// for the operands in turn. The step belongs to the figure of the report it
// leads to (a step that finds the surplus belongs to the resource trade).
struct TraceStep {
    static constexpr std::size_t kMostOperands = 9;
    Figure section = nullptr;
    std::string_view wording;
    std::array<StepOperand, kMostOperands> operands{};
    std::size_t operandCount = 0;
};

// What a generation run decided on the way to its figures, step by step, as
// the rules took them. Filled only when a caller asks for it.
class RunTrace {
public:
    template <typename... Operands>
    void Add(Figure section, std::string_view wording, const Operands&... operands) {
        static_assert(sizeof...(Operands) <= TraceStep::kMostOperands, "too many operands for one step");
        TraceStep& step = steps_.emplace_back();
        step.section = section;
        step.wording = wording;
        (Put(step, operands), ...);
    }

    const std::vector<TraceStep>& Steps() const { return steps_; }
    void Clear() { steps_.clear(); }

private:
    static StepOperand& Next(TraceStep& step) { return step.operands[step.operandCount++]; }
    template <typename Number>
    static void Put(TraceStep& step, Number value) requires std::is_arithmetic_v<Number> {
        Next(step).number = static_cast<double>(value);
    }
    static void Put(TraceStep& step, FigureValue value) {
        auto& operand = Next(step);
        operand.number = value.value;
        operand.figure = value.figure;
    }
    static void Put(TraceStep& step, Signed value) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Signed;
        operand.number = value.amount;
    }
    static void Put(TraceStep& step, std::string_view text) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Text;
        operand.text = text;
    }
    static void Put(TraceStep& step, const char* text) { Put(step, std::string_view(text)); }
    static void Put(TraceStep& step, DieShape die) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Die;
        operand.die = die;
    }
    static void Put(TraceStep& step, RangeOf range) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Range;
        operand.die = range.die;
    }
    static void Put(TraceStep& step, const StarportSet& starports) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Starports;
        operand.starports = starports;
    }
    static void Put(TraceStep& step, DigitOf digit) {
        auto& operand = Next(step);
        operand.kind = StepOperand::Kind::Digit;
        operand.number = digit.value;
    }

    std::vector<TraceStep> steps_;
};

// Records a step when a trace is wanted; a run nobody explains pays only
// for the test of the pointer.
template <typename... Operands>
inline void Explain(RunTrace* trace, Figure section, std::string_view wording, const Operands&... operands) {
    if (trace) trace->Add(section, wording, operands...);
}

}  // namespace kolvane
