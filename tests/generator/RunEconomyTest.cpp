#include "generator/RunEconomy.h"

#include "generator/RecordFields.h"
#include "tests/generator/InitialRecord.h"
#include "tests/generator/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kolvane {
namespace {

World MakeWorld(const char* profile, const char* codes, const char* starports) {
    return {*ParseProfile(profile), *ParseTradeCodes(codes), *ParseStarports(starports)};
}

constexpr DiceResults kWorkedExampleDice = {10, 10, 4, 8, 7, 1, 7};

TEST(RunEconomy, GivesTheWorkedExampleFiguresAndItsDice) {
    const World world = MakeWorld("766A500", "-", "A");
    ReplayRandomSource source(kWorkedExampleDice, RunDice(world.codes));
    const RunOutcome outcome = RunEconomy(world, source);
    const EconomyRecord& r = outcome.record;
    EXPECT_EQ(outcome.dice, kWorkedExampleDice);
    EXPECT_EQ(r.Resources, 10);
    EXPECT_EQ(r.ResourcesDigit, "A");
    EXPECT_EQ(r.Labor, 6);
    EXPECT_EQ(r.Culture, 4);
    EXPECT_EQ(r.PlanetaryDemand, 10);
    EXPECT_EQ(r.TradeBalanceLabel, " Excess");
    EXPECT_EQ(r.PopulationFactor, 0.5);
    EXPECT_DOUBLE_EQ(r.BaseGrossWorldProduct, 10);
    EXPECT_DOUBLE_EQ(r.TaxationRate, 0.1);
    EXPECT_DOUBLE_EQ(r.CivilianExpenses, 0.22);
}

TEST(RunEconomy, EveryRunStartsFromAFreshRecordAndTrace) {
    // One source and one trace for a world with a starport and codes, then
    // one without either: whatever the first run left behind (starport
    // figures, steps) would show in the second.
    ReplayRandomSource source(kWorkedExampleDice, RunDice(TradeCodeSet{}));
    RunTrace trace;
    const RunOutcome first = RunEconomy(MakeWorld("766A500", "Ag,Ri", "A"), source, &trace);
    EXPECT_EQ(first.record.StarportDevelopment, 1);
    const std::size_t firstSteps = trace.Steps().size();

    const RunOutcome second = RunEconomy(MakeWorld("766A500", "-", "-"), source, &trace);
    EXPECT_EQ(second.record.StarportDevelopment, 0);
    EXPECT_EQ(second.record.FinishedGoodsTradeMultiplier, 0);
    EXPECT_EQ(second.record.FinalGrossWorldProduct, 0);
    EXPECT_EQ(second.record.GovernmentBudget, 0);
    EXPECT_EQ(second.record.Resources, 10);
    // Ag and Ri add three steps to the first run's extensions.
    EXPECT_LT(trace.Steps().size(), firstSteps);
    EXPECT_EQ(trace.Steps().front().wording, "{} die {} = {} (range {})");
}

TEST(RunEconomy, DrawsEachRunFromTheOneSourceInTurn) {
    const World world = MakeWorld("766A500", "-", "A");
    SeededRandomSource batch(42);
    std::vector<DiceResults> dice;
    for (int i = 0; i < 3; ++i) dice.push_back(RunEconomy(world, batch).dice);
    SeededRandomSource again(42);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RunEconomy(world, again).dice, dice[i]);
    EXPECT_NE(dice[0], dice[1]);
}

// Every figure a step states, it states as the record holds it at the end
// of the run; every step belongs to a figure of the report.
void ExpectStepsAgreeWithTheRecord(const World& world, const RunOutcome& outcome, const RunTrace& trace) {
    const std::string name =
        ProfileText(world.profile) + " " + TradeCodesText(world.codes) + " " + StarportsText(world.starports);
    std::size_t figuresStated = 0;
    for (const TraceStep& step : trace.Steps()) {
        ASSERT_NE(step.section, nullptr) << step.wording;
        std::size_t placeholders = 0;
        for (auto at = step.wording.find("{}"); at != std::string_view::npos; at = step.wording.find("{}", at + 2)) {
            ++placeholders;
        }
        EXPECT_EQ(placeholders, step.operandCount) << step.wording;
        for (std::size_t i = 0; i < step.operandCount; ++i) {
            const StepOperand& operand = step.operands[i];
            if (!operand.figure) continue;
            ++figuresStated;
            EXPECT_EQ(operand.number, outcome.record.*operand.figure)
                << name << ": " << FieldOf(operand.figure).name << " in '" << step.wording << "'";
        }
    }
    // Every figure of the chain is stated at least once, but for the ones that
    // only the report line shows (the four extensions' digits).
    EXPECT_GE(figuresStated, 20u) << name;
}

TEST(RunEconomy, TheStepsStateTheRecordsFiguresForATableOfWorlds) {
    const World worlds[] = {
        MakeWorld("766A500", "-", "A"),
        MakeWorld("0000000", "Ba", "-"),
        MakeWorld("ADAF935", "In,Ri", "A,B,C,D"),
        MakeWorld("7667335", "De,Fl,Ic,Na,Va", "C"),
        MakeWorld("3547912", "As,Po", "B,D"),
        MakeWorld("A0A8000", "Ag,As,Ba,De,Fl,Hi,Ic,In,Lo,Na,Ni,Po,Ri,Va,Wa", "D"),
    };
    SeededRandomSource source(2026);
    RunTrace trace;
    for (const World& world : worlds) {
        for (int run = 0; run < 200; ++run) {
            const RunOutcome outcome = RunEconomy(world, source, &trace);
            ExpectStepsAgreeWithTheRecord(world, outcome, trace);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(RunEconomy, WithoutATraceTheRecordIsTheSame) {
    const World world = MakeWorld("ADAF935", "In,Ri", "B");
    SeededRandomSource traced(5);
    SeededRandomSource plain(5);
    RunTrace trace;
    for (int run = 0; run < 50; ++run) {
        const RunOutcome withTrace = RunEconomy(world, traced, &trace);
        const RunOutcome without = RunEconomy(world, plain);
        EXPECT_EQ(withTrace.record, without.record);
        EXPECT_EQ(withTrace.dice, without.dice);
    }
}

}  // namespace
}  // namespace kolvane
