#include "tests/guided_input/CountingSource.h"

#include "generator/Dice.h"
#include "generator/World.h"
#include "report/FormatReport.h"
#include "tests/generator/InitialRecord.h"
#include "window/GuidedInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kolvane {
namespace {

using testing::MakeCountingSource;
using testing::SourceUse;

const std::vector<std::string> kWorkedExample = {"7", "6", "6", "A", "5", "0", "0"};
constexpr const char* kCodesPrompt =
    "Select Trade Codes and Starport Type then select View Economy to display Details for world.";

class GuidedInputTest : public ::testing::Test {
protected:
    GuidedInputTest() : input(MakeCountingSource(use)) { input.Start(); }

    void EnterProfile(const std::vector<std::string>& values, std::size_t count = 7) {
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(input.ChooseValue(static_cast<int>(i) + 1, values[i])) << "step " << i + 1;
        }
    }

    SourceUse use;
    GuidedInput input;
};

TEST_F(GuidedInputTest, StartShowsTheWelcomeBehindThePictureAndOnlyNewAndQuitEnabled) {
    const auto& view = input.View();
    EXPECT_EQ(view.instructions, "Welcome to the Orbilon Kolvane.");
    EXPECT_TRUE(view.pictureVisible);
    EXPECT_FALSE(view.reportVisible);
    EXPECT_EQ(input.Step(), InputStep::Welcome);
    for (int label = 1; label <= 14; ++label) {
        const bool enabled = label == 7 || label >= 11;  // Instructions and the credit labels
        EXPECT_EQ(view.label(label), enabled) << "Label" << label;
    }
    for (int list = 1; list <= 7; ++list) {
        EXPECT_EQ(view.list(list).enabled, list >= 5) << "List" << list;
        EXPECT_TRUE(view.list(list).items.empty()) << "List" << list;
    }
    for (int box = 1; box <= 19; ++box) {
        EXPECT_FALSE(view.check(box).enabled) << "Check" << box;
        EXPECT_FALSE(view.check(box).ticked) << "Check" << box;
    }
    const std::vector<bool> commands = {true, false, false, false, true};
    for (int command = 1; command <= 5; ++command) {
        EXPECT_EQ(view.command(command), commands[command - 1]) << "Command" << command;
    }
}

TEST_F(GuidedInputTest, EachStepOffersItsDigitsUnderItsHeadingWithItsPrompt) {
    struct Expected {
        int list;
        int heading;
        const char* prompt;
        std::vector<std::string> items;
    };
    const std::vector<Expected> steps = {
        {1, 1, "Input Population Exponent for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A"}},
        {2,
         2,
         "Input Government Type for world.",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D"}},
        {3, 3, "Input Law Level for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A"}},
        {4,
         4,
         "Input Tech Level for world.",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}},
        {5, 8, "Input Population Multiplier for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {6, 9, "Input number of Planetoid Belts in system.", {"0", "1", "2", "3"}},
        {7, 10, "Input number of Gas Giants in system.", {"0", "1", "2", "3", "4", "5"}},
    };
    input.NewEconomy();
    EXPECT_FALSE(input.View().pictureVisible);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const auto& view = input.View();
        EXPECT_EQ(input.Step(), static_cast<InputStep>(static_cast<int>(InputStep::Step1) + static_cast<int>(i)));
        EXPECT_EQ(view.instructions, step.prompt);
        EXPECT_TRUE(view.label(step.heading)) << "Label" << step.heading;
        EXPECT_TRUE(view.list(step.list).enabled);
        EXPECT_EQ(view.list(step.list).items, step.items) << "List" << step.list;
        ASSERT_TRUE(input.ChooseValue(step.list, kWorkedExample[i]));
        EXPECT_FALSE(input.View().label(step.heading)) << "Label" << step.heading;
    }
}

TEST_F(GuidedInputTest, AfterTheSeventhChoiceEveryListShowsOnlyItsChoiceAndTheCodesOpen) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    const auto& view = input.View();
    EXPECT_EQ(input.Step(), InputStep::Codes);
    for (int list = 1; list <= 7; ++list) {
        EXPECT_FALSE(view.list(list).enabled) << "List" << list;
        EXPECT_EQ(view.list(list).items, std::vector<std::string>{kWorkedExample[list - 1]}) << "List" << list;
    }
    for (int heading : {1, 2, 3, 4, 8, 9, 10}) EXPECT_FALSE(view.label(heading)) << "Label" << heading;
    EXPECT_TRUE(view.label(5));
    EXPECT_TRUE(view.label(6));
    for (int box = 1; box <= 19; ++box) EXPECT_TRUE(view.check(box).enabled) << "Check" << box;
    EXPECT_TRUE(view.command(2));
    EXPECT_FALSE(view.command(3));
    EXPECT_EQ(view.instructions, kCodesPrompt);
    EXPECT_EQ(ProfileText(ConvertProfile(input.Profile())), "766A500");
}

