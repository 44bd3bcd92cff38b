/*
 * Tests the guided-input model as the window drives it, event by event, from the welcome screen
 * through the seven profile steps, the trade-code and starport boxes, one economy run and the
 * edited report. Every test builds a GuidedInput over a counting source and calls Start first,
 * then NewEconomy before any choice. The source always returns the same value and counts its
 * reseeds and draws, so each run can be checked against an independent GenerateEconomy call. The
 * last test checks that an event the current state cannot accept returns false and leaves the
 * view, step, profile, record and draw count as they were.
 */
#include "tests/guided_input/CountingSource.h"

#include "generator/Dice.h"
#include "generator/World.h"
#include "guided_input/GuidedInput.h"
#include "report/FormatReport.h"
#include "tests/generator/InitialRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kolvane {
namespace {

using testing::MakeCountingSource;
using testing::SourceUse;

// One value per step, in step order; entered in full it gives the profile text "766A500".
const std::vector<std::string> kWorkedExample = {"7", "6", "6", "A", "5", "0", "0"};
// Shown once the seventh value is chosen, and still shown after View Economy.
constexpr const char* kCodesPrompt =
    "Select Trade Codes and Starport Type then select View Economy to display Details for world.";

// The nineteen boxes, trade codes first.
std::vector<CheckBoxView> AllBoxes(const GuidedInputView& view) {
    // Indexing this vector with a starport type would be wrong, since the starport boxes sit after
    // every trade-code box.
    std::vector<CheckBoxView> boxes(view.codes.tradeCodes.begin(), view.codes.tradeCodes.end());
    boxes.insert(boxes.end(), view.codes.starports.begin(), view.codes.starports.end());
    return boxes;
}

class GuidedInputTest : public ::testing::Test {
protected:
    // The source holds a reference to `use`, which is declared before `input` and so is
    // constructed before it.
    GuidedInputTest() : input(MakeCountingSource(use)) { input.Start(); }

    // Steps are numbered from one, so values[0] goes to step 1; `values` must hold at least
    // `count` entries. A failed ASSERT returns only from this helper.
    void EnterProfile(const std::vector<std::string>& values, std::size_t count = 7) {
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(input.ChooseValue(static_cast<int>(i) + 1, values[i])) << "step " << i + 1;
        }
    }

    SourceUse use;
    GuidedInput input;
};

// Right after Start, before New Economy: the welcome text, with only New Economy and Quit offered.
TEST_F(GuidedInputTest, StartShowsTheWelcomeBehindThePictureAndOnlyNewAndQuitEnabled) {
    const auto& view = input.View();
    EXPECT_EQ(view.instructions, "Welcome to the Orbilon Kolvane.");
    EXPECT_TRUE(view.pictureVisible);
    EXPECT_FALSE(view.reportVisible);
    EXPECT_EQ(input.Step(), InputStep::Welcome);
    EXPECT_TRUE(view.instructionsHeadingEnabled);
    EXPECT_TRUE(view.creditsEnabled);
    // Indices four to six are lists five to seven.
    for (std::size_t step = 0; step < 7; ++step) {
        EXPECT_FALSE(view.steps[step].headingEnabled) << "step " << step + 1;
        // The last three lists start enabled, though empty.
        EXPECT_EQ(view.steps[step].list.enabled, step >= 4) << "step " << step + 1;
        EXPECT_TRUE(view.steps[step].list.items.empty()) << "step " << step + 1;
    }
    EXPECT_FALSE(view.codes.tradeCodeHeadingEnabled);
    EXPECT_FALSE(view.codes.starportHeadingEnabled);
    for (const auto& box : AllBoxes(view)) {
        EXPECT_FALSE(box.enabled);
        EXPECT_FALSE(box.ticked);
    }
    // ButtonsView members that are not named take their default member initializers.
    EXPECT_EQ(view.buttons, (ButtonsView{.newEconomy = true, .quit = true}));
}

