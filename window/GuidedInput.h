#pragma once

#include "generator/EconomyRecord.h"
#include "generator/RandomSource.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"
#include "report/GenerateEconomy.h"
#include "report/NumberFormat.h"
#include "window/GuidedInputView.h"
#include "window/InputSteps.h"

#include <memory>
#include <string>
#include <string_view>

namespace kolvane {

// The logic behind the window: leads the referee through the seven profile
// values one list at a time, then the trade-code and starport boxes, runs the
// generation and holds the report. After every operation View() holds what
// the window must show.
//
// Operations the window cannot send in the current state (a choice from a
// list that is not the current step's, a tick on a locked box, "View
// Economy" outside the codes phase) are refused: they return false and
// change nothing.
class GuidedInput {
public:
    // The source lives as long as the model; the program's is clock-seeded.
    // The report writes its numbers with the given separators.
    explicit GuidedInput(std::unique_ptr<RandomSource> source = std::make_unique<ClockRandomSource>(),
                         NumberSeparators separators = NumberSeparators::English());

    void Start();
    void NewEconomy();
    bool ChooseValue(int step, std::string_view text);
    bool SetTicked(int checkBox, bool ticked);
    bool ViewEconomy();
    void Quit() { quitRequested_ = true; }
    bool EditReport(std::string text);

    const GuidedInputView& View() const { return view_; }
    InputStep Step() const { return step_; }
    bool QuitRequested() const { return quitRequested_; }
    const WorldProfile& Profile() const { return profile_; }
    const TradeCodeSet& TradeCodes() const { return codes_; }
    const StarportSet& Starports() const { return starports_; }
    const EconomyRecord& Record() const { return record_; }
    // The text the last run returned; View().reportText is what the box holds.
    const EconomyReport& Report() const { return report_; }

private:
    void OpenStep(std::size_t index);
    void OpenCodesPhase();

    std::unique_ptr<RandomSource> source_;
    NumberSeparators separators_;
    WorldProfile profile_;
    TradeCodeSet codes_;
    StarportSet starports_;
    EconomyRecord record_;
    EconomyReport report_;
    GuidedInputView view_;
    InputStep step_ = InputStep::Welcome;
    bool quitRequested_ = false;
};

}  // namespace kolvane
