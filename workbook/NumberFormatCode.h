#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// A number as a spreadsheet's cell shows it under a number format code
// (the codes of .xlsx files, as Excel writes them: "0000000", "#,##0.00",
// "0.00%", "0.00E+00", "yyyy-mm-dd", "h:mm AM/PM", "General"; sections
// separated by ';' for positive, negative and zero values; colours and
// locale tags in brackets, quoted text, '\' escapes). Shown in the English
// convention the codes are written in: '.' before decimals, ',' between
// thousands. Fractions ("# ?/?") show as General.
//
// A date or time is a count of days: since 1899-12-30 in the 1900 date
// system (whose day 60 is Excel's 29 February 1900), since 1904-01-01 in
// the 1904 one.
std::string ShowNumber(double value, std::string_view formatCode, bool date1904 = false);

// The General format: whole numbers below 10^15 with all their digits,
// other numbers to 15 significant digits without trailing zeros, very large
// and very small ones in scientific notation ("7.66E+202", "1E-07").
std::string GeneralNumber(double value);

// The code of one of the built-in formats an .xlsx style names by number
// (0 General, 1 "0", 14 the short date, 49 "@"...); General for an unknown one.
std::string_view BuiltInFormatCode(unsigned id);

}  // namespace kolvane
