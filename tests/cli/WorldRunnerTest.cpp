#include "WorkedExample.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

using testing::kWorkedExampleDice;
using testing::WorkedExampleWorld;

TEST(WorldRunner, GivesTheWorkedExampleFigures) {
    testing::ReplayedRun run(WorkedExampleWorld(), kWorkedExampleDice);
    const EconomyRecord& r = run.result.record;
    EXPECT_EQ(r.Resources, 10);
    EXPECT_EQ(r.Labor, 6);
    EXPECT_EQ(r.Infrastructure, 10);
    EXPECT_EQ(r.Culture, 4);
    EXPECT_EQ(r.PlanetaryDemand, 10);
    EXPECT_EQ(r.PopulationFactor, 0.5);
    EXPECT_DOUBLE_EQ(r.BaseGrossWorldProduct, 10);
    EXPECT_DOUBLE_EQ(r.TaxationRate, 0.1);
    EXPECT_DOUBLE_EQ(r.CivilianExpenses, 0.22);
    EXPECT_EQ(run.result.trace.dice, kWorkedExampleDice);
}

TEST(WorldRunner, StartsEveryRunFromAResetRecordProfileAndTrace) {
    // One runner, one replayed set of dice: a world with starport A and codes,
    // then one without either. Anything the first run left behind (starport
    // figures, trace additions) would show in the second.
    const WorldDescription withPort =
        MakeWorldDescription(ParseProfile("766A500"), ParseTradeCodes("Ag,Ri"), ParseStarports("A"));
    const WorldDescription bare = MakeWorldDescription(ParseProfile("766A500"), TradeCodeSet{}, StarportSet{});
    ReplayRandomSource source(kWorkedExampleDice, RunDice(TradeCodeSet{}));
    WorldRunner runner(source);

    const EconomyRecord first = runner.Run(withPort).record;
    EXPECT_EQ(first.StarportDevelopment, 1);
    const WorldResult second = runner.Run(bare);
    EXPECT_EQ(second.record.StarportDevelopment, 0);
    EXPECT_EQ(second.record.FinishedGoodsTradeMultiplier, 0);
    EXPECT_EQ(second.record.FinalGrossWorldProduct, 0);
    EXPECT_EQ(second.record.Resources, 10);
    EXPECT_FALSE(second.trace.details.decidingStarport.has_value());
    // Tech level 10 adds belts and gas giants (both 0) and nothing else.
    EXPECT_EQ(second.trace.resources.additions.size(), 2u);
    EXPECT_TRUE(second.trace.infrastructure.additions.empty());
}

TEST(WorldRunner, DrawsEachRunFromTheOneSourceInTurn) {
    // A seeded batch is one stream: run n of a batch sees the dice of run n.
    const WorldDescription world = WorkedExampleWorld();
    SeededRandomSource batchSource(42);
    WorldRunner batch(batchSource);
    std::vector<DiceResults> batchDice;
    for (int i = 0; i < 3; ++i) batchDice.push_back(batch.Run(world).trace.dice);

    SeededRandomSource again(42);
    WorldRunner repeat(again);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(repeat.Run(world).trace.dice, batchDice[i]);
    EXPECT_NE(batchDice[0], batchDice[1]);
}

}  // namespace
}  // namespace kolvane