// Walks the seven steps in order and checks each prompt and offered list before choosing the
// worked value.
TEST_F(GuidedInputTest, EachStepOffersItsDigitsUnderItsHeadingWithItsPrompt) {
    struct Expected {
        const char* prompt;
        std::vector<std::string> items;
    };
    const std::vector<Expected> steps = {
        {"Input Population Exponent for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A"}},
        {"Input Government Type for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D"}},
        {"Input Law Level for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A"}},
        {"Input Tech Level for world.",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}},
        {"Input Population Multiplier for world.", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"Input number of Planetoid Belts in system.", {"0", "1", "2", "3"}},
        {"Input number of Gas Giants in system.", {"0", "1", "2", "3", "4", "5"}},
    };
    input.NewEconomy();
    // The picture is hidden as soon as New Economy is pressed.
    EXPECT_FALSE(input.View().pictureVisible);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const auto& view = input.View();
        // The step enumerators are taken to be consecutive from Step1; for example i = 3 expects
        // Step4.
        EXPECT_EQ(input.Step(), static_cast<InputStep>(static_cast<int>(InputStep::Step1) + static_cast<int>(i)));
        EXPECT_EQ(view.instructions, step.prompt);
        EXPECT_TRUE(view.steps[i].headingEnabled) << "step " << i + 1;
        EXPECT_TRUE(view.steps[i].list.enabled);
        EXPECT_EQ(view.steps[i].list.items, step.items) << "step " << i + 1;
        ASSERT_TRUE(input.ChooseValue(static_cast<int>(i) + 1, kWorkedExample[i]));
        // Once a value is chosen, that step's heading turns off.
        EXPECT_FALSE(input.View().steps[i].headingEnabled) << "step " << i + 1;
    }
}

TEST_F(GuidedInputTest, AfterTheSeventhChoiceEveryListShowsOnlyItsChoiceAndTheCodesOpen) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    const auto& view = input.View();
    // After the seventh choice the model moves to the codes phase.
    EXPECT_EQ(input.Step(), InputStep::Codes);
    for (std::size_t step = 0; step < 7; ++step) {
        EXPECT_FALSE(view.steps[step].list.enabled) << "step " << step + 1;
        EXPECT_FALSE(view.steps[step].headingEnabled) << "step " << step + 1;
        EXPECT_EQ(view.steps[step].list.items, std::vector<std::string>{kWorkedExample[step]}) << "step " << step + 1;
    }
    EXPECT_TRUE(view.codes.tradeCodeHeadingEnabled);
    EXPECT_TRUE(view.codes.starportHeadingEnabled);
    for (const auto& box : AllBoxes(view)) EXPECT_TRUE(box.enabled);
    EXPECT_TRUE(view.buttons.viewEconomy);
    EXPECT_FALSE(view.buttons.saveEconomy);
    EXPECT_EQ(view.instructions, kCodesPrompt);
    // Converting the stored profile back to text gives the entered digits in order.
    EXPECT_EQ(ProfileText(ConvertProfile(input.Profile())), "766A500");
}

// Two values are entered, so the law-level list (index 2) is current when New Economy is pressed a
// second time.
TEST_F(GuidedInputTest, NewEconomyMidInputLeavesTheNextListEnabledButEmptyAndRestarts) {
    input.NewEconomy();
    EnterProfile(kWorkedExample, 2);
    input.NewEconomy();
    const auto& view = input.View();
    EXPECT_EQ(input.Step(), InputStep::Step1);
    EXPECT_EQ(view.instructions, "Input Population Exponent for world.");
    // The third list keeps its enabled heading and list but loses its items.
    const auto& lawLevel = view.steps[2];
    EXPECT_TRUE(lawLevel.headingEnabled);
    EXPECT_TRUE(lawLevel.list.enabled);
    EXPECT_TRUE(lawLevel.list.items.empty());
    EXPECT_FALSE(view.steps[1].list.enabled);
    EXPECT_TRUE(view.steps[1].list.items.empty());
    // The first list offers its eleven digits again, from 0 to A.
    EXPECT_EQ(view.steps[0].list.items.size(), 11u);
    // The profile is reset to a default-constructed one.
    EXPECT_EQ(input.Profile(), WorldProfile{});
    // The stale list offers nothing to choose.
    EXPECT_FALSE(input.ChooseValue(3, "0"));
    // A full profile can be entered again after the restart.
    EnterProfile(kWorkedExample);
    EXPECT_EQ(input.Step(), InputStep::Codes);
}

// Ticks are cleared on New Economy, but the boxes stay enabled during the new steps.
TEST_F(GuidedInputTest, NewEconomyInTheCodesPhaseUnticksButLeavesTheBoxesEnabled) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.TickTradeCode(TradeCode::Ag, true));
    ASSERT_TRUE(input.TickStarport(StarportType::C, true));
    input.NewEconomy();
    const auto& view = input.View();
    for (const auto& box : AllBoxes(view)) {
        EXPECT_TRUE(box.enabled);
        EXPECT_FALSE(box.ticked);
    }
    EXPECT_TRUE(input.TradeCodes().Empty());
    EXPECT_TRUE(input.Starports().Empty());
    EXPECT_FALSE(view.buttons.viewEconomy);
    // The model is back at step 1, so View Economy is refused.
    EXPECT_FALSE(input.ViewEconomy());
    // The still-enabled boxes can be ticked during the steps; the ticks count.
    ASSERT_TRUE(input.TickTradeCode(TradeCode::Ba, true));
    EXPECT_TRUE(input.TradeCodes().Has(TradeCode::Ba));
    EnterProfile(kWorkedExample);
    EXPECT_TRUE(input.View().buttons.viewEconomy);
    // The tick made during the steps survives into the codes phase.
    EXPECT_TRUE(input.View().codes.tradeCodes[static_cast<std::size_t>(TradeCode::Ba)].ticked);
}

