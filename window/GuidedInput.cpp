/*
 * Drives the window's input as a state machine: one profile value per step from seven lists, then
 * the trade-code and starport check boxes, then one generation run whose report fills the text
 * box. Every operation edits a GuidedInputView that starts from the designed layout, and step_
 * records which operation the current state accepts. NewEconomy must come first, because it opens
 * step 1; Start only shows the welcome text. ChooseValue moves step_ forward through OpenStep and
 * then OpenCodesPhase, SetTicked feeds the two code sets, and ViewEconomy runs the generation once
 * before a new NewEconomy is needed.
 */
#include "window/GuidedInput.h"

#include <algorithm>
#include <stdexcept>

namespace kolvane {
namespace {

// Command button numbers as view.command() takes them; kInstructionsHeading is a label number.
constexpr int kNewEconomy = 1;
constexpr int kViewEconomy = 2;
constexpr int kSaveEconomy = 3;
constexpr int kPrintEconomy = 4;
constexpr int kQuit = 5;
constexpr int kInstructionsHeading = 7;
// Boxes numbered below this are trade codes; this box and the ones after it are starports, so this
// box maps to starport index 0.
constexpr int kFirstStarportBox = static_cast<int>(kTradeCodeCount) + 1;

// Maps a 0-based step index to its InputStep, relying on Step1 to Step7 being consecutive in the
// enum; index 6 gives Step7.
InputStep StepAt(std::size_t index) {
    return static_cast<InputStep>(static_cast<std::size_t>(InputStep::Step1) + index);
}

// The window as it is designed, before anything has happened.
GuidedInputView DesignView() {
    GuidedInputView view;
    view.pictureVisible = true;
    view.reportVisible = false;
    // The instructions heading and labels 11 to 14 show from the start; each step heading appears
    // only while its step is open.
    for (int label : {kInstructionsHeading, 11, 12, 13, 14}) view.label(label) = true;
    // The last three lists start enabled but empty; nothing can be chosen from them.
    for (int list : {5, 6, 7}) view.list(list).enabled = true;
    view.command(kNewEconomy) = true;
    view.command(kQuit) = true;
    return view;
}

}  // namespace

GuidedInput::GuidedInput(std::unique_ptr<RandomSource> source, NumberSeparators separators)
    : source_(std::move(source)), separators_(separators), view_(DesignView()) {
    // Checked once the members are built, so a null source fails here rather than when ViewEconomy
    // dereferences it.
    if (!source_) throw std::invalid_argument("GuidedInput needs a random source");
}

void GuidedInput::Start() {
    // Only the text changes: step_ stays Welcome, so every choice is refused until NewEconomy
    // opens step 1.
    view_.instructions = kWelcomeText;
}

void GuidedInput::NewEconomy() {
    profile_.Reset();
    record_.Reset();
    report_.clear();
    codes_.Clear();
    starports_.Clear();
    // Boxes are unticked but keep their enabled state; OpenCodesPhase enables them again when the
    // codes phase comes round.
    for (int box = 1; box <= kCheckBoxCount; ++box) view_.check(box).ticked = false;
    view_.pictureVisible = false;
    view_.command(kViewEconomy) = false;
    view_.command(kSaveEconomy) = false;
    view_.command(kPrintEconomy) = false;
    view_.reportVisible = false;
    // Whatever an interrupted input had enabled stays enabled, emptied or
    // unticked, until its own step comes round again.
    for (int list = 1; list <= kListCount; ++list) view_.list(list).items.clear();
    // Fills and enables step 1's list and sets step_ to Step1.
    OpenStep(0);
}

void GuidedInput::OpenStep(std::size_t index) {
    // index must be below kInputStepCount; callers pass 0 to 6.
    const auto& step = kInputSteps[index];
    view_.instructions = step.prompt;
    view_.label(step.heading) = true;
    auto& list = view_.list(step.list);
    list.enabled = true;
    list.items = OfferedDigits(index);
    step_ = StepAt(index);
}

void GuidedInput::OpenCodesPhase() {
    view_.instructions = kCodesPrompt;
    view_.label(kTradeCodeHeading) = true;
    view_.label(kStarportHeading) = true;
    for (int box = 1; box <= kCheckBoxCount; ++box) view_.check(box).enabled = true;
    view_.command(kViewEconomy) = true;
    step_ = InputStep::Codes;
}

bool GuidedInput::ChooseValue(int step, std::string_view text) {
    if (step < 1 || step > static_cast<int>(kInputStepCount)) return false;
    const auto index = static_cast<std::size_t>(step - 1);
    const auto& info = kInputSteps[index];
    auto& list = view_.list(info.list);
    // Only text currently offered in the list can reach the profile.
    const bool offered = std::find(list.items.begin(), list.items.end(), text) != list.items.end();
    // A choice for any other step is refused, for example ChooseValue(3, ...) while step_ is
    // Step2.
    if (step_ != StepAt(index) || !list.enabled || !offered) return false;

    // The step number minus one is also the profile field index.
    SetProfileField(profile_, index, text);
    // The list keeps only the choice, so the referee sees what was entered.
    list.items.assign(1, std::string(text));
    list.enabled = false;
    view_.label(info.heading) = false;
    // After index 6, the last step, the codes phase opens instead of another list.
    if (index + 1 < kInputStepCount) {
        OpenStep(index + 1);
    } else {
        OpenCodesPhase();
    }
    return true;
}

bool GuidedInput::SetTicked(int checkBox, bool ticked) {
    // Boxes are enabled only in the codes phase, so ticks at any other time are refused and change
    // nothing.
    if (checkBox < 1 || checkBox > kCheckBoxCount || !view_.check(checkBox).enabled) return false;
    view_.check(checkBox).ticked = ticked;
    // Box 3, for example, sets trade code index 2.
    if (checkBox < kFirstStarportBox) {
        codes_.SetIndex(static_cast<std::size_t>(checkBox - 1), ticked);
    } else {
        starports_.SetIndex(static_cast<std::size_t>(checkBox - kFirstStarportBox), ticked);
    }
    return true;
}

bool GuidedInput::ViewEconomy() {
    // One run per "New Economy": the run needs the freshly reset record.
    if (step_ != InputStep::Codes || !view_.command(kViewEconomy)) return false;
    view_.label(kTradeCodeHeading) = false;
    view_.label(kStarportHeading) = false;
    for (int box = 1; box <= kCheckBoxCount; ++box) view_.check(box).enabled = false;
    view_.command(kSaveEconomy) = true;
    view_.command(kPrintEconomy) = true;
    view_.reportVisible = true;
    // The run takes the profile and code sets gathered so far, together with the random source,
    // the record and the separators.
    report_ = GenerateEconomy(profile_, codes_, starports_, *source_, record_, separators_);
    view_.reportText = report_;
    // Switching the command off makes a second run impossible until NewEconomy.
    view_.command(kViewEconomy) = false;
    step_ = InputStep::Viewed;
    return true;
}

bool GuidedInput::EditReport(std::string text) {
    // Edits only the shown text; report_ keeps the generated text, so Report() and
    // View().reportText can differ.
    if (!view_.reportVisible) return false;
    view_.reportText = std::move(text);
    return true;
}

}  // namespace kolvane
