/*
 * Tests the explanation that ExplainWriter gives for one run of the economy. ReplayedRun replays
 * fixed dice on a world, and Explain writes the result with English separators. Most tests check
 * that the expected lines appear whole and in order. They cover the worked example, clamping at
 * both ends, the barren tables, a deficit, the choice of starport, and the blank line between
 * worlds. The last test draws seeded runs and checks that each indented line equals AppendStep's
 * text for the matching trace step and names every referenced figure as the record holds it.
 */
#include "report/ExplainWriter.h"
#include "tests/report/WorkedExample.h"

#include "generator/RecordFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

using testing::kWorkedExampleDice;
using testing::ReplayedRun;
using testing::WorkedExampleWorld;

std::string Explain(const World& world, const DiceResults& dice) {
    ReplayedRun run(world, dice);
    ExplainWriter writer(NumberSeparators::English());
    std::string out;
    writer.Write(out, run.result);
    return out;
}

World WorldOf(const char* profile, const char* codes, const char* starports) {
    return testing::MakeWorld(profile, codes, starports);
}

// Every expected line appears as a whole line, in the given order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
    // from moves past each match, so every later line must appear after the one before it.
    // Searching for the line plus "\n" makes the match end a line, and the check on the character
    // before it makes the match start one.
    std::size_t from = 0;
    for (const auto& line : lines) {
        const auto at = text.find(line + "\n", from);
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after a failure.
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n--- in ---\n" << text;
        ASSERT_TRUE(at == 0 || text[at - 1] == '\n') << "not a whole line: " << line;
        from = at + line.size();
    }
}

// The seven dice are listed in the order of the "Dice drawn" line: Resources, Infrastructure,
// Culture, demand, trade factor, starport development, interstellar demand.
TEST(ExplainWriter, FollowsTheWorkedExampleStepByStep) {
    // Profile 766A500, starport A, dice 10, 10, 4, 8, 7, 1, 7: the figures of
    // the worked example and the steps that give them.
    ExpectLinesInOrder(
        Explain(WorkedExampleWorld(), kWorkedExampleDice),
        {
            "World 766A500, trade codes: none, starports: A",
            "Dice drawn: Resources 10 (0-11), Infrastructure 10 (0-11), Culture 4 (2-13), demand 8 (2-13), "
            "trade factor 7 (2-13), starport development 1 (1-10), interstellar demand 7 (2-13)",
            "ECONOMIC EXTENSIONS",
            "Resources: A",
            "  Resources die Int(r x 12) = 10 (range 0-11)",
            "  + 0 planetoid belts (tech level 10 is 8 or more)",
            "  + 0 gas giants (tech level 10 is 8 or more)",
            "  total 10, within 0-16: 10",
            "Labor: 6",
            "  population 7 - 1 = 6",
            "Infrastructure: A",
            "  Infrastructure die Int(r x 12) = 10 (range 0-11)",
            "  total 10, within 0-16: 10",
            "Culture: 4",
            "  Culture die Int(r x 12) + 2 = 4 (range 2-13)",
            "  total 4, within 0-16: 4",
            "ECONOMIC DETAILS",
            "Planetary Demand: 10 RA",
            "  demand base: population 7 is above 3, so the larger of Resources 10 and Infrastructure 10: 10",
            "  demand die Int(r x 12) + 2 = 8 (range 2-13)",
            "  demand roll: 8 + 1 (population 7) - 1 (Culture 4) = 8",
            "  demand table row 10, column 8: 10",
            "Resource Trade: 10 Excess",
            "  surplus 0, shortfall 0 (Resources 10 against demand 10, neither below 0)",
            "  trade-factor die Int(r x 12) + 2 = 7 (range 2-13): excess factor 0.5, deficit factor 0.4",
            "  demand 10 is not above Resources 10, so Excess: 10 + surplus 0 x 0.5 = 10",
            "Base Gross World Product: 10.0 RU",
            "  population factor: multiplier 5 x 10^(Labor 6 - 7) = 0.5",
            "  (tech level 10 x 0.1 x resource trade 10 x population factor 0.5 x Infrastructure 10) / (Culture 4 + 1) "
            "= 10",
            "Finished Goods Trade Multiplier: 1.0",
            "  starport development die Int(r x 10) + 1 = 1 (range 1-10)",
            "  class A at roll 1: development 1",
            "  class A curve: 2 - 2 / sqrt(development 1 + 3) = 1",
            "Interstellar Demand Multiplier: 1",
            "  interstellar demand die Int(r x 12) + 2 = 7 (range 2-13): multiplier 1",
            "Final Gross World Product: 10.0 RU",
            "  base product 10 x finished goods 1 x interstellar demand 1 = 10",
            "Taxation Rate: 0.1%",
            "  tax base 0 (government 6) + (law level 6 + Culture 4) / 100 = 0.1",
            "Government Budget: 1.0 RU",
            "  taxation rate 0.1 x final product 10 = 1",
            "Civilian Expenses: 0.22 RU",
            "  (Culture 4 + Infrastructure 10 + law level 6) / 100 x 1.1 x spending factor 1 (government 6) x budget 1 "
            "= 0.22",
        });
}