// Viewing reseeds the source once and draws seven values, then disables every box.
TEST_F(GuidedInputTest, ViewEconomyRunsOnceLocksTheBoxesAndKeepsThePrompt) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.TickStarport(StarportType::A, true));
    ASSERT_TRUE(input.TickTradeCode(TradeCode::In, true));
    ASSERT_TRUE(input.ViewEconomy());

    const auto& view = input.View();
    EXPECT_EQ(input.Step(), InputStep::Viewed);
    EXPECT_EQ(use.reseeds, 1);
    EXPECT_EQ(use.draws, 7);
    EXPECT_TRUE(view.reportVisible);
    EXPECT_EQ(view.instructions, kCodesPrompt);
    EXPECT_FALSE(view.codes.tradeCodeHeadingEnabled);
    EXPECT_FALSE(view.codes.starportHeadingEnabled);
    for (const auto& box : AllBoxes(view)) EXPECT_FALSE(box.enabled);
    EXPECT_TRUE(view.codes.starports[static_cast<std::size_t>(StarportType::A)].ticked);
    EXPECT_TRUE(view.codes.tradeCodes[static_cast<std::size_t>(TradeCode::In)].ticked);
    // After the run, Save and Print are added, and View Economy is no longer offered.
    EXPECT_EQ(view.buttons, (ButtonsView{.newEconomy = true, .saveEconomy = true, .printEconomy = true, .quit = true}));

    // The run saw the entered world: the same inputs and draws give this record.
    WorldProfile profile;
    // Field indices are zero-based, in the same order as the steps.
    for (std::size_t i = 0; i < 7; ++i) SetProfileField(profile, i, kWorkedExample[i]);
    TradeCodeSet codes;
    codes.Set(TradeCode::In);
    StarportSet starports;
    starports.Set(StarportType::A);
    SourceUse otherUse;
    // A separate source with the same default value returns the same draws, so this call repeats
    // the model's run.
    auto source = MakeCountingSource(otherUse);
    EconomyRecord expected;
    // The report and record compare equal only if the model formats with the same separators as
    // given here.
    const auto report = GenerateEconomy(profile, codes, starports, *source, expected, NumberSeparators::English());
    EXPECT_EQ(input.Record(), expected);
    EXPECT_EQ(input.ReportText(), report);
    EXPECT_EQ(input.Report(), report);

    // Locked: no tick and no second run until "New Economy".
    EXPECT_FALSE(input.TickStarport(StarportType::A, false));
    EXPECT_TRUE(input.Starports().Has(StarportType::A));
    EXPECT_FALSE(input.ViewEconomy());
    // The refused view made no extra draw.
    EXPECT_EQ(use.reseeds, 1);
    EXPECT_EQ(use.draws, 7);
}

// A second New Economy after viewing resets the model so that a second run can follow.
TEST_F(GuidedInputTest, NewEconomyAfterViewingClearsTheRecordAndHidesTheReport) {
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.ViewEconomy());
    // An empty name from FirstAssignedField is taken here to mean that no field of the record is
    // set.
    ASSERT_NE(test::FirstAssignedField(input.Record()), "");
    input.NewEconomy();
    EXPECT_EQ(test::FirstAssignedField(input.Record()), "");
    EXPECT_EQ(input.Profile(), WorldProfile{});
    EXPECT_FALSE(input.View().reportVisible);
    EXPECT_FALSE(input.View().pictureVisible);
    EXPECT_FALSE(input.View().buttons.saveEconomy);
    EXPECT_FALSE(input.View().buttons.printEconomy);
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.ViewEconomy());
    // The counters add up across runs: two runs give two reseeds and 14 draws.
    EXPECT_EQ(use.reseeds, 2);
    EXPECT_EQ(use.draws, 14);
}

