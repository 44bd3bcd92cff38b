/*
 * Holds the window's layout as two constant tables keyed by ControlRole, a part plus an index.
 * kControls gives each control's design name, caption and twip rectangle in front-to-back order,
 * and kTabOrder lists roles in keyboard order. FormControls and FormTabOrder hand out spans over
 * these static arrays, so the spans stay valid for the life of the program. DesignOf looks up a
 * single role by linear search, and parts with one control are written {Part} and so carry index
 * 0.
 */
#include "window/FormDesign.h"

#include "generator/TradeCodes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kolvane {
namespace {

using enum Part;
using enum TextAlignment;

// These small constexpr builders keep each table row to one line. Step gives a step's list and its
// heading the same index, so List3 and Label3 are both step 2.
constexpr ControlRole Step(Part part, std::size_t step) {
    return {part, step};
}
constexpr ControlRole Code(std::size_t index) {
    return {TradeCodeBox, index};
}
constexpr ControlRole Port(std::size_t index) {
    return {StarportBox, index};
}
// Check box captions come from the generator's name tables at the same index as the role, so box N
// shows name N: Check1 is Code(0) with caption CodeName(0).
constexpr std::string_view CodeName(std::size_t index) {
    return kTradeCodeNames[index];
}
constexpr std::string_view PortName(std::size_t index) {
    return kStarportTypeNames[index];
}

// The picture hides everything in its rectangle; the report box, when shown,
// hides the inputs; the labels sit behind every other control.
constexpr std::array kControls = std::to_array<ControlDesign>({
    {"Picture1", {Picture}, "", 120, 120, 7815, 3375},
    {"Text2", {ReportBox}, "", 120, 120, 7815, 3375},

    {"List1", Step(StepList, 0), "", 120, 360, 1095, 1230},
    {"List2", Step(StepList, 1), "", 1440, 360, 1095, 1230},
    {"List3", Step(StepList, 2), "", 2760, 360, 1095, 1230},
    {"List4", Step(StepList, 3), "", 4080, 360, 1095, 1230},
    {"List5", Step(StepList, 4), "", 120, 2280, 1095, 1230},
    {"List6", Step(StepList, 5), "", 1440, 2280, 1095, 1230},
    {"List7", Step(StepList, 6), "", 2760, 2280, 1095, 1230},

    // Trade codes in three columns of five, then the starport row.
    {"Check1", Code(0), CodeName(0), 5400, 360, 615, 255},
    {"Check2", Code(1), CodeName(1), 5400, 720, 615, 255},
    {"Check3", Code(2), CodeName(2), 5400, 1080, 615, 255},
    {"Check4", Code(3), CodeName(3), 5400, 1440, 615, 255},
    {"Check5", Code(4), CodeName(4), 5400, 1800, 615, 255},
    {"Check6", Code(5), CodeName(5), 6360, 360, 615, 255},
    {"Check7", Code(6), CodeName(6), 6360, 720, 615, 255},
    {"Check8", Code(7), CodeName(7), 6360, 1080, 615, 255},
    {"Check9", Code(8), CodeName(8), 6360, 1440, 615, 255},
    {"Check10", Code(9), CodeName(9), 6360, 1800, 615, 255},
    {"Check11", Code(10), CodeName(10), 7320, 360, 615, 255},
    {"Check12", Code(11), CodeName(11), 7320, 720, 615, 255},
    {"Check13", Code(12), CodeName(12), 7320, 1080, 615, 255},
    {"Check14", Code(13), CodeName(13), 7320, 1440, 615, 255},
    {"Check15", Code(14), CodeName(14), 7320, 1800, 615, 255},
    {"Check16", Port(0), PortName(0), 5400, 2400, 495, 255},
    {"Check17", Port(1), PortName(1), 6120, 2400, 495, 255},
    {"Check18", Port(2), PortName(2), 6840, 2400, 495, 255},
    {"Check19", Port(3), PortName(3), 7560, 2400, 375, 255},

    {"Command1", {NewEconomy}, "New Economy", 120, 3720, 1575, 255},
    {"Command2", {ViewEconomy}, "View Economy", 1800, 3720, 1455, 255},
    {"Command3", {SaveEconomy}, "Save Economy", 3360, 3720, 1455, 255},
    {"Command4", {PrintEconomy}, "Print Economy", 4920, 3720, 1455, 255},
    {"Command5", {Quit}, "Quit", 6480, 3720, 1455, 255},

    {"Text1", {InstructionsBox}, "", 4080, 3000, 3855, 495},

    {"Label1", Step(StepHeading, 0), "Population", 120, 120, 1095, 255, Centre},
    {"Label2", Step(StepHeading, 1), "Government", 1440, 120, 1095, 255, Centre},
    {"Label3", Step(StepHeading, 2), "Law Level", 2760, 120, 1095, 255, Centre},
    {"Label4", Step(StepHeading, 3), "Tech Level", 4080, 120, 1095, 255, Centre},
    {"Label5", {TradeCodeHeading}, "Trade Code", 5400, 120, 2415, 255, Centre},
    {"Label6", {StarportHeading}, "Starport Type", 5400, 2160, 2535, 255, Centre},
    {"Label7", {InstructionsHeading}, "Instructions", 4080, 2760, 3735, 255, Centre},
    {"Label8", Step(StepHeading, 4), "Population Multiplier", 120, 1800, 1095, 495, Centre, true},
    {"Label9", Step(StepHeading, 5), "Planetoid Belts", 1440, 1800, 1095, 495, Centre, true},
    {"Label10", Step(StepHeading, 6), "Gas Giants", 2760, 2040, 1095, 255, Centre},
    {"Label11", {Credit, 0}, "Made by the Kolvane team", 120, 4200, 2175, 255, Left},
    {"Label12", {Credit, 1}, "Contact: the Kolvane team", 5760, 4200, 2175, 255, Right},
    {"Label13", {Credit, 2}, "\u00A9 Kolvane", 4080, 1800, 1095, 255, Centre},
    {"Label14", {Credit, 3}, "Free to copy and share", 4080, 2280, 1095, 495, Centre, true},
});

// The first two lists, every box, the first two buttons, the next two lists,
// the instructions, the last three buttons, the last three lists, the report
// and the picture; one line per group, as the order reads.
// clang-format off
constexpr std::array kTabOrder = std::to_array<ControlRole>({
    Step(StepList, 0), Step(StepList, 1),
    Code(0), Code(1), Code(2), Code(3), Code(4), Code(5), Code(6), Code(7),
    Code(8), Code(9), Code(10), Code(11), Code(12), Code(13), Code(14),
    Port(0), Port(1), Port(2), Port(3),
    {NewEconomy}, {ViewEconomy},
    Step(StepList, 2), Step(StepList, 3),
    {InstructionsBox},
    {SaveEconomy}, {PrintEconomy}, {Quit},
    Step(StepList, 4), Step(StepList, 5), Step(StepList, 6),
    {ReportBox}, {Picture},
});
// clang-format on

}  // namespace

// The span views the namespace-scope array directly, so callers see the table's own front-to-back
// order.
std::span<const ControlDesign> FormControls() {
    return kControls;
}

// Headings and credit labels are not listed. Every role that is listed also has a row in
// kControls, so each one resolves to a built widget.
std::span<const ControlRole> FormTabOrder() {
    return kTabOrder;
}

// Compares part and index through the defaulted equality and returns the first match. For example,
// {StepList, 2} finds List3 at 2760, 360 twips. {Quit, 1} matches nothing, because Quit's row
// carries index 0, and so it throws std::out_of_range.
const ControlDesign& DesignOf(ControlRole role) {
    const auto* found =
        std::find_if(kControls.begin(), kControls.end(), [role](const ControlDesign& c) { return c.role == role; });
    if (found == kControls.end()) throw std::out_of_range("no control shows this part");
    // The reference points into static storage, so it stays valid after the call returns.
    return *found;
}

}  // namespace kolvane
