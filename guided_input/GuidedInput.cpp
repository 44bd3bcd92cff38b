/*
 * Leads the window through the input, with step_ as the gate most operations test. NewEconomy
 * clears everything and opens the first list. Each accepted ChooseValue stores its digit, locks
 * that list and opens the next one; after the seventh it opens the code boxes. ViewEconomy then
 * runs the generation once and moves to Viewed. The view is changed in place. The report's text is
 * either held directly or read later, on demand, from an editor box that EditReport registered.
 */
#include "guided_input/GuidedInput.h"

#include <algorithm>
#include <stdexcept>

namespace kolvane {
namespace {

// Relies on the step enumerators following Step1 consecutively: index 0 gives Step1 and index 6
// gives Step7.
InputStep StepAt(std::size_t index) {
    return static_cast<InputStep>(static_cast<std::size_t>(InputStep::Step1) + index);
}

// The window as it is designed, before anything has happened.
GuidedInputView DesignView() {
    GuidedInputView view;
    view.pictureVisible = true;
    view.reportVisible = false;
    // The last three lists start enabled but empty; nothing can be chosen from them.
    for (std::size_t step = 4; step < kInputStepCount; ++step) view.steps[step].list.enabled = true;
    view.buttons.newEconomy = true;
    view.buttons.quit = true;
    return view;
}

template <typename Boxes>
void Untick(Boxes& boxes) {
    for (CheckBoxView& box : boxes) box.ticked = false;
}

}  // namespace

// The null check runs after the members are built, so a missing source is refused by throwing
// before the model can be used.
GuidedInput::GuidedInput(std::unique_ptr<RandomSource> source, NumberSeparators separators)
    : source_(std::move(source)), separators_(separators), view_(DesignView()) {
    if (!source_) throw std::invalid_argument("GuidedInput needs a random source");
}

void GuidedInput::Start() {
    view_.instructions = kWelcomeText;
}

void GuidedInput::NewEconomy() {
    profile_.Reset();
    record_.Reset();
    report_.clear();
    codes_.Clear();
    starports_.Clear();
    Untick(view_.codes.tradeCodes);
    Untick(view_.codes.starports);
    view_.pictureVisible = false;
    view_.buttons.viewEconomy = false;
    view_.buttons.saveEconomy = false;
    view_.buttons.printEconomy = false;
    view_.reportVisible = false;
    // Whatever an interrupted input had enabled stays enabled, emptied or
    // unticked, until its own step comes round again.
    for (InputStepView& step : view_.steps) step.list.items.clear();
    // This sets step_ to Step1, so any ChooseValue for steps 2-7 is refused until the earlier
    // steps are done.
    OpenStep(0);
}

// Only the opened step changes here; the previous step's list is locked by ChooseValue before this
// is called.
void GuidedInput::OpenStep(std::size_t index) {
    InputStepView& step = view_.steps[index];
    view_.instructions = kStepPrompts[index];
    step.headingEnabled = true;
    step.list.enabled = true;
    step.list.items = OfferedDigits(index);
    step_ = StepAt(index);
}

void GuidedInput::OpenCodesPhase() {
    view_.instructions = kCodesPrompt;
    SetCodesEnabled(true);
    view_.buttons.viewEconomy = true;
    step_ = InputStep::Codes;
}

void GuidedInput::SetCodesEnabled(bool enabled) {
    view_.codes.tradeCodeHeadingEnabled = enabled;
    view_.codes.starportHeadingEnabled = enabled;
    for (CheckBoxView& box : view_.codes.tradeCodes) box.enabled = enabled;
    for (CheckBoxView& box : view_.codes.starports) box.enabled = enabled;
}

// Example: ChooseValue(3, "5") uses index 2 and is accepted only while step_ is Step3, that list
// is enabled and "5" is among its items. It then opens step 4; ChooseValue(7, ...) opens the codes
// phase instead.
bool GuidedInput::ChooseValue(int step, std::string_view text) {
    if (step < 1 || step > static_cast<int>(kInputStepCount)) return false;
    const auto index = static_cast<std::size_t>(step - 1);
    InputStepView& shown = view_.steps[index];
    auto& items = shown.list.items;
    // Membership is checked against the shown items rather than with IsOffered, so a list emptied
    // by NewEconomy refuses every text.
    const bool offered = std::find(items.begin(), items.end(), text) != items.end();
    // All checks come before any change, so a refused call leaves the profile and the view
    // untouched.
    if (step_ != StepAt(index) || !shown.list.enabled || !offered) return false;

    SetProfileField(profile_, index, text);
    // The list keeps only the choice, so the referee sees what was entered.
    items.assign(1, std::string(text));
    shown.list.enabled = false;
    shown.headingEnabled = false;
    if (index + 1 < kInputStepCount) {
        OpenStep(index + 1);
    } else {
        OpenCodesPhase();
    }
    return true;
}

// Only the box's enabled flag is tested, not step_; a code outside the box array makes at() throw.
bool GuidedInput::TickTradeCode(TradeCode code, bool ticked) {
    CheckBoxView& box = view_.codes.tradeCodes.at(static_cast<std::size_t>(code));
    if (!box.enabled) return false;
    box.ticked = ticked;
    codes_.Set(code, ticked);
    return true;
}

bool GuidedInput::TickStarport(StarportType starport, bool ticked) {
    CheckBoxView& box = view_.codes.starports.at(static_cast<std::size_t>(starport));
    if (!box.enabled) return false;
    box.ticked = ticked;
    starports_.Set(starport, ticked);
    return true;
}

bool GuidedInput::ViewEconomy() {
    // One run per "New Economy": the run needs the freshly reset record.
    if (step_ != InputStep::Codes || !view_.buttons.viewEconomy) return false;
    SetCodesEnabled(false);
    view_.buttons.saveEconomy = true;
    view_.buttons.printEconomy = true;
    view_.reportVisible = true;
    report_ = GenerateEconomy(profile_, codes_, starports_, *source_, record_, separators_);
    PutReport(report_);
    view_.buttons.viewEconomy = false;
    step_ = InputStep::Viewed;
    return true;
}

// Dropping the pending editor keeps the next ReportText from replacing this text with older
// typing, and the revision count rises so the window can tell that the box's text changed.
void GuidedInput::PutReport(std::string text) {
    reportText_ = std::move(text);
    unreadEdits_ = nullptr;
    ++view_.reportRevision;
}

bool GuidedInput::EditReport(std::string text) {
    if (!view_.reportVisible) return false;
    PutReport(std::move(text));
    return true;
}

// Only the pointer is kept; the box's text is copied no earlier than the next ReportText call.
bool GuidedInput::EditReport(const ReportEditor& box) {
    if (!view_.reportVisible) return false;
    unreadEdits_ = &box;
    return true;
}

// The editor is read once and the result is cached. Later calls return that cache until another
// EditReport(box) or PutReport.
const std::string& GuidedInput::ReportText() const {
    if (unreadEdits_ != nullptr) {
        reportText_ = unreadEdits_->EditedText();
        unreadEdits_ = nullptr;
    }
    return reportText_;
}

}  // namespace kolvane