// EditReport is refused while no report is shown, both before New Economy and in the codes phase.
TEST_F(GuidedInputTest, EditedReportIsWhatTheBoxHoldsAndOnlyOnceShown) {
    EXPECT_FALSE(input.EditReport("too early"));
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    EXPECT_FALSE(input.EditReport("still too early"));
    ASSERT_TRUE(input.ViewEconomy());
    const std::string edited = "ECONOMIC EXTENSIONS\r\n\r\nResources: B (house rule)";
    // Taken before the edit so that a change can be detected.
    const unsigned revision = input.View().reportRevision;
    ASSERT_TRUE(input.EditReport(edited));
    EXPECT_EQ(input.ReportText(), edited);
    // A text put into the box by the model is one the window must show.
    EXPECT_NE(input.View().reportRevision, revision);
    // The record and the run's own text stay as generated.
    EXPECT_TRUE(input.Report().starts_with(
        "ECONOMIC EXTENSIONS\r\n\r\nResources: " + std::string(input.Record().ResourcesDigit) + "\r\nLabor: 6\r\n"))
        << input.Report();
    EXPECT_EQ(input.Record().LaborDigit, "6");
}

// Typing in the window's box: the model reads the box only when the text is
// wanted, and reads it then, so what save and print get is what was typed.
TEST_F(GuidedInputTest, TypedReportIsReadFromTheBoxWhenWanted) {
    // Stands in for the window's text box; EditedText counts each read, so `reads` is mutable to
    // be changed from a const method.
    class Box final : public ReportEditor {
    public:
        std::string EditedText() const override {
            ++reads;
            return text;
        }
        std::string text;
        mutable int reads = 0;
    } box;
    // A box edit is refused before a report exists.
    EXPECT_FALSE(input.EditReport(box));
    input.NewEconomy();
    EnterProfile(kWorkedExample);
    ASSERT_TRUE(input.ViewEconomy());
    const unsigned revision = input.View().reportRevision;

    // Each keystroke hands over the box itself rather than its text.
    for (const char* typed : {"E", "EC", "ECO"}) {
        box.text = typed;
        ASSERT_TRUE(input.EditReport(box));
    }
    // No read has happened yet and the revision is unchanged, because the text already sits in the
    // window.
    EXPECT_EQ(box.reads, 0);
    EXPECT_EQ(input.View().reportRevision, revision);
    EXPECT_EQ(input.ReportText(), "ECO");
    EXPECT_EQ(input.ReportText(), "ECO");
    // Two ReportText calls caused only one read, so the text read from the box is kept.
    EXPECT_EQ(box.reads, 1);

    // A replacing edit wins over earlier typing.
    box.text = "typed";
    ASSERT_TRUE(input.EditReport(box));
    // The string overload replaces the pending box edit, so the box's "typed" text is never used.
    ASSERT_TRUE(input.EditReport(std::string("replaced")));
    EXPECT_EQ(input.ReportText(), "replaced");
}

// Quit is checked here in the middle of input.
TEST_F(GuidedInputTest, QuitIsRequestedAtOnceInAnyState) {
    input.NewEconomy();
    EnterProfile(kWorkedExample, 3);
    input.Quit();
    EXPECT_TRUE(input.QuitRequested());
}

// Events the window cannot send in a state leave everything as it was.
TEST_F(GuidedInputTest, EventsImpossibleInTheCurrentStateChangeNothing) {
    // Each case builds a fresh model, brings it to a state and then fires one event.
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
        {"tick before the codes phase", 3, [](GuidedInput& g) { return g.TickTradeCode(TradeCode::Ag, true); }},
        {"starport tick before the codes phase", 6,
         [](GuidedInput& g) { return g.TickStarport(StarportType::D, true); }},
        {"tick after viewing", 8, [](GuidedInput& g) { return g.TickTradeCode(TradeCode::As, true); }},
        {"view before New Economy", -1, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"view mid-input", 4, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"second view", 8, [](GuidedInput& g) { return g.ViewEconomy(); }},
        {"edit of a hidden report", 7, [](GuidedInput& g) { return g.EditReport("x"); }},
    };
    // Each case gets its own source and counters, so draws from one case cannot spill into
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceUse caseUse;
        GuidedInput model(MakeCountingSource(caseUse));
        model.Start();
        if (c.stepsEntered >= 0) {
            model.NewEconomy();
            // The cap at seven makes a case with 8 enter all seven values and then view once.
            for (int i = 0; i < std::min(c.stepsEntered, 7); ++i) {
                ASSERT_TRUE(model.ChooseValue(i + 1, kWorkedExample[static_cast<std::size_t>(i)]));
            }
            if (c.stepsEntered == 8) {
                ASSERT_TRUE(model.ViewEconomy());
            }
        }
        // Copies, not references, so the state after the event is compared against a snapshot
        // taken before it.
        const auto view = model.View();
        const auto step = model.Step();
        const auto profile = model.Profile();
        const auto record = model.Record();
        const auto draws = caseUse.draws;
        // The event must report that it was refused.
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
