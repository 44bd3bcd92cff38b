#pragma once

#include <string>

namespace kolvane {

// A number for machine-readable output: whole numbers as plain integers
// ("10"), anything else as the shortest text that reads back as exactly the
// same double ("0.22", "5e-07"). Always '.' for the decimal point.
void AppendExactNumber(std::string& out, double value);

// Whether AppendExactNumber writes the value as a plain integer.
bool IsPlainInteger(double value);

}  // namespace kolvane