// The dice follow the same order as in the worked example.
TEST(ExplainWriter, ShowsAdditionsAndTheClampAtTheTop) {
    // Tech level 8 adds belts and gas giants: Resources roll 11, three belts,
    // five gas giants, In and Ri: 11 + 3 + 5 + 2 + 1 = 22, lowered to 16.
    ExpectLinesInOrder(Explain(WorldOf("7668335", "In,Ri", "-"), {11, 0, 2, 2, 2, 1, 2}),
                       {
                           "  Resources die Int(r x 12) = 11 (range 0-11)",
                           "  + 3 planetoid belts (tech level 8 is 8 or more)",
                           "  + 5 gas giants (tech level 8 is 8 or more)",
                           "  + 2 trade code In",
                           "  + 1 trade code Ri",
                           "  total 22, lowered to 16: 16",
                       });
}

// Both the trade-code subtractions and the raise of -5 to 0 are expected as separate lines.
TEST(ExplainWriter, ShowsSubtractionsAndTheClampAtTheBottom) {
    // Tech level 7 ignores belts and gas giants; roll 0 with De, Fl, Ic, Na
    // and Va gives -5, raised to 0.
    ExpectLinesInOrder(Explain(WorldOf("7667335", "De,Fl,Ic,Na,Va", "-"), {0, 0, 2, 2, 2, 1, 2}),
                       {
                           "  tech level 7 is below 8: planetoid belts and gas giants add nothing",
                           "  - 1 trade code De",
                           "  - 1 trade code Fl",
                           "  - 1 trade code Ic",
                           "  - 1 trade code Na",
                           "  - 1 trade code Va",
                           "  total -5, raised to 0: 0",
                       });
}

// Both the population 0 and the Ba trade code change the readings below.
TEST(ExplainWriter, ShowsTheBarrenTablesAndAnEmptyWorld) {
    // Population 0: Labor 0 - 1 raised to 0; Ba reads the d6 5 as
    // Infrastructure 1 and Culture 1, then population 0 leaves no culture.
    ExpectLinesInOrder(Explain(WorldOf("0000000", "Ba", "-"), {3, 5, 5, 2, 2, 1, 2}),
                       {
                           "  Resources die Int(r x 6) = 3 (range 0-5)",
                           "  population 0 - 1 = -1",
                           "  total -1, raised to 0: 0",
                           "  Infrastructure die Int(r x 6) + 1 = 5 (range 1-6)",
                           "  a barren world (Ba) reads 5 as 1",
                           "  Culture die Int(r x 6) + 1 = 5 (range 1-6)",
                           "  a barren world (Ba) reads 5 as 1",
                           "  population 0 has no culture: Culture 0",
                           "  demand base: population 0 is 3 or less, so the population: 0",
                           // Population 0 and Culture 0 both give -3: 2 - 3 - 3 = -4, the column of rolls 0 or less.
                           "  demand roll: 2 - 3 (population 0) - 3 (Culture 0) = -4",
                           "  demand table row 0, column 0 or less: 0",
                       });
}

TEST(ExplainWriter, ShowsADeficit) {
    // Resources 4 and Infrastructure 3 give demand base 4; demand die 11 + 1
    // (population 7) + 2 (Culture 9) = 14 reads 7; trade-factor roll 7 gives
    // the deficit factor 0.4: 4 + 3 x 0.4 = 5.2.
    ExpectLinesInOrder(Explain(WorldOf("766A500", "-", "A"), {4, 3, 9, 11, 7, 1, 7}),
                       {
                           "  demand roll: 11 + 1 (population 7) + 2 (Culture 9) = 14",
                           "  demand table row 4, column 14: 7",
                           "Resource Trade: 5.2 Deficit",
                           "  surplus 0, shortfall 3 (Resources 4 against demand 7, neither below 0)",
                           "  demand 7 is above Resources 4, so Deficit: 4 + shortfall 3 x 0.4 = 5.2",
                       });
}

