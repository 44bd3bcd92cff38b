#include "tests/guided_input/CountingSource.h"

#include "generator/World.h"
#include "guided_input/GuidedInput.h"
#include "report/FormatReport.h"
#include "tests/generator/InitialRecord.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kolvane {
namespace {

using testing::MakeCountingSource;
using testing::SourceUse;

// Maps Step1 to 1 and Step7 to 7; it is called here only for those seven steps.
int StepNumber(InputStep step) {
    return static_cast<int>(step) - static_cast<int>(InputStep::Step1) + 1;
}

// What must hold after every event, whatever came before.
struct ModelHistory {
    bool newEconomyPressed = false;
    int views = 0;
};

// Checks the view against the step and the history; it uses ASSERT, so the caller must check for a
// fatal failure itself.
void CheckInvariants(const GuidedInput& input, const SourceUse& use, const ModelHistory& history) {
    const auto& view = input.View();
    const InputStep step = input.Step();

    // The picture and the Welcome step last only until the first New Economy.
    ASSERT_EQ(view.pictureVisible, !history.newEconomyPressed);
    ASSERT_EQ(step == InputStep::Welcome, !history.newEconomyPressed);
    ASSERT_EQ(view.buttons.newEconomy, true);
    ASSERT_EQ(view.buttons.quit, true);
    // View Economy is offered only in the codes phase, and Save, Print and the report only once
    // the economy has been viewed.
    ASSERT_EQ(view.buttons.viewEconomy, step == InputStep::Codes);
    ASSERT_EQ(view.buttons.saveEconomy, step == InputStep::Viewed);
    ASSERT_EQ(view.buttons.printEconomy, step == InputStep::Viewed);
    ASSERT_EQ(view.reportVisible, step == InputStep::Viewed);

    // One run per viewing, seven draws each.
    ASSERT_EQ(use.reseeds, history.views);
    ASSERT_EQ(use.draws, 7 * history.views);

    // Lists: done steps show their choice, the current one offers its digits,
    // later ones are empty.
    if (step != InputStep::Welcome) {
        // In the codes phase and after viewing, the current list counts as 8, so all seven lists
        // are done. For example, at Step3 lists 1 and 2 are done, list 3 is current and lists 4 to
        // 7 must be empty.
        const int current = (step == InputStep::Codes || step == InputStep::Viewed) ? 8 : StepNumber(step);
        const std::string profileText = ProfileText(ConvertProfile(input.Profile()));
        for (int list = 1; list <= 7; ++list) {
            const auto& shown = view.steps[static_cast<std::size_t>(list - 1)].list;
            if (list < current) {
                ASSERT_FALSE(shown.enabled) << "List" << list;
                ASSERT_EQ(shown.items.size(), 1u) << "List" << list;
                // A done list shows its profile character; for "766A500", list 4 shows "A".
                ASSERT_EQ(shown.items[0], profileText.substr(static_cast<std::size_t>(list - 1), 1));
            } else if (list == current) {
                ASSERT_TRUE(shown.enabled);
                ASSERT_EQ(shown.items, OfferedDigits(static_cast<std::size_t>(list - 1)));
            } else {
                // Only emptiness is checked here, since a later list can stay enabled though
                // empty.
                ASSERT_TRUE(shown.items.empty()) << "List" << list;
            }
        }
    }

    // Ticks mirror the sets.
    const auto checkBox = [step](const CheckBoxView& box, bool inSet) {
        ASSERT_EQ(box.ticked, inSet);
        if (step == InputStep::Codes) {
            ASSERT_TRUE(box.enabled);
        }
        if (step == InputStep::Viewed || step == InputStep::Welcome) {
            ASSERT_FALSE(box.enabled);
        }
    };
    for (std::size_t code = 0; code < kTradeCodeCount; ++code)
        checkBox(view.codes.tradeCodes[code], input.TradeCodes().HasIndex(code));
    for (std::size_t port = 0; port < kStarportTypeCount; ++port)
        checkBox(view.codes.starports[port], input.Starports().HasIndex(port));

    // The record is untouched until the run, and the run's text shows its digits.
    if (step == InputStep::Viewed) {
        const EconomyRecord& record = input.Record();
        ASSERT_NE(input.Report().find("Resources: " + std::string(record.ResourcesDigit) +
                                      "\r\nLabor: " + std::string(record.LaborDigit) +
                                      "\r\nInfrastructure: " + std::string(record.InfrastructureDigit) +
                                      "\r\nCulture: " + std::string(record.CultureDigit) + "\r\n"),
                  std::string::npos);
    } else {
        ASSERT_EQ(test::FirstAssignedField(input.Record()), "");
    }
}

// A fixed seed makes the 200 sequences of 400 events repeatable; each sequence's source returns
// one value drawn from 0 to 1.
TEST(GuidedInputRandomEvents, InvariantsHoldAfterEveryEventOfLongRandomSequences) {
    std::mt19937 random(20261213);
    // Includes G, a lower-case a and a space, which no list offers, so that some choices are
    // refused.
    const std::string digits = "0123456789ABCDEFGa ";
    int totalViews = 0;
    for (int sequence = 0; sequence < 200; ++sequence) {
        SCOPED_TRACE("sequence " + std::to_string(sequence));
        SourceUse use;
        GuidedInput input(MakeCountingSource(use, std::uniform_real_distribution<double>(0, 1)(random)));
        input.Start();
        ModelHistory history;
        for (int event = 0; event < 400; ++event) {
            const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
            const InputStep before = input.Step();
            // Ten-way split: choices take four slots, ticks two, viewing and editing one each, and
            // the last slot does nothing.
            switch (pick(10)) {
                case 0:
                    // New Economy fires on only one event in eighty, so most sequences get far
                    // enough to reach a report.
                    if (pick(8) == 0) {
                        input.NewEconomy();
                        history.newEconomyPressed = true;
                    }
                    break;
                case 1:
                case 2:
                case 3:
                case 4: {
                    // Mostly the current step's list, sometimes any list or item.
                    const bool current = pick(4) != 0 && before >= InputStep::Step1 && before <= InputStep::Step7;
                    // pick(9) gives 0 to 8, so steps 0 and 8, which are out of range, are tried
                    // too; the clamp keeps the item lookup within the seven lists.
                    const int list = current ? StepNumber(before) : pick(9);
                    const auto& items =
                        input.View().steps[static_cast<std::size_t>(std::clamp(list, 1, 7) - 1)].list.items;
                    const std::string text =
                        (!items.empty() && pick(5) != 0)
                            ? items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))]
                            : std::string(1, digits[static_cast<std::size_t>(pick(static_cast<int>(digits.size())))]);
                    // The result is ignored; the invariants must hold whether the choice is
                    // accepted or refused.
                    input.ChooseValue(list, text);
                    break;
                }
                case 5:
                case 6:
                    if (pick(4) == 0) {
                        // Covers indices 0 to 3 for starports and 0 to 14 for trade codes, each
                        // ticked or unticked with equal chance.
                        input.TickStarport(static_cast<StarportType>(pick(4)), pick(2) == 0);
                    } else {
                        input.TickTradeCode(static_cast<TradeCode>(pick(15)), pick(2) == 0);
                    }
                    break;
                case 7:
                    if (input.ViewEconomy()) {
                        // A run succeeds only from the codes phase.
                        ASSERT_EQ(before, InputStep::Codes);
                        ++history.views;
                    }
                    break;
                case 8:
                    input.EditReport("edited " + std::to_string(event));
                    break;
                default:
                    break;
            }
            CheckInvariants(input, use, history);
            // Ends the test on the first broken invariant, which the ASSERTs inside the helper
            // cannot do.
            if (::testing::Test::HasFatalFailure()) return;
        }
        totalViews += history.views;
    }
    // The sequences must have reached the report, or the invariants of the
    // viewed state went unchecked.
    EXPECT_GT(totalViews, 100);
}

}  // namespace
}  // namespace kolvane
