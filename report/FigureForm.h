#pragma once

#include "generator/EconomyRecord.h"
#include "report/NumberFormat.h"

#include <string>

namespace kolvane {

// The number forms the report writes its figures in.
enum class NumberForm { General, Money, Multiplier };

// The form the report writes a figure in, so a front end that shows the
// figures another way (a table's cells) writes each as the report does.
// A figure the report does not show takes the general form.
NumberForm ReportFormOf(double EconomyRecord::*figure);

// A value in one of the forms.
std::string FormatInForm(double value, NumberForm form, const NumberSeparators& separators);

// A change of a value in the figure's form, with its sign ("+265.5", "-0.25",
// "0" for none).
std::string FormatChange(double change, NumberForm form, const NumberSeparators& separators);

}  // namespace kolvane