TEST_F(GuidedInputTest, NewEconomyMidInputLeavesTheNextListEnabledButEmptyAndRestarts) {
    input.NewEconomy();
    EnterProfile(kWorkedExample, 2);
    input.NewEconomy();
    const auto& view = input.View();
    EXPECT_EQ(input.Step(), InputStep::Step1);
    EXPECT_EQ(view.instructions, "Input Population Exponent for world.");
    EXPECT_TRUE(view.label(3));
    EXPECT_TRUE(view.list(3).enabled);
    EXPECT_TRUE(view.list(3).items.empty());
    EXPECT_FALSE(view.list(2).enabled);
    EXPECT_TRUE(view.list(2).items.empty());
    EXPECT_EQ(view.list(1).items.size(), 11u);
    EXPECT_EQ(input.Profile(), WorldProfile{});
    // The stale list offers nothing to choose.
    EXPECT_FALSE(input.ChooseValue(3, "0"));
    EnterProfile(kWorkedExample);
    EXPECT_EQ(input.Step(), InputStep::Codes);
}

TEST_F(GuidedInputTest, NewEconomyInTheCodesPhaseUnticksButLeavesTheBoxesEnabled) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.SetTicked(1, true));   // Ag
    ASSERT_TRUE(input.SetTicked(18, true));  // starport C
    input.NewEconomy();
    const auto& view = input.View();
    for (int box = 1; box <= 19; ++box) {
        EXPECT_TRUE(view.check(box).enabled) << "Check" << box;
        EXPECT_FALSE(view.check(box).ticked) << "Check" << box;
    }
    EXPECT_TRUE(input.TradeCodes().Empty());
    EXPECT_TRUE(input.Starports().Empty());
    EXPECT_FALSE(view.command(2));
    EXPECT_FALSE(input.ViewEconomy());
    // The still-enabled boxes can be ticked during the steps; the ticks count.
    ASSERT_TRUE(input.SetTicked(3, true));
    EXPECT_TRUE(input.TradeCodes().Has(TradeCode::Ba));
    EnterProfile(kWorkedExample);
    EXPECT_TRUE(input.View().command(2));
    EXPECT_TRUE(input.View().check(3).ticked);
}

TEST_F(GuidedInputTest, ViewEconomyRunsOnceLocksTheBoxesAndKeepsThePrompt) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.SetTicked(16, true));  // starport A
    ASSERT_TRUE(input.SetTicked(8, true));   // In
    ASSERT_TRUE(input.ViewEconomy());

    const auto& view = input.View();
    EXPECT_EQ(input.Step(), InputStep::Viewed);
    EXPECT_EQ(use.reseeds, 1);
    EXPECT_EQ(use.draws, 7);
    EXPECT_TRUE(view.reportVisible);
    EXPECT_EQ(view.instructions, kCodesPrompt);
    EXPECT_FALSE(view.label(5));
    EXPECT_FALSE(view.label(6));
    for (int box = 1; box <= 19; ++box) EXPECT_FALSE(view.check(box).enabled) << "Check" << box;
    EXPECT_TRUE(view.check(16).ticked);
    EXPECT_TRUE(view.check(8).ticked);
    EXPECT_FALSE(view.command(2));
    EXPECT_TRUE(view.command(3));
    EXPECT_TRUE(view.command(4));

    // The run saw the entered world: the same inputs and draws give this record.
    WorldProfile profile;
    for (std::size_t i = 0; i < 7; ++i) SetProfileField(profile, i, kWorkedExample[i]);
    TradeCodeSet codes;
    codes.Set(TradeCode::In);
    StarportSet starports;
    starports.Set(StarportType::A);
    SourceUse otherUse;
    auto source = MakeCountingSource(otherUse);
    EconomyRecord expected;
    const auto report = GenerateEconomy(profile, codes, starports, *source, expected, NumberSeparators::English());
    EXPECT_EQ(input.Record(), expected);
    EXPECT_EQ(view.reportText, report);
    EXPECT_EQ(input.Report(), report);

    // Locked: no tick and no second run until "New Economy".
    EXPECT_FALSE(input.SetTicked(16, false));
    EXPECT_TRUE(input.Starports().Has(StarportType::A));
    EXPECT_FALSE(input.ViewEconomy());
    EXPECT_EQ(use.reseeds, 1);
    EXPECT_EQ(use.draws, 7);
}

