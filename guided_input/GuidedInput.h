#pragma once

#include "generator/EconomyRecord.h"
#include "generator/RandomSource.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"
#include "guided_input/GuidedInputView.h"
#include "guided_input/InputSteps.h"
#include "report/GenerateEconomy.h"
#include "report/NumberFormat.h"

#include <memory>
#include <string>
#include <string_view>

namespace kolvane {

// The box the user edits the shown report in, as the model sees it. The
// window's box keeps what is typed; the model reads it only when the text is
// needed, so a keystroke costs no copy of the report.
class ReportEditor {
public:
    virtual ~ReportEditor() = default;
    // The box's whole text, its lines joined by CR LF.
    virtual std::string EditedText() const = 0;
};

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
    // `step` counts from 1 (population) to 7 (gas giants).
    bool ChooseValue(int step, std::string_view text);
    bool TickTradeCode(TradeCode code, bool ticked);
    bool TickStarport(StarportType starport, bool ticked);
    bool ViewEconomy();
    void Quit() { quitRequested_ = true; }
    // The report box's text becomes `text`.
    bool EditReport(std::string text);
    // The user typed in the report box; its text is read from `box` when it
    // is next needed. `box` must outlive the model's use of the report.
    bool EditReport(const ReportEditor& box);

    const GuidedInputView& View() const { return view_; }
    InputStep Step() const { return step_; }
    bool QuitRequested() const { return quitRequested_; }
    const WorldProfile& Profile() const { return profile_; }
    const TradeCodeSet& TradeCodes() const { return codes_; }
    const StarportSet& Starports() const { return starports_; }
    const EconomyRecord& Record() const { return record_; }
    // The text the last run returned.
    const EconomyReport& Report() const { return report_; }
    // What the report box holds, edits included: what saving and printing
    // deliver.
    const std::string& ReportText() const;

private:
    void OpenStep(std::size_t index);
    void OpenCodesPhase();
    void SetCodesEnabled(bool enabled);
    void PutReport(std::string text);

    std::unique_ptr<RandomSource> source_;
    NumberSeparators separators_;
    WorldProfile profile_;
    TradeCodeSet codes_;
    StarportSet starports_;
    EconomyRecord record_;
    EconomyReport report_;
    // The report box's text as last read; edits not yet read wait in the box.
    mutable std::string reportText_;
    mutable const ReportEditor* unreadEdits_ = nullptr;
    GuidedInputView view_;
    InputStep step_ = InputStep::Welcome;
    bool quitRequested_ = false;
};

}  // namespace kolvane
