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

// The report text: lines separated by CR LF, no line break after the last.
using EconomyReport = std::string;

// The report of a filled record: 28 lines separated by the line break (CR LF
// unless told otherwise), with no line break before the first or after the
// last, numbers written with the given separators.
EconomyReport FormatReport(const EconomyRecord& record, const NumberSeparators& separators,
                           std::string_view lineBreak = kReportLineBreak);

// The lines of the report that show a figure, counted from 0: the figure
// each shows, in the report's order.
struct FigureLine {
    std::size_t line;
    double EconomyRecord::*figure;
};
inline constexpr std::array<FigureLine, 13> kFigureLines = {{
    {2, &EconomyRecord::Resources},
    {3, &EconomyRecord::Labor},
    {4, &EconomyRecord::Infrastructure},
    {5, &EconomyRecord::Culture},
    {9, &EconomyRecord::PlanetaryDemand},
    {10, &EconomyRecord::ResourceTrade},
    {11, &EconomyRecord::BaseGrossWorldProduct},
    {12, &EconomyRecord::FinishedGoodsTradeMultiplier},
    {13, &EconomyRecord::InterstellarDemandMultiplier},
    {14, &EconomyRecord::FinalGrossWorldProduct},
    {15, &EconomyRecord::TaxationRate},
    {16, &EconomyRecord::GovernmentBudget},
    {17, &EconomyRecord::CivilianExpenses},
}};

}  // namespace kolvane
