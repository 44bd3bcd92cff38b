#pragma once

#include "tests/delivery/PdfReader.h"

#include <QString>

namespace kolvane::testing {

// Both the PDF printer of the tests and the private print service's queue
// (scripts/print-service.sh) lay pages out with 10 mm margins; in points:
constexpr double kMarginPoints = 10.0 * 72.0 / 25.4;

// Checks, through gtest expectations, that `pdf` shows `text` as the report
// is printed: after one blank line, each line of `text` on its own printed
// line, 8 to 12 points apart, in order and on one even grid whose first
// (blank) line sits at the top margin. For a report that fits on one page.
void ExpectReportLinesAfterABlankFirstLine(const PdfReader& pdf, const QString& text);

// Checks that every word of `pdf` is drawn in one fixed-pitch face at 8
// points, as Courier is.
void ExpectOneFixedPitchFontAtEightPoints(const PdfReader& pdf);

}  // namespace kolvane::testing