TEST(ExplainWriter, NamesTheStarportThatDecides) {
    // Two starports are ticked; the explanation must say which one sets the development, here C at
    // roll 2.
    const std::string text = Explain(WorldOf("766A500", "-", "A,C"), {10, 10, 4, 8, 7, 2, 7});
    ExpectLinesInOrder(text, {
                                 "  starport development die Int(r x 10) + 1 = 2 (range 1-10)",
                                 "  starports A,C ticked: the last in A-D order, C, decides",
                                 "  class C at roll 2: development 1.015",
                             });
    // Class C's curve at 1.015 gives a multiplier just above 1.
    EXPECT_NE(text.find("\n  class C curve: 1.4 - 1.4 / sqrt(development 1.015 + 11.25) = 1.000"), std::string::npos);
    // With no starport ticked the finished-goods multiplier is 0, so the final product is 0
    // whatever the other figures are.
    ExpectLinesInOrder(Explain(WorldOf("766A500", "-", "-"), {10, 10, 4, 8, 7, 2, 7}),
                       {
                           "World 766A500, trade codes: none, starports: none",
                           "Finished Goods Trade Multiplier: 0.0",
                           "  starport development die Int(r x 10) + 1 = 2 (range 1-10)",
                           "  no starport ticked: development and multiplier stay 0",
                           "Final Gross World Product: 0.0 RU",
                       });
}

TEST(ExplainWriter, SeparatesWorldsByOneBlankLine) {
    ReplayedRun run(WorkedExampleWorld(), kWorkedExampleDice);
    ExplainWriter writer(NumberSeparators::English());
    std::string first;
    // Write appends to out, and the first world written into an empty string gets no blank line
    // before it.
    writer.Write(first, run.result);
    std::string both = first;
    writer.Write(both, run.result);
    // A second world is preceded by exactly one "\n"; since the first text already ends a line,
    // this leaves one blank line.
    EXPECT_EQ(both, first + "\n" + first);
}

// The explanation's own lines, without the header and the report's lines.
std::vector<std::string> StepLines(const std::string& text) {
    // Keeps only the lines indented by two spaces, without the indent. A last piece of text with
    // no newline after it is ignored.
    std::vector<std::string> steps;
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        if (line.starts_with("  ")) steps.push_back(line.substr(2));
    }
    return steps;
}

TEST(ExplainWriter, StatesEveryFigureAsTheRunsRecordHoldsIt) {
    // Each step is printed once, under its figure's line, and every figure
    // it names reads as the record of the same run has it.
    const World worlds[] = {
        testing::MakeWorld("766A500", "-", "A"),       testing::MakeWorld("0000000", "Ba", "-"),
        testing::MakeWorld("ADAF935", "In,Ri", "A,C"), testing::MakeWorld("7667335", "De,Fl,Ic,Na,Va", "D"),
        testing::MakeWorld("3547912", "As,Po", "B"),
    };
    // The fixed seed makes the 500 runs repeat. One source is shared by all worlds, so each run
    // draws new dice.
    SeededRandomSource source(11);
    // Decimal commas and thousands dots check that steps and figures use the same separators.
    const NumberSeparators separators{',', '.'};
    for (const World& world : worlds) {
        for (int run = 0; run < 100; ++run) {
            RunTrace trace;
            const RunOutcome outcome = RunEconomy(world, source, &trace);
            ExplainWriter writer(separators);
            std::string text;
            // The world is given without a name, and the trace is passed so the writer can print
            // its steps.
            const InputWorld input{world, {}, {}};
            writer.Write(text, {input, outcome, &trace});

            const auto lines = StepLines(text);
            // There is exactly one indented line for each trace step, in trace order.
            ASSERT_EQ(lines.size(), trace.Steps().size()) << text;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const TraceStep& step = trace.Steps()[i];
                std::string expected;
                AppendStep(expected, step, separators);
                ASSERT_EQ(lines[i], expected);
                for (std::size_t k = 0; k < step.operandCount; ++k) {
                    const StepOperand& operand = step.operands[k];
                    // Operands with no figure pointer are skipped; only those that name a record
                    // figure are looked up.
                    if (!operand.figure) continue;
                    std::string figure;
                    // The figure is formatted from the record in general form, and that text must
                    // appear in the step line.
                    AppendGeneral(figure, outcome.record.*operand.figure, separators);
                    EXPECT_NE(lines[i].find(figure), std::string::npos)
                        << FieldOf(operand.figure).name << " " << figure << " in: " << lines[i];
                }
            }
        }
    }
}

}  // namespace
}  // namespace kolvane
