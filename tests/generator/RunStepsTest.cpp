/*
 * Checks kRunSteps, the table of steps in which each step declares the record fields it reads and
 * writes, the dice it draws and its stage. The first test walks the table in order and checks that
 * these declarations fit together. Nothing may be read before an earlier step wrote it, nothing
 * may be written twice, and stages must not go backwards, with 3, 1 and 3 draws. The second test
 * runs one step at a time on random worlds and compares records field by field. It confirms that
 * the step draws exactly its count, changes only what it writes and depends only on what it reads.
 * RecordBefore replays the earlier steps so that each step starts from a record a real run could
 * reach.
 */
#include "generator/RunSteps.h"

#include "generator/RandomSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace kolvane {
namespace {

// Dice from a seeded stream, counting how many a step draws.
class CountingSource final : public RandomSource {
public:
    explicit CountingSource(std::uint64_t seed) : engine_(seed) {}
    void Reseed() override {}
    double Next() override {
        ++draws;
        return engine_.NextUnit();
    }
    std::size_t draws = 0;

private:
    Xoshiro256 engine_;
};

World RandomWorld(std::mt19937_64& random) {
    World world;
    for (std::size_t field = 0; field < kProfileFieldCount; ++field) {
        // Each profile field takes any value from 0 up to its highest, so the steps meet extreme
        // profiles as well as ordinary ones.
        FieldValue(world.profile, field) = std::uniform_int_distribution<int>(0, kProfileFields[field].highest)(random);
    }
    // About a quarter of the trade codes and a third of the starport classes are set, so worlds
    // with several codes at once are common.
    for (std::size_t code = 0; code < kTradeCodeCount; ++code) world.codes.SetIndex(code, random() % 4 == 0);
    for (std::size_t port = 0; port < kStarportTypeCount; ++port) world.starports.SetIndex(port, random() % 3 == 0);
    return world;
}

// The record as it stands before step `before`, the steps up to it taken on
// dice from the seed.
EconomyRecord RecordBefore(const World& world, std::size_t before, std::uint64_t seed) {
    CountingSource source(seed);
    DiceCup dice(source);
    EconomyRecord record;
    for (std::size_t k = 0; k < before; ++k) kRunSteps[k].take(world, dice, record, nullptr);
    return record;
}

bool SameField(const EconomyRecord& a, const EconomyRecord& b, std::size_t index) {
    const RecordField& field = kRecordFields[index];
    if (field.IsNumber()) {
        const double x = a.*field.number;
        const double y = b.*field.number;
        // The bytes are compared rather than the values. Then a NaN equals the identical NaN, and
        // 0.0 differs from -0.0. With ==, a step that left a NaN untouched would look as if it had
        // changed the field.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (field.digit) return a.*field.digit == (b.*field.digit).View();
    return a.*field.text == b.*field.text;
}

void CopyField(EconomyRecord& to, const EconomyRecord& from, std::size_t index) {
    const RecordField& field = kRecordFields[index];
    if (field.IsNumber()) {
        to.*field.number = from.*field.number;
    } else if (field.digit) {
        to.*field.digit = from.*field.digit;
    } else {
        to.*field.text = from.*field.text;
    }
}

TEST(RunSteps, DrawTheRunsDiceInStagesAndEachFieldIsWrittenOnceAfterWhatItNeeds) {
    FieldSet written;
    std::array<std::size_t, 3> stageDraws{};
    std::size_t lastStage = 0;
    for (const RunStep& step : kRunSteps) {
        // The record starts default-constructed, so a read of a field that no earlier step wrote
        // would see that default instead of a computed figure.
        EXPECT_EQ((step.reads - written), FieldSet()) << step.name << " reads a field no earlier step wrote";
        EXPECT_EQ((step.writes & written), FieldSet()) << step.name << " writes a field again";
        EXPECT_EQ((step.reads & step.writes), FieldSet()) << step.name;
        written |= step.writes;
        const auto stage = static_cast<std::size_t>(step.stage);
        EXPECT_GE(stage, lastStage) << step.name;
        lastStage = stage;
        stageDraws[stage] += step.draws;
    }
    // The extensions draw the first three dice, the demand the fourth, the
    // details the last three.
    EXPECT_EQ(stageDraws, (std::array<std::size_t, 3>{3, 1, 3}));
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        EXPECT_TRUE(written.Has(i)) << kRecordFields[i].name << " is written by no step";
    }
}

TEST(RunSteps, EachStepDrawsWritesAndReadsNoMoreThanItSays) {
    std::mt19937_64 random(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        const World world = RandomWorld(random);
        // The trials cycle through the steps, so each step is tried on many different random
        // worlds and seeds.
        const std::size_t k = trial % kRunSteps.size();
        const RunStep& step = kRunSteps[k];
        SCOPED_TRACE(std::string(step.name) + ", world " + ProfileText(world.profile) + " " +
                     TradeCodesText(world.codes) + " " + StarportsText(world.starports));
        const EconomyRecord before = RecordBefore(world, k, random());
        const std::uint64_t stepSeed = random();

        // The step works on a copy, so `before` stays as the state that every field the step does
        // not write must still match.
        EconomyRecord after = before;
        CountingSource source(stepSeed);
        DiceCup dice(source);
        step.take(world, dice, after, nullptr);
        EXPECT_EQ(source.draws, step.draws);
        for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
            if (!step.writes.Has(i)) {
                EXPECT_TRUE(SameField(before, after, i)) << kRecordFields[i].name << " changed without a word";
            }
        }

        // Every field the step does not read taken from another run of the
        // world: the step, on the same dice, must write the same.
        const EconomyRecord other = RecordBefore(world, k, random());
        EconomyRecord mixed = other;
        // Only the declared reads come from `before`; every other field comes from a different
        // run. If the written fields still match, the step's output rests on nothing it did not
        // declare.
        for (const std::size_t i : step.reads.Indices()) CopyField(mixed, before, i);
        // A fresh source with the step's seed repeats the same dice, so any difference can only
        // come from the record.
        CountingSource sameDice(stepSeed);
        DiceCup mixedDice(sameDice);
        step.take(world, mixedDice, mixed, nullptr);
        for (const std::size_t i : step.writes.Indices()) {
            EXPECT_TRUE(SameField(after, mixed, i)) << kRecordFields[i].name << " depends on a field not read";
        }
    }
}

}  // namespace
}  // namespace kolvane
