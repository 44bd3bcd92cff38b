/*
 * Chooses the number form the report uses for a figure and formats values and changes in it.
 * ReportFormOf looks the figure up by member pointer in a fixed table of six entries. FormatInForm
 * dispatches on the form, and FormatChange adds a sign to a formatted size.
 */
#include "report/FigureForm.h"

#include <array>
#include <utility>

namespace kolvane {

NumberForm ReportFormOf(double EconomyRecord::*figure) {
    // As FormatReport writes them.
    static const std::array<std::pair<double EconomyRecord::*, NumberForm>, 6> kForms = {{
        {&EconomyRecord::BaseGrossWorldProduct, NumberForm::Money},
        {&EconomyRecord::FinishedGoodsTradeMultiplier, NumberForm::Multiplier},
        {&EconomyRecord::FinalGrossWorldProduct, NumberForm::Money},
        {&EconomyRecord::TaxationRate, NumberForm::Money},
        {&EconomyRecord::GovernmentBudget, NumberForm::Money},
        {&EconomyRecord::CivilianExpenses, NumberForm::Money},
    }};
    // A linear search by member pointer; any figure missing from the table falls through to
    // General.
    for (const auto& [member, form] : kForms) {
        if (member == figure) return form;
    }
    return NumberForm::General;
}

std::string FormatInForm(double value, NumberForm form, const NumberSeparators& separators) {
    switch (form) {
        case NumberForm::General:
            return FormatGeneral(value, separators);
        case NumberForm::Money:
            return FormatMoney(value, separators);
        case NumberForm::Multiplier:
            return FormatMultiplier(value, separators);
    }
    // Reached only with a value outside the three enumerators, and yields an empty string.
    return {};
}

std::string FormatChange(double change, NumberForm form, const NumberSeparators& separators) {
    // Zero gives a bare "0". Any other change has its size formatted and the sign put in front, so
    // -0.25 in General form becomes "-" followed by the text FormatGeneral makes of 0.25.
    if (change == 0) return "0";
    const std::string size = FormatInForm(change < 0 ? -change : change, form, separators);
    return (change < 0 ? "-" : "+") + size;
}

}  // namespace kolvane
