#pragma once

#include "generator/EconomyRecord.h"
#include "report/NumberFormat.h"

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

inline constexpr std::string_view kReportLineBreak = "\r\n";
inline constexpr std::string_view kCreatedUsingLine = "Created using 'Orbilon Kolvane (V1)'";

// The four fixed lines that close every report: an author credit, where the
// rules come from, a trademark notice and a notice of rights.
inline constexpr std::array<std::string_view, 4> kNoticeLines = {
    "Program by the Kolvane developers.",
    "Economy rules from the world-economy chapter of the Orbilon game's sourcebook.",
    "Orbilon is a trademark of its owners; its use here challenges no rights.",
    "This report may be copied freely for use at the gaming table.",
};

// The report of a filled record: 28 lines separated by CR LF, with no line
// break before the first or after the last. Numbers use the environment's
// separators.
std::string FormatReport(const EconomyRecord& record);

// The same text with the given separators and line break.
std::string FormatReport(const EconomyRecord& record, const NumberSeparators& separators,
                         std::string_view lineBreak = kReportLineBreak);

}  // namespace kolvane