TEST_F(GuidedInputTest, NewEconomyAfterViewingClearsTheRecordAndHidesTheReport) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.ViewEconomy());
    ASSERT_NE(test::FirstAssignedField(input.Record()), "");
    input.NewEconomy();
    EXPECT_EQ(test::FirstAssignedField(input.Record()), "");
    EXPECT_EQ(input.Profile(), WorldProfile{});
    EXPECT_FALSE(input.View().reportVisible);
    EXPECT_FALSE(input.View().pictureVisible);
    EXPECT_FALSE(input.View().command(3));
    EXPECT_FALSE(input.View().command(4));
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.ViewEconomy());
    EXPECT_EQ(use.reseeds, 2);
    EXPECT_EQ(use.draws, 14);
}

TEST_F(GuidedInputTest, EditedReportIsWhatTheBoxHoldsAndOnlyOnceShown) {
    EXPECT_FALSE(input.EditReport("too early"));
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    EXPECT_FALSE(input.EditReport("still too early"));
    ASSERT_TRUE(input.ViewEconomy());
    const std::string edited = "ECONOMIC EXTENSIONS\r\n\r\nResources: B (house rule)";
    ASSERT_TRUE(input.EditReport(edited));
    EXPECT_EQ(input.View().reportText, edited);
    // The record and the run's own text stay as generated.
    EXPECT_TRUE(input.Report().starts_with(
        "ECONOMIC EXTENSIONS\r\n\r\nResources: " + std::string(input.Record().ResourcesDigit) + "\r\nLabor: 6\r\n"))
        << input.Report();
    EXPECT_EQ(input.Record().LaborDigit, "6");
}

TEST_F(GuidedInputTest, QuitIsRequestedAtOnceInAnyState) {
    input.NewEconomy();
    EnterProfile(kWorkedExample, 3);
    input.Quit();
    EXPECT_TRUE(input.QuitRequested());
}

// Events the window cannot send in a state leave everything as it was.
TEST_F(GuidedInputTest, EventsImpossibleInTheCurrentStateChangeNothing) {
    struct Case {
        const char* name;
        int stepsEntered;  // -1: before "New Economy"; 7 plus viewing: 8
        std::function<bool(GuidedInput&)> event;
    };
    const std::vector<Case> cases = {
        {"choice before New Economy", -1, [](GuidedInput& g) { return g.ChooseValue(1, "1"); }},
        {"choice from an enabled but empty list", -1, [](GuidedInput& g) { return g.ChooseValue(5, "1"); }},
        {"choice from a later list", 0, [](GuidedInput& g) { return g.ChooseValue(2, "1"); }},
        {"choice from a finished list", 2, [](GuidedInput& g) { return g.ChooseValue(1, "7"); }},
        {"item the list does not offer", 0, [](GuidedInput& g) { return g.ChooseValue(1, "B"); }},
        {"lower-case item", 3, [](GuidedInput& g) { return g.ChooseValue(4, "a"); }},
        {"step out of range", 0, [](GuidedInput& g) { return g.ChooseValue(0, "0") || g.ChooseValue(8, "0"); }},
        {"tick before the codes phase", 3, [](GuidedInput& g) { return g.SetTicked(1, true); }},
        {"tick of a box that does not exist", 7,
         [](GuidedInput& g) { return g.SetTicked(0, true) || g.SetTicked(20, true); }},
        {"tick after viewing", 8, [](GuidedInput& g) { return g.SetTicked(2, true); }},
        {"view before New Economy", -1, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"view mid-input", 4, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"second view", 8, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"edit of a hidden report", 7, [](GuidedInput& g) { return g.EditReport("x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceUse caseUse;
        GuidedInput model(MakeCountingSource(caseUse));
        model.Start();
        if (c.stepsEntered >= 0) {
            model.NewEconomy();
            for (int i = 0; i < std::min(c.stepsEntered, 7); ++i) {
                ASSERT_TRUE(model.ChooseValue(i + 1, kWorkedExample[static_cast<std::size_t>(i)]));
            }
            if (c.stepsEntered == 8) {
                ASSERT_TRUE(model.ViewEconomy());
            }
        }
        const auto view = model.View();
        const auto step = model.Step();
        const auto profile = model.Profile();
        const auto record = model.Record();
        const auto draws = caseUse.draws;
        EXPECT_FALSE(c.event(model));
        EXPECT_EQ(model.View(), view);
        EXPECT_EQ(model.Step(), step);
        EXPECT_EQ(model.Profile(), profile);
        EXPECT_EQ(model.Record(), record);
        EXPECT_EQ(caseUse.draws, draws);
    }
}

}  // namespace
}  // namespace kolvane
