/*
 * Appends each world's report text, with a name line before named worlds in a batch.
 */
#include "report/ReportWriter.h"

#include "report/FormatReport.h"

namespace kolvane {

void ReportWriter::Write(std::string& out, const WorldResult& result) {
    // With the previous report's closing break, this makes the blank line between reports.
    if (!first_) out += lineBreak_;
    first_ = false;
    if (batch_ && !result.input.name.empty()) {
        out += "=== " + result.input.name + " ===";
        out += lineBreak_;
    }
    out += FormatReport(result.outcome.record, separators_, lineBreak_);
    out += lineBreak_;
}

}  // namespace kolvane
