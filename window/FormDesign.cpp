#include "FormDesign.h"

#include "generator/TradeCodes.h"

#include <array>

namespace kolvane {
namespace {

using enum ControlKind;
using enum TextAlignment;

constexpr std::string_view Code(std::size_t index) {
    return kTradeCodeNames[index];
}
constexpr std::string_view Port(std::size_t index) {
    return kStarportTypeNames[index];
}

// The picture hides everything in its rectangle; the report box, when shown,
// hides the inputs; the labels sit behind every other control.
constexpr std::array kControls = std::to_array<ControlDesign>({
    {"Picture1", Picture, "", 120, 120, 7815, 3375},
    {"Text2", ReportBox, "", 120, 120, 7815, 3375},

    {"List1", List, "", 120, 360, 1095, 1230},
    {"List2", List, "", 1440, 360, 1095, 1230},
    {"List3", List, "", 2760, 360, 1095, 1230},
    {"List4", List, "", 4080, 360, 1095, 1230},
    {"List5", List, "", 120, 2280, 1095, 1230},
    {"List6", List, "", 1440, 2280, 1095, 1230},
    {"List7", List, "", 2760, 2280, 1095, 1230},

    // Trade codes in three columns of five, then the starport row.
    {"Check1", CheckBox, Code(0), 5400, 360, 615, 255},
    {"Check2", CheckBox, Code(1), 5400, 720, 615, 255},
    {"Check3", CheckBox, Code(2), 5400, 1080, 615, 255},
    {"Check4", CheckBox, Code(3), 5400, 1440, 615, 255},
    {"Check5", CheckBox, Code(4), 5400, 1800, 615, 255},
    {"Check6", CheckBox, Code(5), 6360, 360, 615, 255},
    {"Check7", CheckBox, Code(6), 6360, 720, 615, 255},
    {"Check8", CheckBox, Code(7), 6360, 1080, 615, 255},
    {"Check9", CheckBox, Code(8), 6360, 1440, 615, 255},
    {"Check10", CheckBox, Code(9), 6360, 1800, 615, 255},
    {"Check11", CheckBox, Code(10), 7320, 360, 615, 255},
    {"Check12", CheckBox, Code(11), 7320, 720, 615, 255},
    {"Check13", CheckBox, Code(12), 7320, 1080, 615, 255},
    {"Check14", CheckBox, Code(13), 7320, 1440, 615, 255},
    {"Check15", CheckBox, Code(14), 7320, 1800, 615, 255},
    {"Check16", CheckBox, Port(0), 5400, 2400, 495, 255},
    {"Check17", CheckBox, Port(1), 6120, 2400, 495, 255},
    {"Check18", CheckBox, Port(2), 6840, 2400, 495, 255},
    {"Check19", CheckBox, Port(3), 7560, 2400, 375, 255},

    {"Command1", Button, "New Economy", 120, 3720, 1575, 255},
    {"Command2", Button, "View Economy", 1800, 3720, 1455, 255},
    {"Command3", Button, "Save Economy", 3360, 3720, 1455, 255},
    {"Command4", Button, "Print Economy", 4920, 3720, 1455, 255},
    {"Command5", Button, "Quit", 6480, 3720, 1455, 255},

    {"Text1", InstructionsBox, "", 4080, 3000, 3855, 495},

    {"Label1", Heading, "Population", 120, 120, 1095, 255, Centre},
    {"Label2", Heading, "Government", 1440, 120, 1095, 255, Centre},
    {"Label3", Heading, "Law Level", 2760, 120, 1095, 255, Centre},
    {"Label4", Heading, "Tech Level", 4080, 120, 1095, 255, Centre},
    {"Label5", Heading, "Trade Code", 5400, 120, 2415, 255, Centre},
    {"Label6", Heading, "Starport Type", 5400, 2160, 2535, 255, Centre},
    {"Label7", Heading, "Instructions", 4080, 2760, 3735, 255, Centre},
    {"Label8", Heading, "Population Multiplier", 120, 1800, 1095, 495, Centre, true},
    {"Label9", Heading, "Planetoid Belts", 1440, 1800, 1095, 495, Centre, true},
    {"Label10", Heading, "Gas Giants", 2760, 2040, 1095, 255, Centre},
    {"Label11", Label, "Made by the Kolvane team", 120, 4200, 2175, 255, Left},
    {"Label12", Label, "Contact: the Kolvane team", 5760, 4200, 2175, 255, Right},
    {"Label13", Label, "\u00A9 Kolvane", 4080, 1800, 1095, 255, Centre},
    {"Label14", Label, "Free to copy and share", 4080, 2280, 1095, 495, Centre, true},
});

constexpr std::array<std::string_view, 34> kTabOrder = {
    "List1",    "List2",    "Check1",  "Check2",   "Check3",   "Check4",  "Check5",   "Check6",  "Check7",
    "Check8",   "Check9",   "Check10", "Check11",  "Check12",  "Check13", "Check14",  "Check15", "Check16",
    "Check17",  "Check18",  "Check19", "Command1", "Command2", "List3",   "List4",    "Text1",   "Command3",
    "Command4", "Command5", "List5",   "List6",    "List7",    "Text2",   "Picture1",
};

}  // namespace

std::span<const ControlDesign> FormControls() {
    return kControls;
}

std::span<const std::string_view> FormTabOrder() {
    return kTabOrder;
}

}  // namespace kolvane
